// The back-end registry: which holder answers each back-end name. Each vendor back-end
// provides one registration function that enters its three classes; RegisterProductDrivers is
// the one list that calls them. A name whose vendor has not registered gives no back-end.
#pragma once

#include <string>

class CDriver;

using DriverInstanceFunction = CDriver* (*)();

class CDriverRegistry {
 public:
  static constexpr int kNameCount = 9;
  // The names CreateDriver accepts, compared exactly.
  static const char* const kNames[kNameCount];

  // Enters `instance` for one of the nine names; false (and a log line) for another name.
  bool Register(const std::string& name, DriverInstanceFunction instance);
  void RegisterService(DriverInstanceFunction instance) { service_ = instance; }

  // The holder for `name`, or null. The first lookup runs the product list unless the table
  // was filled already.
  DriverInstanceFunction Find(const std::string& name);
  DriverInstanceFunction Service();

  // Empties the table; `filled` says whether the product list may still run. For tests.
  void Reset(bool filled);

 private:
  void FillOnce();

  DriverInstanceFunction instances_[kNameCount] = {};
  DriverInstanceFunction service_ = nullptr;
  bool filled_ = false;
};

CDriverRegistry& DriverRegistry();

// The product's list of vendor registrations.
void RegisterProductDrivers(CDriverRegistry& registry);

// The service back-end, as CDriver::GetServiceDriver hands it out; null until its back-end is
// registered.
CDriver* ServiceDriverInstance();
