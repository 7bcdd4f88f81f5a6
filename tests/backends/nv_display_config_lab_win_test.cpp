// NvDisplayConfig, the reader of NVAPI's display configuration, against the NVAPI stand-in: the
// counts it refuses, with limits of its own given to it, and a configuration that lost a path
// between its calls. Each refusal has its log line, and no call is made after it.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/nvidia/nv_display_config.h"
#include "backends/nvidia/nv_noddc_driver.h"
#include "backends/nvidia/nvapi_library.h"
#include "tests/backends/nv_test_lab_win.h"
#include "tests/lab/lab_test_paths.h"
#include "tests/sdk/support/sdk_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

const char kRefused[] = "[CNVNODDCDriver::GetViewClone] the display configuration is refused: ";

// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// nvidia-clone-extended.json with its clone on the last two outputs: path 0 has the monitor on
// bit 0 alone, path 1 those on bits 3 and 5.
std::string CloneInSecondPath() {
  const std::string lab = ReadWholeFile(SourcePath("sim/labs/nvidia-clone-extended.json"));
  return Replaced(Replaced(lab, "\"clone_group\": 1", "\"clone_group\": 0"), "\"id\": 5,",
                  "\"id\": 5, \"clone_group\": 1,");
}

struct ReadOutcome {
  nvapi::Status status = nvapi::kError;
  size_t paths = 0;      // read, when the status is kOk
  size_t firstCall = 0;  // of the read's calls, in the lines of the stand-in's GetDisplayConfig
  size_t calls = 0;
  std::vector<std::string> refusals;  // the reader's log lines, without their common start
};

class NvDisplayConfigLabTest : public NvLabTest {
 protected:
  void SetUp() override {
    NvLabTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(nvapi_.Open());
  }
  void TearDown() override { nvapi_.Unload(); }

  // Starts NVAPI on the lab chosen last (the stand-in reads it again); false when it does not.
  bool Start() { return nvapi_.Initialize() == nvapi::kOk; }

  ReadOutcome Read(NvDisplayConfig* config) {
    ScopedSdkLogCapture::Clear();
    ReadOutcome outcome;
    outcome.firstCall = Trace("GetDisplayConfig").size();
    outcome.status = config->Read(nvapi_);
    if (outcome.status == nvapi::kOk) outcome.paths = config->PathCount();
    outcome.calls = Trace("GetDisplayConfig").size() - outcome.firstCall;
    for (const std::string& line : ScopedSdkLogCapture::Lines()) {
      if (line.rfind(kRefused, 0) == 0)
        outcome.refusals.push_back(line.substr(sizeof(kRefused) - 1));
    }
    return outcome;
  }

  CNvapiLibrary nvapi_;
  ScopedSdkLogCapture log_;
};

using Lines = std::vector<std::string>;

// A count above the reader's limit is refused as soon as it is read: the path count after the
// first call, a path's target count after the second. A count at the limit is read.
TEST_F(NvDisplayConfigLabTest, ReadRefusesCountsAboveItsLimitsWithALogLine) {
  struct Case {
    bool cloneInSecondPath;  // else nvidia-clone-extended.json: paths of 2 and 1 targets
    uint32_t maxPaths;
    uint32_t maxTargets;
    nvapi::Status status;
    size_t paths;
    size_t calls;
    Lines refusals;
  };
  const Case cases[] = {
      {false, 1, 64, nvapi::kError, 0, 1, {"2 paths, at most 1\n"}},
      {false, 2, 1, nvapi::kError, 0, 2, {"path 0 has 2 targets, at most 1\n"}},
      {true, 2, 1, nvapi::kError, 0, 2, {"path 1 has 2 targets, at most 1\n"}},
      {false, 2, 2, nvapi::kOk, 2, 3, {}},
      {true, 2, 2, nvapi::kOk, 2, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.cloneInSecondPath ? "clone in path 1" : "clone in path 0")
                                    << ", at most " << c.maxPaths << " paths of " << c.maxTargets);
    if (c.cloneInSecondPath) {
      UseLabText(CloneInSecondPath());
    } else {
      UseLab("nvidia-clone-extended.json");
    }
    ASSERT_TRUE(Start());
    NvDisplayConfig config(c.maxPaths, c.maxTargets);
    const ReadOutcome outcome = Read(&config);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.paths, c.paths);
    EXPECT_EQ(outcome.calls, c.calls) << "no call after a refusal";
    EXPECT_EQ(outcome.refusals, c.refusals);
  }
}

// The configuration loses its last path after the stand-in answered `after` calls: lost after
// the count was read, the reader refuses the read as soon as a call reports one path fewer;
// lost before or after the read, it reads a configuration that holds together. A read after
// the refusal reads the configuration that is left.
TEST_F(NvDisplayConfigLabTest, ReadRefusesAPathCountThatChangedBetweenItsCalls) {
  struct Case {
    int after;
    nvapi::Status status;
    size_t paths;
    size_t calls;
    Lines refusals;
  };
  const Case cases[] = {
      {0, nvapi::kOk, 1, 3, {}},
      {1, nvapi::kError, 0, 2, {"the path count changed from 2 to 1\n"}},
      {2, nvapi::kError, 0, 3, {"the path count changed from 2 to 1\n"}},
      {3, nvapi::kOk, 2, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lost after " << c.after << " calls");
    UseLabWith("nvidia-clone-extended.json",
               "\"nvapi_loses_path_after\": " + std::to_string(c.after));
    ASSERT_TRUE(Start());
    NvDisplayConfig config(CNVNODDCDriver::kMaxPaths, CNVNODDCDriver::kMaxTargets);
    const ReadOutcome outcome = Read(&config);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.paths, c.paths);
    EXPECT_EQ(outcome.calls, c.calls);
    EXPECT_EQ(outcome.refusals, c.refusals);
    const std::vector<std::string> calls = Trace("GetDisplayConfig");
    for (size_t i = outcome.firstCall; i < calls.size(); ++i) {
      const bool lost = calls[i].find("(lost a path)") != std::string::npos;
      EXPECT_EQ(lost, i == outcome.firstCall + c.after) << calls[i];
    }
    if (c.status == nvapi::kOk) continue;
    const ReadOutcome again = Read(&config);
    EXPECT_EQ(again.status, nvapi::kOk);
    ASSERT_EQ(again.paths, 1u);
    EXPECT_EQ(config.TargetsOf(0).size(), 2u) << "the clone's path is left";
    EXPECT_TRUE(again.refusals.empty());
  }
}

}  // namespace
