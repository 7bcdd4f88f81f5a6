#include "tests/backends/service_test_lab_win.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>

#include "sim/lab/trace.h"
#include "sim/service/service_control_win.h"
#include "tests/lab/lab_test_paths.h"

void ServiceLabTest::SetUp() {
  NvLabTest::SetUp();
  // A base fixture that skipped or failed leaves nothing to start, and sessionImagePath_ stays
  // empty so TearDown touches nothing.
  if (IsSkipped() || HasFatalFailure()) return;
  if (!sim_service::Registered()) {
    ASSERT_EQ(std::getenv("JX_REQUIRE_SERVICE"), nullptr)
        << "HvoService is not registered: a lab session with a service lab registers it";
    GTEST_SKIP() << "no display service here; run inside scripts/lab-session.sh --lab "
                    "sim/labs/service-qxr.json";
  }
  // This is taken before RunService reinstalls the service with a test image path, because
  // TearDown needs the session's own path to restore it.
  sessionImagePath_ = sim_service::RegisteredImagePath();
  UseLab(lab_);
  RunService();
}

void ServiceLabTest::TearDown() {
  if (sessionImagePath_.empty()) return;
  std::string error;
  EXPECT_TRUE(sim_service::Stop(&error)) << error;
  EXPECT_TRUE(sim_service::Install(sessionImagePath_, &error)) << error;
  EXPECT_TRUE(sim_service::Start(&error)) << error;
}

void ServiceLabTest::RunService(const Edits& edits) {
  // Each edit replaces only the first occurrence of its `from`, in order, so a later edit sees the
  // text as earlier edits left it.
  std::string text = ReadWholeFile(SourcePath("sim/labs/" + lab_));
  ASSERT_FALSE(text.empty()) << lab_;
  for (const auto& edit : edits) {
    const size_t at = text.find(edit.first);
    ASSERT_NE(std::string::npos, at) << lab_ << " has no " << edit.first;
    text.replace(at, edit.first.size(), edit.second);
  }
  // Runs are numbered so each one gets its own files: the second run writes lab2.json and
  // service2.trace. ServiceTrace then reads only the latest run's trace.
  ++runs_;
  const std::string lab = serviceDir_.File("lab" + std::to_string(runs_) + ".json");
  std::ofstream(lab, std::ios::binary) << text;
  serviceTrace_ = serviceDir_.File("service" + std::to_string(runs_) + ".trace");
  char system[MAX_PATH] = {};
  ASSERT_NE(0u, GetSystemDirectoryA(system, MAX_PATH));
  const std::string exe = std::string(system) + "\\hvo_service.exe";
  std::string error;
  // The service is stopped first so that the reinstalled image path, with its new lab and trace,
  // is the one that starts.
  ASSERT_TRUE(sim_service::Stop(&error)) << error;
  ASSERT_TRUE(sim_service::Install(sim_service::ImagePath(exe, lab, serviceTrace_), &error))
      << error;
  ASSERT_TRUE(sim_service::Start(&error)) << error;
  const std::vector<std::string> lines = ReadTraceLines(serviceTrace_);
  ASSERT_FALSE(lines.empty()) << "the service wrote no trace line";
  // A find result of 0 means the first trace line starts with "service running".
  ASSERT_EQ(0u, lines[0].find("service running")) << lines[0];
}

void ServiceLabTest::StopService() {
  std::string error;
  ASSERT_TRUE(sim_service::Stop(&error)) << error;
}

std::vector<std::string> ServiceLabTest::ServiceTrace(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : ReadTraceLines(serviceTrace_)) {
    // rfind at position 0 is a prefix test, and substr(8) drops the eight characters of "service
    // ". An empty prefix keeps every service line.
    if (line.rfind("service " + prefix, 0) == 0) lines.push_back(line.substr(8));
  }
  return lines;
}

void ServiceLabTest::GiveServicePort(CDisplay* display, int port) {
  ServicePortInfo record{};
  record.valid = 1;
  record.servicePort = port;
  display->SetServicePortInfo(&record);
}
