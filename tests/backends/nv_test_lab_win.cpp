#include "tests/backends/nv_test_lab_win.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/nvapi/nvapi_interface.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sim/lab/lab_file.h"
#include "sim/lab/trace.h"
#include "tests/lab/lab_test_paths.h"

std::vector<uint32_t> NvLabTest::sleeps;

void NvLabTest::SetUp() {
  HMODULE nvapi = LoadLibraryA(nvapi::kDllName);
  if (nvapi == nullptr) {
    ASSERT_EQ(std::getenv("JX_REQUIRE_LAB"), nullptr)
        << nvapi::kDllName << " is not installed: the lab session's fixture puts it into system32";
    GTEST_SKIP() << "no NVAPI stand-in here; run inside scripts/lab-session.sh --lab";
  }
  FreeLibrary(nvapi);
  sleeps.clear();
  UseLab("default.json");
}

void NvLabTest::UseLab(const std::string& file) {
  labVariable_.Set(SourcePath("sim/labs/" + file).c_str());
}

std::vector<std::string> NvLabTest::Trace(const std::string& call) const {
  std::vector<std::string> lines;
  for (const std::string& line : ReadTraceLines(trace_)) {
    if (line.rfind("nvapi " + call + " ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

CNVDisplay* NvLabTest::Display(int portNo) const {
  const auto it = system_.Displays().find(portNo);
  return it == system_.Displays().end() ? nullptr : dynamic_cast<CNVDisplay*>(it->second.get());
}

CNVDisplay* NvLabTest::LoadFirstDisplay(CNVEnumDriver* driver) const {
  EXPECT_EQ(driver->LoadLib(), 1);
  CNVDisplay* display = Display(0x10001);
  EXPECT_NE(display, nullptr) << "no display under 0x00010001";
  return display;
}

NVPortInfo NvLabTest::PortOf(CNVDisplay* display) {
  NVPortInfo port{};
  PortInfoHolder holder{&port};
  display->GetPortInfo(&holder);
  return port;
}

void NvLabTest::ExpectProbedGetVcpReachesTheLabMonitor(HVOSDK::IDisplay* display) const {
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->IsDdcCiSupported(), 1);
  EXPECT_EQ(CacheSlot(display->GetCacheIndex())[cache_layout::kDdcCiFlag], 1);
  const size_t writesBefore = Trace("I2CWrite").size();
  const size_t readsBefore = Trace("I2CRead").size();
  EXPECT_EQ(display->GetVCP(0x10), 100 << 16 | 80)
      << "the lab monitor's maximum and current brightness, packed";
  const std::vector<std::string> writes = Trace("I2CWrite");
  ASSERT_GT(writes.size(), writesBefore);
  const std::string& write = writes[writesBefore];
  // 0x3F ^ 0x82 ^ 0x01 ^ 0x10 = 0xAC: the checksum covers both addresses.
  EXPECT_NE(write.find("dev=0x6E"), std::string::npos) << write;
  EXPECT_NE(write.find("reg=51 data=82 01 10 AC status=0"), std::string::npos) << write;
  const std::vector<std::string> reads = Trace("I2CRead");
  ASSERT_GT(reads.size(), readsBefore);
  const std::string& read = reads[readsBefore];
  EXPECT_NE(read.find("dev=0x6F"), std::string::npos) << read;
  EXPECT_NE(read.find("data=6E 88 02 00 10"), std::string::npos) << read;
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
  if (monitor == nullptr) return std::vector<uint8_t>(128, 0);
  return std::vector<uint8_t>(monitor->edid.begin(), monitor->edid.begin() + 128);
}

std::string LabCapabilities(const std::string& file, size_t index) {
  LabFile lab;
  const LabMonitor* monitor = LabMonitorOf(file, index, &lab);
  return monitor != nullptr ? monitor->capabilities : std::string();
}

std::string TraceWord(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}
