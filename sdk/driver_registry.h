// The back-end registry: which holder answers each back-end name. Each vendor back-end
// provides one registration function that enters its three classes; the program that links
// the back-ends enters them at its start-up (jx.exe: RegisterProductDrivers in
// backends/product_drivers.h). The SDK knows no back-end itself: a name nobody
// registered gives no back-end, and the table starts empty in every process.
#pragma once

#include <string>

class CDriver;

using DriverInstanceFunction = CDriver* (*)();

// The table is a plain value: a copy keeps the registrations as they are, and assigning it
// back restores them (the tests' scoped registry does that).
class CDriverRegistry {
 public:
  static constexpr int kNameCount = 9;
  // The names CreateDriver accepts, compared exactly.
  static const char* const kNames[kNameCount];

  // Enters `instance` for one of the nine names; false (and a log line) for another name.
  bool Register(const std::string& name, DriverInstanceFunction instance);
  void RegisterService(DriverInstanceFunction instance) { service_ = instance; }

  // The holder for `name`, or null.
  DriverInstanceFunction Find(const std::string& name) const;
  DriverInstanceFunction Service() const { return service_; }

 private:
  DriverInstanceFunction instances_[kNameCount] = {};
  DriverInstanceFunction service_ = nullptr;
};

CDriverRegistry& DriverRegistry();

// The service back-end, as CDriver::GetServiceDriver hands it out; null until its back-end is
// registered.
CDriver* ServiceDriverInstance();
