#include "tests/backends/nv_test_lab_win.h"

#include <windows.h>

#include <cstdio>

#include "platform/nvapi/nvapi_interface.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"

void NvLabTest::SetUp() {
  BackendLabTest::SetUp();
  // A skipped or failed base set-up leaves no lab to load, so the lab is not loaded.
  if (IsSkipped() || HasFatalFailure()) return;
  UseLab("default.json");
}

CNVDisplay* NvLabTest::Display(int portNo) const {
  const auto it = system_.Displays().find(portNo);
  // Null both for an absent port number and for a display that is not a CNVDisplay.
  return it == system_.Displays().end() ? nullptr : dynamic_cast<CNVDisplay*>(it->second.get());
}

CNVDisplay* NvLabTest::LoadFirstDisplay(CNVEnumDriver* driver) const {
  // An EXPECT rather than an ASSERT, so the lookup still runs and a failed load is reported along
  // with any missing display.
  EXPECT_EQ(driver->LoadLib(), 1);
  CNVDisplay* display = Display(0x10001);
  EXPECT_NE(display, nullptr) << "no display under 0x00010001";
  return display;
}

NVPortInfo NvLabTest::PortOf(CNVDisplay* display) {
  NVPortInfo port{};
  PortInfoHolder holder{&port};
  // The display fills `port` through the holder's pointer, and a copy is returned.
  display->GetPortInfo(&holder);
  return port;
}

void NvLabTest::ExpectProbedGetVcpReachesTheLabMonitor(HVOSDK::IDisplay* display) const {
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->IsDdcCiSupported(), 1);
  EXPECT_EQ(CacheSlot(display->GetCacheIndex())[cache_layout::kDdcCiFlag], 1);
  // Counts taken before the read, so indexes writesBefore and readsBefore point at the first lines
  // this GetVCP adds.
  const size_t writesBefore = Trace("I2CWrite").size();
  const size_t readsBefore = Trace("I2CRead").size();
  // Maximum in the high 16 bits, current in the low: 100 << 16 | 80 is 0x00640050.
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
  // The reply is read from 0x6F, the write address plus one.
  EXPECT_NE(read.find("data=6E 88 02 00 10"), std::string::npos) << read;
}

std::string TraceWord(uint32_t value) {
  char text[16];
  // Always eight upper-case digits, e.g. 0x10001 gives "0x00010001"; the 10 characters and the
  // terminator fit in 16.
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}
