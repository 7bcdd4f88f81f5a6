// The AMD back-end's lab fixture: the common back-end fixture with the ADL stand-in, which
// reads its lab again at every ADL_Main_Control_Create, and the SDK log's lines of the test. The
// shared ADL table is emptied after each test, as the library is unloaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/amd/amd_display.h"
#include "backends/amd/amd_enum_driver.h"
#include "platform/adl/adl_interface.h"
#include "sdk/sdk_log.h"
#include "tests/backends/backend_lab_test_win.h"
#include "tests/sdk/support/sdk_log_capture.h"

class AmdLabTest : public BackendLabTest {
 protected:
  AmdLabTest() : BackendLabTest(adl::kDllName, "adl") {}
  void SetUp() override;
  void TearDown() override;

  // `failures` (a JSON array of failure switches) as the "adl_failures" of `file`.
  void UseLabFailing(const std::string& file, const std::string& failures) {
    UseLabWith(file, "\"adl_failures\": " + failures);
  }
  CAMDDisplay* Display(int portNo) const;
  // The keys of the display system's map, in order.
  std::vector<int> Keys() const;
  static AMDPortInfo PortOf(CAMDDisplay* display);
  // Trace lines of one ADL entry that contain `part`.
  std::vector<std::string> TraceWith(const std::string& entry, const std::string& part) const;
  // What the SDK log received since the test began (or the last Forget).
  static std::string Logged() { return ScopedSdkLogCapture::Text(); }
  static void Forget() { ScopedSdkLogCapture::Clear(); }

 private:
  ScopedSdkLogCapture log_;
};
