// The AMD back-end without the display library: its names and records, the registry, a
// missing library, the allocation callback and a display with no back-end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "backends/amd/amd_display.h"
#include "backends/amd/amd_driver.h"
#include "backends/product_drivers.h"
#include "sdk/display_system.h"
#include "sdk/sdk_log.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

namespace {

// The DDC/CI class sets its flags; the other two add theirs to the caller's.
TEST(AmdDriver, ProductDriversGiveTheAmdNamesTheirClassesWithNameTypeAndFlags) {
  struct Case {
    const char* name;
    const char* apiName;
    int32_t flags;  // from a record whose flags were 0x1000
  };
  CScopedDriverRegistry registry;
  RegisterProductDrivers(DriverRegistry());
  CHVODisplaySystem system;
  for (const Case& c : {Case{"amd", "ATI3 API", 0x7F9C62B | 0x1000},
                        Case{"amd_noddcci", "ATI3 NODDC API", 0x7E80020 | 0x1000},
                        Case{"amd_ddcci", "ATI3 DDC API", 0x11C62B}}) {
    SCOPED_TRACE(c.name);
    CDriver* driver = system.CreateDriver(c.name);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(system.CreateDriver(c.name), driver);
    EXPECT_EQ(driver->GetDriverType(), 11);
    DriverInfo info{};
    info.capabilityFlags = 0x1000;
    EXPECT_EQ(driver->GetDriverInfo(&info), 1);
    EXPECT_STREQ(info.name, c.apiName);
    EXPECT_EQ(info.typeId, 11);
    EXPECT_EQ(info.capabilityFlags, c.flags);
    std::string name;
    driver->GetDriverName(&name);
    EXPECT_EQ(name, c.apiName);
  }
  EXPECT_NE(system.CreateDriver("amd"), system.CreateDriver("amd_ddcci"));
  EXPECT_NE(dynamic_cast<CAMDDriver*>(system.CreateDriver("amd")), nullptr);
}

std::string g_logged;
void Record(const char* text) { g_logged += text; }

// Without the library: no card (and the line of the index that has none), and no hardware I2C
// (and the line that says why).
TEST(AmdDriver, AMissingLibraryMakesLoadLibFail) {
  TempDir logDir;
  ScopedEnvironmentVariable printd("PRINTD", logDir.File("sdk.log").c_str());
  ScopedReplacement<SdkLogSink> sink(SdkLogSinkSeam(), "PRINTD", &Record);
  g_logged.clear();
  AdlLibraryNames names;
  names.native = "jx-no-such-adl.dll";
  names.wow64 = names.native;
  ScopedReplacement<AdlLibraryNames> missing(AdlLibraryNamesSeam(), names);
  CAMDDriver driver;
  EXPECT_EQ(driver.LoadLib(), 0);
  EXPECT_EQ(g_adlTable.module, nullptr);
  CardInfo card{};
  EXPECT_EQ(driver.GetCardInfo(0, &card), 0);
  EXPECT_EQ(card.CardCount, 0);
  EXPECT_EQ(driver.GetCardInfo(3, &card), 0);
  for (const char* line : {"[CAMDDriver::GetCardInfo] Invalid Card Index(invalid vector<T> "
                           "subscript): 0\n",
                           "[CAMDDriver::GetCardInfo] Invalid Card Index(invalid vector<T> "
                           "subscript): 2\n"}) {
    EXPECT_NE(g_logged.find(line), std::string::npos) << line << g_logged;
  }
  CAMDDisplay display;
  display.SetDriver(&driver);
  uint8_t bytes[4] = {0x82, 0x01, 0x10, 0};
  int length = 3;
  g_logged.clear();
  EXPECT_EQ(driver.ReadHWI2C(&display, bytes, &length, 1), 0);
  EXPECT_EQ(driver.WriteHWI2C(&display, bytes, &length, 1, 1), 0);
  EXPECT_EQ(g_logged,
            "[CAti3Driver::ReadHWI2C] ATI2 ADL Library is not installed.\n"
            "[CAti3Driver::WriteHWI2C] ATI2 ADL Library is not installed.\n");
}

// The allocation callback gives nothing for a size that is not positive, and a count is held
// to the records the block it gave holds: never negative, never beyond the block.
TEST(AmdDriver, TheAllocatorAndTheCountsHeldToItsBlocks) {
  for (int size : {0, -1, -4096}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(AdlMalloc(size), nullptr);
  }
  void* block = AdlMalloc(3 * 28);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(AdlRecordsIn(block, 28), 3u);
  EXPECT_EQ(AdlRecordsIn(block, 80), 1u);
  EXPECT_EQ(AdlRecordsIn(block, 0), 0u);
  EXPECT_EQ(AdlRecordsIn(nullptr, 28), 0u);
  TempDir logDir;
  ScopedEnvironmentVariable printd("PRINTD", logDir.File("sdk.log").c_str());
  ScopedReplacement<SdkLogSink> sink(SdkLogSinkSeam(), "PRINTD", &Record);
  const struct {
    int32_t reported;
    const void* block;
    int32_t held;
    bool logged;
  } cases[] = {
      {3, block, 3, false},        {2, block, 2, false},         {0, block, 0, false},
      {-1, block, 0, false},       {INT32_MIN, block, 0, false}, {4, block, 3, true},
      {INT32_MAX, block, 3, true}, {1, nullptr, 0, true},        {-5, nullptr, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported);
    g_logged.clear();
    EXPECT_EQ(AdlBoundedCount("where", c.reported, c.block, 28), c.held);
    EXPECT_EQ(g_logged.find("[where] the library reported ") == 0, c.logged) << g_logged;
  }
  EXPECT_EQ(AdlFree(&block), 0);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(AdlFree(&block), 0) << "nothing to free";
  EXPECT_EQ(AdlFree(nullptr), 0);
}

// Without a back-end the display still answers from its port record, and forwards nothing.
TEST(AmdDriver, ADisplayWithoutBackEndAnswersFromItsPortRecord) {
  AMDPortInfo port{};
  port.portNo = 0x30002;
  const uint8_t descriptor[5] = {0x01, 0x02, 0x03, 0x04, 0x05};
  std::memcpy(port.edid + 95, descriptor, sizeof(descriptor));
  CAMDDisplay display;
  PortInfoHolder holder{&port};
  EXPECT_EQ(display.SetPortInfo(&holder), 1);
  EXPECT_EQ(display.GetPortNo(), 0x30002);
  int32_t words[2] = {};
  EXPECT_EQ(display.GetEdidDescriptorBytes(words), 1);
  EXPECT_EQ(words[0], 0x04030201);
  EXPECT_EQ(words[1], 5);
  uint8_t bytes[4] = {0x51, 0x82, 0x01, 0x10};
  int length = 4;
  EXPECT_EQ(display.SendCommand(bytes, &length), 0);
  EXPECT_EQ(display.GetData(bytes, &length), 0);
  EXPECT_EQ(display.WriteHWI2C(bytes, &length), 0);
  int source = 0;
  EXPECT_EQ(display.GetColorTemperatureSource(0, &source), 0);
}

}  // namespace
