// The Intel back-end without the driver's COM server: its names and records, the registry,
// the adapter test, the display's answers from its port record, and every operation of an
// unconnected back-end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "backends/intel/intel_display.h"
#include "backends/intel/intel_driver.h"
#include "backends/product_drivers.h"
#include "sdk/display_system.h"
#include "sdk/sdk_log.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/standard_output_win.h"
#include "tests/support/temp_dir.h"

namespace {

// Collects every text the replaced log sink receives. It is cleared at the start of the
// unconnected test, so the searches at the end see only that test's lines.
std::string g_logged;
// Appends with no separator, so each expected line carries its own newline and is found as a
// substring.
void Record(const char* text) { g_logged += text; }

// Registers the product drivers in a scoped registry, then creates each of the three Intel names
// and checks the type, name and flags that each one reports.
TEST(IntelDriver, ProductDriversGiveTheIntelNamesTheirClassesWithNameTypeAndFlags) {
  CScopedDriverRegistry registry;
  RegisterProductDrivers(DriverRegistry());
  CHVODisplaySystem system;
  for (const auto& c : {std::pair<const char*, const char*>{"intel", "INTEL API"},
                        {"intel_noddcci", "INTEL NODDC API"},
                        {"intel_ddcci", "INTEL DDC API"}}) {
    SCOPED_TRACE(c.first);
    CDriver* driver = system.CreateDriver(c.first);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->GetDriverType(), 6);
    DriverInfo info{};
    // The flags and reserved bytes are pre-filled so the test can tell which fields GetDriverInfo
    // writes and which it leaves alone.
    info.capabilityFlags = 0x1000;
    std::memset(info.reserved, 0xAB, sizeof(info.reserved));
    EXPECT_EQ(driver->GetDriverInfo(&info), 1);
    EXPECT_STREQ(info.name, c.second);
    EXPECT_EQ(info.typeId, 6);
    EXPECT_EQ(info.capabilityFlags, 0xE80423) << "every Intel class reports the same flags";
    EXPECT_EQ(info.reserved[20], 0xAB) << "bytes 64 to 99 stay for a record of version 0";
    // With version 4, reserved index 19 must keep its 0xAB while every index from 20 on is zeroed.
    // This shows that the record's version decides how far the zeroing reaches.
    info.version = 4;
    EXPECT_EQ(driver->GetDriverInfo(&info), 1);
    EXPECT_EQ(info.reserved[19], 0xAB);
    for (size_t i = 20; i < sizeof(info.reserved); ++i) EXPECT_EQ(info.reserved[i], 0) << i;
  }
  // These casts show that the names are not swapped: "intel_noddcci" is not a CIntelDDCDriver and
  // "intel_ddcci" is not a CIntelNODDCDriver.
  EXPECT_NE(dynamic_cast<CIntelDriver*>(system.CreateDriver("intel")), nullptr);
  EXPECT_EQ(dynamic_cast<CIntelDDCDriver*>(system.CreateDriver("intel_noddcci")), nullptr);
  EXPECT_EQ(dynamic_cast<CIntelNODDCDriver*>(system.CreateDriver("intel_ddcci")), nullptr);
}

// The cases show that the vendor match ignores case (lower-case "pci\\ven_8088" is accepted) and
// accepts 8088 as well as 8086. A different vendor, a truncated vendor field or an empty id
// returns 0 and leaves the card's fields at zero.
TEST(IntelDriver, AnAdapterIsIntelByTheVendorNumberInItsDeviceId) {
  struct Case {
    const char* id;
    int result;
    int32_t pciId;
  };
  CIntelDriver driver;
  for (const Case& c :
       {Case{"PCI\\VEN_8086&DEV_5912", 1, 0x8086}, Case{"pci\\ven_8088&dev_0001", 1, 0x8088},
        Case{"PCI\\VEN_10DE&DEV_1C03", 0, 0}, Case{"PCI\\VEN_808", 0, 0}, Case{"", 0, 0}}) {
    SCOPED_TRACE(c.id);
    DISPLAY_DEVICEA adapter{};
    std::strcpy(adapter.DeviceID, c.id);
    CardInfo card{};
    // SubID is preset to 7 to prove that IsIntelAdapter never touches it, on a match or not.
    card.SubID = 7;
    EXPECT_EQ(driver.IsIntelAdapter(adapter, &card), c.result);
    EXPECT_EQ(card.PciID, c.pciId);
    EXPECT_EQ(card.ChipID, c.result ? 0xFACE : 0);
    EXPECT_EQ(card.SubID, 7);
    // A null card pointer is allowed and gives the same answer.
    EXPECT_EQ(driver.IsIntelAdapter(adapter, nullptr), c.result);
  }
}

TEST(IntelDriver, AnUnconnectedBackEndRefusesEveryOperationWithItsLine) {
  TempDir logDir;
  // PRINTD points the log at a temporary file, and the sink seam is then redirected to Record, so
  // the log lines land in g_logged.
  ScopedEnvironmentVariable printd("PRINTD", logDir.File("sdk.log").c_str());
  ScopedReplacement<SdkLogSink> sink(SdkLogSinkSeam(), "PRINTD", &Record);
  g_logged.clear();
  CIntelDriver driver;
  CIntelDisplay display;
  IntelPortInfo port{};
  port.displayNumber = 1;
  // The display gets a port record and the driver, so the display's SendCommand goes through this
  // unconnected back-end.
  PortInfoHolder holder{&port};
  display.SetPortInfo(&holder);
  display.SetDriver(&driver);
  // This refusal is printed to standard output rather than the log sink.
  EXPECT_EQ(StandardOutputOf([&] { EXPECT_EQ(driver.EnumerateDisplays(), 0); }),
            "{CIntelDriver::EnumerateDisplays] Failed to find INTEL API.\n");
  CardInfo card{};
  // CardCount is preset to 5 so the test shows that a failed GetCardInfo resets it to 0.
  card.CardCount = 5;
  EXPECT_EQ(driver.GetCardInfo(0, &card), 0);
  EXPECT_EQ(card.CardCount, 0);
  uint8_t edid[128] = {};
  int length = 128;
  EXPECT_EQ(driver.GetEdidData(1, edid, &length), 0);
  // Built with an explicit length so the four bytes are kept exactly as written.
  std::string message("\x51\x82\x01\x10", 4);
  EXPECT_EQ(driver.SendCommandRaw(&display, &message), 0);
  EXPECT_EQ(driver.SendCommandNoCrc(&display, &message), 0);
  int messageLength = static_cast<int>(message.size());
  EXPECT_EQ(display.SendCommand(reinterpret_cast<uint8_t*>(&message[0]), &messageLength), 0)
      << "the display reports the back-end's refusal";
  std::string reply(12, '\0');
  EXPECT_EQ(StandardOutputOf([&] { EXPECT_EQ(driver.GetData(&display, &reply), 0); }),
            "[IntelDDCDriver::GetData] GetData is not supported.\n");
  int type = 0, current = 0, maximum = 0;
  EXPECT_EQ(driver.GetRange(&display, 0x10, &type, &current, &maximum), 0);
  EXPECT_EQ(driver.SendVCPCommand(&display, 0x10, 50), 0);
  // The remaining refusals go to the log sink. Each one is searched for anywhere in g_logged, so
  // their order is not checked.
  for (const char* line : {"[CIntelDriver::GetCardInfo] call failed.\n",
                           "[IntelDriver::GetEdidData] GetEdid is not supported.\n",
                           "[IntelDDCDriver::SendCommandRaw] SendCommandRaw is not supported.\n",
                           "[IntelDriver::SendCommandNoCrc] SendCommandNoCrc is not supported.\n",
                           "[IntelDDCDriver::GetRange] MCCS is not supported.\n",
                           "[IntelDDCDriver::SendVCPCommand] MCCS is not supported.\n"}) {
    EXPECT_NE(g_logged.find(line), std::string::npos) << line << "in:\n" << g_logged;
  }
  EXPECT_EQ(driver.AssignDisplayName(&display, "x"), 0) << "no port key in the port map";
}

TEST(IntelDriver, TheDisplayAnswersItsIdentityFromTheEdidInItsPortRecord) {
  IntelPortInfo port{};
  port.portNo = 0x20001;
  const uint8_t manufacturer[4] = {0x04, 0x43, 0x34, 0x12};
  // Per the EDID layout, bytes 8 and 9 (0x0443) pack the letters 1, 2, 3 as A, B, C. Bytes 10 and
  // 11 are read little-endian as 0x1234, which gives "ABC1234".
  std::memcpy(port.edid + 8, manufacturer, sizeof(manufacturer));
  const uint8_t descriptor[5] = {0x01, 0x02, 0x03, 0x04, 0x05};
  std::memcpy(port.edid + 95, descriptor, sizeof(descriptor));
  CIntelDisplay display;
  PortInfoHolder holder{&port};
  EXPECT_EQ(display.SetPortInfo(&holder), 1);
  EXPECT_EQ(display.GetPortNo(), 0x20001);
  char pnp[64];
  // Filling with 'x' shows exactly how far GetPnPID writes.
  std::memset(pnp, 'x', sizeof(pnp));
  EXPECT_EQ(display.GetPnPID(pnp), 1);
  EXPECT_STREQ(pnp, "ABC1234");
  EXPECT_EQ(pnp[49], '\0') << "all 50 bytes are written";
  EXPECT_EQ(pnp[50], 'x');
  uint8_t bytes[8];
  // Filling with 0xEE shows that only the five descriptor bytes are copied.
  std::memset(bytes, 0xEE, sizeof(bytes));
  EXPECT_EQ(display.GetEdidDescriptorBytes(bytes), 1);
  EXPECT_EQ(std::memcmp(bytes, descriptor, 5), 0);
  EXPECT_EQ(bytes[5], 0xEE) << "the caller's memory after the byte is untouched";
  char serial[100];
  std::memset(serial, 'x', sizeof(serial));
  EXPECT_EQ(display.GetSerialNumber(serial), 0) << "no serial descriptor";
  IntelPortInfo copy{};
  PortInfoHolder out{&copy};
  EXPECT_EQ(display.GetPortInfo(&out), 1);
  // The copied record must match the stored one byte for byte.
  EXPECT_EQ(std::memcmp(&copy, &port, sizeof(port)), 0);
  uint8_t buffer[4] = {0x51, 0x82, 0x01, 0x10};
  int length = 4;
  // SetDriver was never called, so both SendCommand and GetData return 0.
  EXPECT_EQ(display.SendCommand(buffer, &length), 0) << "no back-end";
  EXPECT_EQ(display.GetData(buffer, &length), 0);
}

}  // namespace
