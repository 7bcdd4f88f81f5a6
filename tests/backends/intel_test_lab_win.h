// The Intel back-end's lab fixture: the common back-end fixture with the Intel driver's COM
// server stand-in, which reads its lab again for every object the back-end creates; with the
// SDK log's lines of the test caught, and helpers over the display system's map and the trace.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/intel/intel_display.h"
#include "backends/intel/intel_enum_driver.h"
#include "sdk/sdk_log.h"
#include "tests/backends/backend_lab_test_win.h"
#include "tests/sdk/support/sdk_log_capture.h"

class IntelLabTest : public BackendLabTest {
 protected:
  IntelLabTest() : BackendLabTest("igfxext.dll", "igfx") {}
  void SetUp() override;

  // `failures` (a JSON array of failure switches) as the "igfx_failures" of `file`.
  void UseLabFailing(const std::string& file, const std::string& failures) {
    UseLabWith(file, "\"igfx_failures\": " + failures);
  }
  CIntelDisplay* Display(int portNo) const;
  // LoadLib of `driver` over intel.json with the failure switches `failures` (the log emptied
  // first): the display under 0x00010001, null (a failure) when there is none.
  CIntelDisplay* LoadedFailing(CIntelEnumDriver* driver, const std::string& failures);
  // The keys of the display system's map, in order.
  std::vector<int> Keys() const;
  static IntelPortInfo PortOf(CIntelDisplay* display);
  // Trace lines of one stand-in method that contain `part`.
  std::vector<std::string> TraceWith(const std::string& method, const std::string& part) const;
  // What the SDK log received since the test began (or the last Forget).
  static std::string Logged() { return ScopedSdkLogCapture::Text(); }
  static void Forget() { ScopedSdkLogCapture::Clear(); }

 private:
  ScopedSdkLogCapture log_;
};

// A lab of one Intel GPU with `count` monitors (output ids 0 ...), each EDID its own, all in
// one clone group: one picture, so they are the monitors of one adapter, "\\.\DISPLAY1".
std::string IntelLabWithMonitors(int count);
