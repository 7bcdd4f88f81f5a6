// The NVIDIA back-end as the SDK's display system reaches it: Initialize, EnumerateDisplays,
// the match to the Windows monitors through their registry EDIDs, and DDC/CI through the
// display the system hands out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backends/nvidia/nv_driver.h"
#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "tests/backends/nv_test_lab_win.h"
#include "tests/backends/system_lab_test_win.h"
#include "tests/sdk/enumeration_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool Contains(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

using NvSystemLabTest = SystemLabTest<NvLabTest>;

TEST_F(NvSystemLabTest, DefaultLabDisplayIsMatchedToTheWindowsMonitor) {
  if (!NeedsSessionLab("default.json"))
    GTEST_SKIP() << "needs a session with --lab sim/labs/default.json";
  ExpectSeen(Enumerate(),
             {{0x10001, "EIZ2347", "25571084", 1, "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1\\Monitor0"}});
  EXPECT_EQ(sdk_->DriverNames(), std::vector<std::string>{"nvidia"});
  EXPECT_EQ(sdk_->LastDriverName(), "nvidia");
  EXPECT_EQ(g_displayMap.count(0x10001), 1u) << "the map is published";
  const auto* driver = dynamic_cast<const CNVDriver*>(sdk_->CreateDriver("nvidia"));
  ASSERT_NE(driver, nullptr);
  ASSERT_EQ(driver->SystemEdids().size(), 1u) << "Wine shows one monitor";
  const Bytes lab = LabEdid("default.json", 0);
  const NvEdidBlock& registry = driver->SystemEdids().begin()->second;
  EXPECT_EQ(Bytes(registry.begin(), registry.end()), lab)
      << "the EDID the lab fixture wrote for Windows";
}

TEST_F(NvSystemLabTest, GetVcpOfTheEnumeratedDisplayReachesTheLabMonitorAfterTheProbe) {
  if (!NeedsSessionLab("default.json"))
    GTEST_SKIP() << "needs a session with --lab sim/labs/default.json";
  ASSERT_TRUE(sdk_->EnumerateDisplays(0));
  ExpectProbedGetVcpReachesTheLabMonitor(sdk_->FindDisplay(0x10001));
}

// The lab monitor's capability string through the display system: read in segments of 32
// bytes over the stand-in's I2C, parsed into the slot, then served from the cache.
TEST_F(NvSystemLabTest, CapabilityStringIsReadInSegmentsParsedAndThenServedFromTheCache) {
  if (!NeedsSessionLab("default.json"))
    GTEST_SKIP() << "needs a session with --lab sim/labs/default.json";
  ASSERT_TRUE(sdk_->EnumerateDisplays(0));
  HVOSDK::IDisplay* display = sdk_->FindDisplay(0x10001);
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->IsDdcCiSupported(), 1);
  const std::string caps = LabCapabilities("default.json", 0);
  ASSERT_GT(caps.size(), 64u);

  char buffer[1024] = {};
  int length = sizeof buffer;
  EXPECT_EQ(display->GetCapString(buffer, &length), 1);
  EXPECT_EQ(std::string(buffer), caps);
  std::vector<std::string> offsets;
  for (const std::string& write : Trace("I2CWrite")) {
    const size_t at = write.find("data=83 F3 ");
    if (at != std::string::npos) offsets.push_back(write.substr(at + 11, 5));
  }
  // 32 bytes a segment, then the request at the string's end that the end reply answers.
  std::vector<std::string> expected;
  for (size_t offset = 0; offset < caps.size() + 32; offset += 32) {
    const size_t at = offset < caps.size() ? offset : caps.size();
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", unsigned(at >> 8), unsigned(at & 0xFF));
    expected.push_back(text);
  }
  EXPECT_EQ(offsets, expected);

  EXPECT_EQ(display->ParseCapString(), 1);
  const uint8_t* slot = CacheSlot(display->GetCacheIndex());
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(ReadCacheText(slot, cache_layout::kCapModel, cache_layout::kCapModelSize), "EV2456");
  EXPECT_EQ(ReadCacheText(slot, cache_layout::kCapMccsVer, cache_layout::kCapMccsVerSize), "2.2");
  std::vector<int> continuous;
  for (int i = 0; i < display->GetContinuousVCPCount(); ++i) {
    int code = 0;
    display->GetContinuousVCP(i, &code);
    continuous.push_back(code);
  }
  EXPECT_EQ(continuous, (std::vector<int>{0x02, 0x04, 0x05, 0x08, 0x0B, 0x0C, 0x10, 0x12, 0x16,
                                          0x18, 0x1A, 0x52, 0x62, 0x6C, 0x6E, 0x70, 0x87, 0xAC,
                                          0xAE, 0xB2, 0xB6, 0xC6, 0xC8, 0xC9, 0xDF}));
  EXPECT_EQ(display->GetDiscreteVCPCount(), 3);
  int code = 0x60, values[32] = {}, count = 32;
  EXPECT_EQ(display->GetVCPValueList(&code, values, &count), 1);
  EXPECT_EQ(std::vector<int>(values, values + 4), (std::vector<int>{0x01, 0x03, 0x11, 0}));
  EXPECT_EQ(display->CapsIsCapSupported(0x10), 1);
  EXPECT_EQ(display->CapsIsCapSupported(0x99), 0);

  const size_t writes = Trace("I2CWrite").size();
  const size_t reads = Trace("I2CRead").size();
  length = sizeof buffer;
  EXPECT_EQ(display->GetCapString(buffer, &length), 1);
  EXPECT_EQ(std::string(buffer), caps);
  EXPECT_EQ(Trace("I2CWrite").size(), writes) << "served from the cache";
  EXPECT_EQ(Trace("I2CRead").size(), reads);
}

// A display whose slot says it does not answer DDC/CI: nothing goes on the wire, the call
// gives 0 at once, and the next call asks again.
TEST_F(NvSystemLabTest, CapabilityStringOfADisplayWithoutDdcCiIsAskedAgainNextTime) {
  if (!NeedsSessionLab("default.json"))
    GTEST_SKIP() << "needs a session with --lab sim/labs/default.json";
  ASSERT_TRUE(sdk_->EnumerateDisplays(0));
  HVOSDK::IDisplay* display = sdk_->FindDisplay(0x10001);
  ASSERT_NE(display, nullptr);
  CacheSlot(display->GetCacheIndex())[cache_layout::kDdcCiFlag] = 0;
  const size_t writes = Trace("I2CWrite").size();
  char buffer[1024] = {};
  int length = sizeof buffer;
  sleeps.clear();
  EXPECT_EQ(display->GetCapString(buffer, &length), 0);
  uint32_t waited = 0;
  for (uint32_t ms : sleeps) waited += ms;
  EXPECT_LT(waited, 1000u) << "no segment waits";
  EXPECT_EQ(Trace("I2CWrite").size(), writes);
  const size_t asked = sleeps.size();
  EXPECT_EQ(display->GetCapString(buffer, &length), 0);
  EXPECT_GT(sleeps.size(), asked) << "asked again";
}

// Runs in a session of its own with two monitors side by side, so that Windows shows a monitor
// for each GPU: each on an adapter of its own, the second display's on \\.\DISPLAY2.
TEST_F(NvSystemLabTest, TwoGpusGiveOneKeyPerCardEachMatchedToItsMonitor) {
  if (!NeedsSessionLab("nvidia-two-gpus.json")) {
    GTEST_SKIP() << "needs a session with --screens 2 --lab sim/labs/nvidia-two-gpus.json";
  }
  UseLab("nvidia-two-gpus.json");
  ExpectSeen(
      Enumerate(),
      {{0x10001, "EIZ2347", "25571084", 1, "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1\\Monitor0"},
       {0x10002, "SAM0B8F", "H9XZ501234", 2, "\\\\.\\DISPLAY2", "\\\\.\\DISPLAY2\\Monitor0"}});
}

// The registry EDIDs of the monitors Windows shows decide whether output bit 31 is asked for:
// only when every display found is a Windows monitor with the same EDID is it left out.
TEST_F(NvLabTest, WindowsMonitorsRegistryEdidsDecideTheQueryOfOutputBit31) {
  using namespace enumeration_fixture;
  const Bytes lab = LabEdid("default.json", 0);
  MonitorModelKey model("EIZ2347");
  ASSERT_TRUE(model.AddInstance("0001", "{jx-test}\\0001", lab));
  Bytes other = lab;
  other[20] ^= 0x01;
  MonitorModelKey otherModel("EIZ2348");
  ASSERT_TRUE(otherModel.AddInstance("0001", "{jx-test}\\0002", other));
  struct Case {
    const char* what;
    std::vector<std::string> monitorIds;  // empty: the monitors Wine itself shows
    bool queried;
  };
  const std::vector<Case> cases = {
      {"the monitor Wine shows, under Wine's model name", {}, true},
      {"the lab monitor's model with its EDID", {"MONITOR\\EIZ2347\\{jx-test}\\0001"}, false},
      {"the lab monitor and one more",
       {"MONITOR\\EIZ2347\\{jx-test}\\0001", "MONITOR\\EIZ2348\\{jx-test}\\0002"},
       true},
      {"the lab monitor's model without a matching instance",
       {"MONITOR\\EIZ2347\\{jx-test}\\0009"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Machine() = FakeMachine();
    FakeDevice adapter;
    adapter.name = "\\\\.\\DISPLAY1";
    adapter.id = "PCI\\VEN_10DE&DEV_1C03";
    for (size_t i = 0; i < c.monitorIds.size(); ++i) {
      FakeDevice monitor;
      monitor.name = "\\\\.\\DISPLAY1\\Monitor" + std::to_string(i);
      monitor.id = c.monitorIds[i];
      adapter.monitors.push_back(monitor);
    }
    Machine().adapters = {adapter};
    SystemQueries queries = SystemQueriesSeam().Real();
    if (!c.monitorIds.empty()) queries.enumDisplayDevicesA = &FakeEnumDisplayDevices;
    const size_t before = Trace("GPU_GetEDID").size();
    CNVDriver driver;
    {
      ScopedReplacement<SystemQueries> system(SystemQueriesSeam(), queries);
      EXPECT_EQ(driver.LoadLib(), 1);
    }
    EXPECT_EQ(driver.SystemEdids().size(), c.monitorIds.empty() ? 1u : c.monitorIds.size());
    const std::vector<std::string> lines = Trace("GPU_GetEDID");
    ASSERT_GE(lines.size(), before + 31);
    size_t bit31 = 0;
    for (size_t i = before; i < lines.size(); ++i) bit31 += Contains(lines[i], "mask=0x80000000");
    EXPECT_EQ(bit31, c.queried ? 1u : 0u);
  }
}

}  // namespace
