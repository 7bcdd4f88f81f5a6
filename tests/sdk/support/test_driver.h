// A back-end for the SDK's tests. It records every call it receives, adds the displays a test
// gave it when it enumerates (LoadLib enumerates, as the vendor back-ends do), answers DDC/CI
// probes from a script, and carries DDC/CI traffic to the simulated monitor attached to a
// display's port, or else replays scripted replies. InstallTestDrivers enters one such
// back-end under each real back-end name, into the registry a CScopedDriverRegistry emptied.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/driver.h"

class SimMonitor;

namespace HVOSDK {
class IDisplay;
}

class CTestDriver : public CDriver {
 public:
  CTestDriver(const std::string& apiName, int32_t typeId, int32_t flags);

  int EnumerateDisplays() override;
  int LoadLib() override;
  void UnloadLib() override;
  int GetCardInfo(int cardIndex, CardInfo* info) override;
  int GetEdid(CDisplay* display, uint8_t* buffer, int* length) override;
  int GetDriverInfo(DriverInfo* info) override;
  int SendCommand(CDisplay* display, std::string* payload) override;
  int GetData(CDisplay* display, std::string* data) override;
  int ProbeDdcCi(CDisplay* display) override;
  int AssignDisplayName(CDisplay* display, std::string name) override;
  int IsHighLevelApiOnly() override;
  int GetCapStringSize(CDisplay* display, int* size) override;
  int GetCapString(CDisplay* display, std::string* text) override;

  // How often each operation above was called, by name.
  int Calls(const std::string& operation) const;

  // What the test scripts.
  int loadLibResult = 1;
  int cardCount = 1;
  std::vector<uint8_t> edid;  // what GetEdid hands out, whole or not at all,
                              // for a display without a simulated monitor
  // Simulated monitors by port key: GetEdid hands out the monitor's EDID, SendCommand and
  // GetData travel to it framed as on the DDC/CI bus.
  std::map<int, std::shared_ptr<SimMonitor>> monitors;
  std::vector<std::pair<int, std::shared_ptr<HVOSDK::IDisplay>>> displaysToAdd;
  std::deque<int> probeAnswers;           // empty: the probe answers 0
  std::deque<std::string> replies;        // GetData hands out the front one
  std::vector<std::string> sentPayloads;  // what SendCommand received
  // A back-end whose driver makes the capability string: it answers no raw DDC/CI transfer
  // and hands out `highLevelCapString`, whose size is `highLevelCapSize` (-1: the text's
  // length plus 1).
  bool highLevelOnly = false;
  std::string highLevelCapString;
  int highLevelCapSize = -1;
  // Called inside EnumerateDisplays while the lock is held (re-entrancy checks).
  void (*duringEnumeration)(CTestDriver* self) = nullptr;

  // Forgets the script and the counters.
  void ResetScript();

 private:
  void Count(const char* operation) { ++calls_[operation]; }
  SimMonitor* MonitorOf(CDisplay* display) const;

  int32_t typeId_;
  int32_t flags_;
  std::map<std::string, int> calls_;
};

// Enters the test back-end under the nine back-end names (replacing whatever was registered
// under them) and resets each one's script. The API names and type ids are those of the real
// back-ends. Call it inside a CScopedDriverRegistry's life, so the entries go with the test.
void InstallTestDrivers();

// The test back-end behind `name`, creating it; null for a name outside the nine.
CTestDriver* TestDriver(const std::string& name);
