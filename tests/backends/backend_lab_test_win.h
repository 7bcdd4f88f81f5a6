// The common lab fixture of the GPU back-ends' tests: a display system (the process's
// g_displaySystem) for the enumeration to fill, recorded SDK waits, a trace file of this test's
// own, and a choice of lab file for the vendor stand-in (which reads it again each time the
// back-end starts the library, so each LoadLib sees the lab chosen last). A test is skipped
// outside a lab session that installed the stand-in, and fails there when the session must
// have it (JX_REQUIRE_LAB).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/display_system.h"
#include "sdk/sdk_sleep.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

class BackendLabTest : public ::testing::Test {
 protected:
  // `library`: the stand-in's DLL name; `who`: the name its trace lines start with.
  BackendLabTest(const char* library, const char* who) : library_(library), who_(who) {}
  void SetUp() override;

  void UseLab(const std::string& file);
  // `file` of sim/labs with `fields` (JSON members, "\"a\": 1, ...") added at its top, written
  // into this test's folder.
  void UseLabWith(const std::string& file, const std::string& fields);
  // A lab of the test's own, written into this test's folder.
  void UseLabText(const std::string& text);
  // Trace lines of one stand-in call.
  std::vector<std::string> Trace(const std::string& call) const;
  const std::string& TraceFile() const { return trace_; }

  static std::vector<uint32_t> sleeps;
  CHVODisplaySystem system_;

 private:
  static void RecordSleep(uint32_t ms) { sleeps.push_back(ms); }
  const char* library_;
  const char* who_;
  TempDir dir_;
  std::string trace_ = dir_.File("stand-in.trace");
  std::string variant_ = dir_.File("lab.json");
  ScopedEnvironmentVariable traceVariable_{"JX_TRACE", trace_.c_str()};
  ScopedEnvironmentVariable labVariable_{"JX_LAB_FILE", nullptr};
  ScopedReplacement<SdkSleepFunction> sleep_{SdkSleepSeam(), &RecordSleep};
  ScopedReplacement<CHVODisplaySystem*> globalSystem_{g_displaySystem, &system_};
};

// The first 128 EDID bytes of monitor `index` of a lab file in sim/labs.
std::vector<uint8_t> LabEdid(const std::string& file, size_t index);
// The capability string of monitor `index` of a lab file in sim/labs.
std::string LabCapabilities(const std::string& file, size_t index);
