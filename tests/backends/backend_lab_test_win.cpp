/*
 * Shared fixture for back-end lab tests: SetUp probes whether the simulated library can be loaded
 * and skips the test when it cannot, failing instead when JX_REQUIRE_LAB is set. UseLab,
 * UseLabWith and UseLabText point the lab environment variable at a lab file, the last two through
 * a written variant copy; Trace filters the library's trace file by caller and entry. LabEdid and
 * LabCapabilities read one monitor of a lab file.
 */
#include "tests/backends/backend_lab_test_win.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>

#include "sim/lab/lab_file.h"
#include "sim/lab/trace.h"
#include "tests/lab/lab_test_paths.h"

// Waits recorded instead of slept, shared by every test and emptied at each SetUp.
std::vector<uint32_t> BackendLabTest::sleeps;

void BackendLabTest::SetUp() {
  HMODULE library = LoadLibraryA(library_);
  if (library == nullptr) {
    ASSERT_EQ(std::getenv("JX_REQUIRE_LAB"), nullptr)
        << library_ << " is not installed: the lab session's fixture puts it into system32";
    GTEST_SKIP() << "no " << library_ << " stand-in here; run inside scripts/lab-session.sh --lab";
  }
  FreeLibrary(library);
  sleeps.clear();
}

void BackendLabTest::UseLab(const std::string& file) {
  labVariable_.Set(SourcePath("sim/labs/" + file).c_str());
}

void BackendLabTest::UseLabWith(const std::string& file, const std::string& fields) {
  std::string text = ReadWholeFile(SourcePath("sim/labs/" + file));
  const size_t open = text.find('{');
  ASSERT_NE(open, std::string::npos) << file;
  // The fields go right after the first '{', followed by a comma, so the lab's object must already
  // hold a member for that comma to precede.
  text.insert(open + 1, fields + ",");
  UseLabText(text);
}

void BackendLabTest::UseLabText(const std::string& text) {
  std::ofstream(variant_, std::ios::binary) << text;
  labVariable_.Set(variant_.c_str());
}

std::vector<std::string> BackendLabTest::Trace(const std::string& call) const {
  std::vector<std::string> lines;
  for (const std::string& line : ReadTraceLines(trace_)) {
    // A prefix test: a line counts only when it begins with who_, a space, the entry name and a
    // space, so one entry never matches another whose name merely starts with it.
    if (line.rfind(std::string(who_) + " " + call + " ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

namespace {
// Monitor `index` of a lab file in sim/labs; null (and a failure) when there is none.
const LabMonitor* LabMonitorOf(const std::string& file, size_t index, LabFile* lab) {
  std::string error;
  if (!LoadLabFile(SourcePath("sim/labs/" + file), lab, &error) ||
      lab->Monitors().size() <= index) {
    ADD_FAILURE() << file << ": " << error;
    return nullptr;
  }
  return lab->Monitors()[index];
}
}  // namespace

std::vector<uint8_t> LabEdid(const std::string& file, size_t index) {
  LabFile lab;
  const LabMonitor* monitor = LabMonitorOf(file, index, &lab);
  // A missing monitor gives 128 zero bytes, after the failure is recorded.
  if (monitor == nullptr) return std::vector<uint8_t>(128, 0);
  return std::vector<uint8_t>(monitor->edid.begin(), monitor->edid.begin() + 128);
}

std::string LabCapabilities(const std::string& file, size_t index) {
  LabFile lab;
  const LabMonitor* monitor = LabMonitorOf(file, index, &lab);
  return monitor != nullptr ? monitor->capabilities : std::string();
}
