// The NVIDIA back-end without NVAPI: its names and records, the registry, and a missing DLL.
#include <gtest/gtest.h>

#include <cstring>

#include "backends/nvidia/nv_display.h"
#include "backends/nvidia/nv_driver.h"
#include "backends/nvidia/nvapi_library.h"
#include "backends/product_drivers.h"
#include "sdk/display_system.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/support/scoped_replacement.h"

namespace {

// Tests the NVIDIA back-end without the lab's NVAPI. Registered product names must yield one
// driver object per name, with driver type 10, an API name and capability flags. Renaming the
// NVAPI DLL to one that does not exist makes LoadLib fail and leaves no card. GetEdid is checked
// on hand-built port records for which headers it accepts and for its 256-byte copy limit.
TEST(NvDriver, ProductDriversGiveTheNvidiaNamesTheirClassesWithNameTypeAndFlags) {
  struct Case {
    const char* name;
    const char* apiName;
    int32_t flags;
  };
  CScopedDriverRegistry registry;
  RegisterProductDrivers(DriverRegistry());
  CHVODisplaySystem system;
  for (const Case& c :
       {Case{"nvidia", "NV3 API", 0xE8C62B}, Case{"nvidia_noddcci", "NV3 NODDC API", 0xE80020},
        Case{"nvidia_ddcci", "NV3 DDC API", 0xC62B}}) {
    SCOPED_TRACE(c.name);
    CDriver* driver = system.CreateDriver(c.name);
    ASSERT_NE(driver, nullptr);
    // Asking for the same name again returns the same driver object.
    EXPECT_EQ(system.CreateDriver(c.name), driver);
    EXPECT_EQ(driver->GetDriverType(), 10);
    DriverInfo info{};
    EXPECT_EQ(driver->GetDriverInfo(&info), 1);
    EXPECT_STREQ(info.name, c.apiName);
    EXPECT_EQ(info.typeId, 10);
    EXPECT_EQ(info.capabilityFlags, c.flags);
    std::string name;
    driver->GetDriverName(&name);
    EXPECT_EQ(name, c.apiName);
  }
  EXPECT_NE(system.CreateDriver("nvidia"), system.CreateDriver("nvidia_ddcci"));
}

TEST(NvDriver, MissingNvapiMakesLoadLibFail) {
  // The seam swaps the DLL name for one that does not exist, for this scope only.
  ScopedReplacement<const char*> missing(NvapiDllNameSeam(), "jx-no-such-nvapi.dll");
  CNVDriver driver;
  EXPECT_EQ(driver.LoadLib(), 0);
  EXPECT_FALSE(driver.Initialised());
  CardInfo card{};
  EXPECT_EQ(driver.GetCardInfo(0, &card), 0);
}

struct EdidCase {
  uint8_t second;
  uint8_t first;
  int result;
};

TEST(NvDriver, GetEdidAcceptsOnlyTheTwoHeadersAndCopiesAtMost256Bytes) {
  CNVDriver driver;
  for (const EdidCase& c :
       {EdidCase{0xFF, 0x00, 1}, EdidCase{0x00, 0x00, 1}, EdidCase{0xFF, 0xFF, 0}}) {
    SCOPED_TRACE(testing::Message() << int(c.first) << " " << int(c.second));
    NVPortInfo port{};
    // Header bytes: first, second, five 0xFF, then 0x00. Only a first byte of 0x00 with a second
    // byte of 0xFF or 0x00 is accepted.
    const uint8_t header[8] = {c.first, c.second, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::memcpy(port.edid.edid, header, sizeof(header));
    for (int i = 8; i < 256; ++i) port.edid.edid[i] = static_cast<uint8_t>(i);
    CNVDisplay display;
    PortInfoHolder holder{&port};
    display.SetPortInfo(&holder);
    uint8_t buffer[300];
    std::memset(buffer, 0xAA, sizeof(buffer));
    int length = 300;
    EXPECT_EQ(driver.GetEdid(&display, buffer, &length), c.result);
    if (c.result == 0) {
      EXPECT_EQ(buffer[0], 0xAA) << "nothing copied";
      continue;
    }
    EXPECT_EQ(length, 256);
    // In both accepted cases byte 1 comes back as 0xFF.
    EXPECT_EQ(buffer[1], 0xFF);
    EXPECT_EQ(buffer[255], 255);
    // buffer[256] stays 0xAA, so at most 256 of the 300 bytes offered are written.
    EXPECT_EQ(buffer[256], 0xAA);
  }
}

}  // namespace
