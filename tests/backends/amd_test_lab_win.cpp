/*
 * Fixture for the AMD lab tests: after the common set-up, which may skip the test, it clears the
 * captured log and points the library at amd.json; tear-down unloads the library through a
 * CAMDDDCDriver, emptying the shared ADL table. The helpers read the display system's map and the
 * trace.
 */
#include "tests/backends/amd_test_lab_win.h"

#include "backends/amd/amd_ddc_driver.h"

void AmdLabTest::SetUp() {
  BackendLabTest::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  Forget();
  UseLab("amd.json");
}

void AmdLabTest::TearDown() {
  CAMDDDCDriver driver;
  driver.UnloadLib();
}

CAMDDisplay* AmdLabTest::Display(int portNo) const {
  const auto it = system_.Displays().find(portNo);
  // Null both for a key the map lacks and for a display that is not a CAMDDisplay.
  return it == system_.Displays().end() ? nullptr : dynamic_cast<CAMDDisplay*>(it->second.get());
}

std::vector<int> AmdLabTest::Keys() const {
  std::vector<int> keys;
  for (const auto& entry : system_.Displays()) keys.push_back(entry.first);
  return keys;
}

AMDPortInfo AmdLabTest::PortOf(CAMDDisplay* display) {
  AMDPortInfo port{};
  PortInfoHolder holder{&port};
  display->GetPortInfo(&holder);
  return port;
}

std::vector<std::string> AmdLabTest::TraceWith(const std::string& entry,
                                               const std::string& part) const {
  std::vector<std::string> lines;
  for (const std::string& line : Trace(entry)) {
    if (line.find(part) != std::string::npos) lines.push_back(line);
  }
  return lines;
}
