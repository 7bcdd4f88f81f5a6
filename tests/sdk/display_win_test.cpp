/*
 * Tests the display base class through CTestDisplay, tied to the intel test back-end in SetUp.
 * Gamma ramp calls reach GDI through a replaceable function table. The fixture puts GdiRecorder's
 * functions in that table, and its static counters, reset before each test, show which GDI steps
 * ran and with what data. The other tests cover device-name copying, the DDC/CI probe,
 * driver-backed queries, color profile lookups, DDC transfers, setters and getters, and
 * DebugPrint's length limit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/display.h"
#include "sdk/driver_info.h"
#include "sdk/gamma_ramp_record.h"
#include "sdk/gdi_ramp_table.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/sdk/support/test_display.h"
#include "tests/sdk/support/test_driver.h"
#include "tests/support/scoped_replacement.h"

namespace {

// Records the GDI calls of the ramp operations.
struct GdiRecorder {
  static inline int creates = 0, deletes = 0, sets = 0, gets = 0;
  static inline std::string device;
  static inline std::vector<uint16_t> setRamp;
  static inline bool failCreate = false;
  static inline int result = 1;
  // Its address serves as the fake device context, which Delete expects to get back.
  static int dummy;

  static void Reset() {
    creates = deletes = sets = gets = 0;
    device.clear();
    setRamp.clear();
    failCreate = false;
    result = 1;
  }
  static void* Create(const char* name) {
    ++creates;
    device = name;
    // failCreate makes Create return null, as when no device context can be made.
    return failCreate ? nullptr : &dummy;
  }
  static void Delete(void* dc) {
    EXPECT_EQ(dc, &dummy);
    ++deletes;
  }
  static int Set(void*, const uint16_t* ramp) {
    ++sets;
    // Copies all three channels, 3 * kEntries values, so the test can compare the whole ramp.
    setRamp.assign(ramp, ramp + 3 * GammaRampRecord::kEntries);
    return result;
  }
  static int Get(void*, uint16_t* ramp) {
    ++gets;
    // Value i * 3 at flat index i: channel 2 entry 255 is index 2 * 256 + 255 = 767 and holds
    // 2301.
    for (size_t i = 0; i < 3 * GammaRampRecord::kEntries; ++i)
      ramp[i] = static_cast<uint16_t>(i * 3);
    return result;
  }
};
int GdiRecorder::dummy = 0;
// Aggregate initialisation, so the order here must follow GdiRampTable's field order.
const GdiRampTable kRecorderTable = {GdiRecorder::Create, GdiRecorder::Delete, GdiRecorder::Set,
                                     GdiRecorder::Get};

class DisplayTest : public ::testing::Test {
 protected:
  CScopedDriverRegistry registry_;  // empty until SetUp enters the test back-ends
  void SetUp() override {
    InstallTestDrivers();
    GdiRecorder::Reset();
    driver_ = TestDriver("intel");
    display_.SetDriver(driver_);
  }

  // The ramp table seam points at the recorder for the fixture's life.
  ScopedReplacement<GdiRampTable> gdi_{GdiRampSeam(), kRecorderTable};
  CTestDriver* driver_ = nullptr;
  CTestDisplay display_{0x10001};
};

TEST_F(DisplayTest, StartsWithItsDocumentedValues) {
  CTestDisplay fresh;
  EXPECT_EQ(fresh.GetDriver(), nullptr);
  EXPECT_EQ(fresh.DdcRetryStepMs(), 20);
  EXPECT_EQ(fresh.DdcWaitMs(), 20);
  EXPECT_EQ(fresh.GetCacheIndex(), 0);
  EXPECT_EQ(fresh.GetOptionEnabled(), 0);
  EXPECT_EQ(fresh.IsColorMathReady(), 0);
  EXPECT_EQ(fresh.GetDisplayState(), 0);
}

TEST_F(DisplayTest, GetDeviceNameHonoursTheCapacity) {
  struct Case {
    int capacity;
    int result;
    std::string copied;
    int lengthOut;
  };
  display_.SetDeviceName("\\\\.\\DISPLAY1");
  // The name is 12 characters. A positive capacity copies at most capacity - 1 of them plus a NUL
  // and writes back the copied length, so 5 gives 4 characters and 13 the whole name. A capacity
  // of 0 or below fails, and a negative value comes back unchanged.
  const Case cases[] = {{0, 0, "", 0},
                        {-3, 0, "", -3},
                        {1, 1, "", 0},
                        {5, 1, "\\\\.\\", 4},
                        {12, 1, "\\\\.\\DISPLAY", 11},
                        {13, 1, "\\\\.\\DISPLAY1", 12},
                        {64, 1, "\\\\.\\DISPLAY1", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    char buffer[64];
    std::memset(buffer, '#', sizeof(buffer));
    int capacity = c.capacity;
    EXPECT_EQ(display_.GetDeviceName(buffer, &capacity), c.result);
    EXPECT_EQ(capacity, c.lengthOut);
    if (c.result == 1) {
      EXPECT_EQ(std::string(buffer), c.copied);
      EXPECT_EQ(buffer[c.copied.size() + 1], '#') << "nothing past the NUL";
    }
  }
  CTestDisplay unnamed;
  char buffer[8] = {};
  int capacity = 8;
  // A display with no device name fails even with room in the buffer.
  EXPECT_EQ(unnamed.GetDeviceName(buffer, &capacity), 0);
}

TEST_F(DisplayTest, GammaRampWithoutDeviceNameLeavesGdiAlone) {
  GammaRampRecord record{};
  EXPECT_EQ(display_.SetDeviceGammaRamp(&record), 0);
  EXPECT_EQ(display_.GetDeviceGammaRamp(&record), 0);
  EXPECT_EQ(GdiRecorder::creates, 0);
}

TEST_F(DisplayTest, SetDeviceGammaRampHandsGdiTheRampAfterTheHeader) {
  display_.SetDeviceName("\\\\.\\DISPLAY1");
  GammaRampRecord record{};
  record.header[0] = 0x11111111;
  for (size_t c = 0; c < 3; ++c)
    for (size_t i = 0; i < GammaRampRecord::kEntries; ++i)
      record.ramp[c][i] = static_cast<uint16_t>(c * 1000 + i);
  // The GDI result is returned as it is, and the device context is deleted after a failed Set as
  // after a successful one.
  for (int gdiResult : {1, 0}) {
    SCOPED_TRACE(gdiResult);
    GdiRecorder::Reset();
    GdiRecorder::result = gdiResult;
    EXPECT_EQ(display_.SetDeviceGammaRamp(&record), gdiResult);
    EXPECT_EQ(GdiRecorder::device, "\\\\.\\DISPLAY1");
    EXPECT_EQ(GdiRecorder::sets, 1);
    EXPECT_EQ(GdiRecorder::deletes, 1);
    // Only the ramp, kRampBytes long, reaches Set; the header in front of it is left out.
    ASSERT_EQ(GdiRecorder::setRamp.size() * sizeof(uint16_t), GammaRampRecord::kRampBytes);
    EXPECT_EQ(0,
              std::memcmp(GdiRecorder::setRamp.data(), record.ramp, GammaRampRecord::kRampBytes));
  }
}

TEST_F(DisplayTest, GetDeviceGammaRampFillsTheRecordAndKeepsTheHeader) {
  display_.SetDeviceName("\\\\.\\DISPLAY2");
  GammaRampRecord record{};
  record.header[1] = 9;
  EXPECT_EQ(display_.GetDeviceGammaRamp(&record), 1);
  EXPECT_EQ(record.ramp[0][1], 3);
  EXPECT_EQ(record.ramp[2][255], (2 * 256 + 255) * 3);
  EXPECT_EQ(record.header[1], 9);
}

TEST_F(DisplayTest, NoDeviceContextFailsWithoutTouchingTheRamp) {
  display_.SetDeviceName("\\\\.\\DISPLAY9");
  GdiRecorder::failCreate = true;
  GammaRampRecord record{};
  // When no device context is made, the call fails before Set and has nothing to delete.
  EXPECT_EQ(display_.SetDeviceGammaRamp(&record), 0);
  EXPECT_EQ(GdiRecorder::sets, 0);
  EXPECT_EQ(GdiRecorder::deletes, 0);
}

TEST_F(DisplayTest, DeviceNameIsCutToTheRampBuffer) {
  display_.SetDeviceName(std::string(40, 'D'));
  GammaRampRecord record{};
  display_.SetDeviceGammaRamp(&record);
  // A 40-character name reaches Create as its first 24 characters.
  EXPECT_EQ(GdiRecorder::device, std::string(24, 'D'));
}

TEST_F(DisplayTest, IsDdcCiSupportedProbesOnlyWhileTheFlagIsUnset) {
  // Probes answer 0, 0, then 1: failures aren't remembered, but the first success marks the
  // display, after which no probe runs.
  driver_->probeAnswers = {0, 0, 1};
  EXPECT_EQ(display_.IsDdcCiSupported(), 0);
  EXPECT_EQ(display_.IsDdcCiSupported(), 0);
  EXPECT_EQ(driver_->Calls("ProbeDdcCi"), 2) << "a failed probe is repeated";
  EXPECT_EQ(display_.IsDdcCiSupported(), 1);
  EXPECT_EQ(display_.IsDdcCiSupported(), 1);
  EXPECT_EQ(display_.IsDdcCiSupported(), 1);
  EXPECT_EQ(driver_->Calls("ProbeDdcCi"), 3) << "a marked display is not probed again";

  CTestDisplay marked;
  marked.SetDriver(driver_);
  // A display already marked supported answers 1 without a probe.
  marked.SetDdcCiSupported(1);
  EXPECT_EQ(marked.IsDdcCiSupported(), 1);
  EXPECT_EQ(driver_->Calls("ProbeDdcCi"), 3);

  CTestDisplay orphan;
  // Without a driver there is nothing to probe, so the answer is 0.
  EXPECT_EQ(orphan.IsDdcCiSupported(), 0);
}

TEST_F(DisplayTest, DriverQueriesNeedADriver) {
  CTestDisplay orphan;
  uint8_t info[100] = {};
  char name[32] = {};
  int size = 0;
  EXPECT_EQ(orphan.GetDriverInfo(info, &size), 0);
  EXPECT_EQ(orphan.GetDriverName(name, &size), 0);
  EXPECT_EQ(orphan.QueryDriverDisplayOption(), 0);
  // Enabling the option doesn't let QueryDriverOption answer without a driver.
  orphan.SetOptionEnabled(1);
  EXPECT_EQ(orphan.QueryDriverOption(), 0);
}

TEST_F(DisplayTest, DriverInfoAndNameComeFromTheBackEnd) {
  uint8_t buffer[512];
  std::memset(buffer, 0xEE, sizeof(buffer));
  int size = 0;
  EXPECT_EQ(display_.GetDriverInfo(buffer, &size), 1);
  // The record written is 100 bytes long, and that size is reported back.
  EXPECT_EQ(size, 100);
  DriverInfo info;
  std::memcpy(&info, buffer, sizeof(info));
  EXPECT_EQ(info.version, 0);
  EXPECT_STREQ(info.name, "INTEL API");
  EXPECT_EQ(info.capabilityFlags, driver_caps::kIntel);
  EXPECT_EQ(buffer[100], 0xEE) << "nothing past the record";

  char name[64] = {};
  int length = 0;
  EXPECT_EQ(display_.GetDriverName(name, &length), 1);
  EXPECT_STREQ(name, "INTEL API");
  // The length of "INTEL API" without its terminator.
  EXPECT_EQ(length, 9);
}

TEST_F(DisplayTest, ColorProfileIndexFindsTheFirstNameContainingTheText) {
  // Without a color engine the index is 0, not -1.
  EXPECT_EQ(display_.GetColorProfileIndex("sRGB"), 0) << "no engine";
  display_.hasColorEngine = true;
  display_.engineProfileNames = {"Native", "Adobe RGB (1998)", "sRGB IEC61966", "sRGB D50"};
  struct Case {
    const char* text;
    int index;
  };
  // A case-sensitive substring search returning the first hit, so "sRGB" finds 2 before 3, while
  // "srgb" and "P3" give -1.
  for (const Case& c :
       {Case{"sRGB", 2}, Case{"1998", 1}, Case{"Native", 0}, Case{"P3", -1}, Case{"srgb", -1}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(display_.GetColorProfileIndex(c.text), c.index);
  }
}

TEST_F(DisplayTest, ColorProfileNamesAreCutToTheBufferSize) {
  display_.hasColorEngine = true;
  display_.engineProfileNames = {"sRGB", "Adobe RGB"};
  int count = 0;
  EXPECT_EQ(display_.GetColorProfileCount(&count), 1);
  EXPECT_EQ(count, 2);
  char a[16], b[16];
  std::memset(a, '#', sizeof(a));
  std::memset(b, '#', sizeof(b));
  char* buffers[] = {a, b};
  // A size of 5 leaves room for 4 characters and the terminator in each name.
  int size = 5;
  EXPECT_EQ(display_.GetColorProfileNames(buffers, &size), 1);
  EXPECT_STREQ(a, "sRGB");
  EXPECT_EQ(std::string(b, 6), std::string("Adob\0#", 6)) << "cut to 5 bytes with the terminator";

  display_.engineProfileNames = {"Adobe RGB"};
  display_.engineResult = 7;
  EXPECT_EQ(display_.GetColorProfileNames(buffers, &size), 7) << "no name fitted";
}

TEST_F(DisplayTest, DdcTransfersReachTheBackEnd) {
  display_.SetDriver(driver_);
  uint8_t request[] = {0x51, 0x82, 0x01, 0x10};
  int length = sizeof(request);
  // The request bytes reach the back-end unchanged as one payload.
  EXPECT_EQ(display_.SendCommand(request, &length), 1);
  ASSERT_EQ(driver_->sentPayloads.size(), 1u);
  EXPECT_EQ(driver_->sentPayloads[0], std::string("\x51\x82\x01\x10", 4));

  driver_->replies = {std::string("\x6E\x88\x02\x00\x10\x00\x00\x64\x00\x32\x00", 11)};
  uint8_t reply[4] = {};
  int replyLength = sizeof(reply);
  // Only the first 4 of the queued reply's 11 bytes are copied, and the reply is used up.
  EXPECT_EQ(display_.GetData(reply, &replyLength), 1);
  EXPECT_EQ(replyLength, 4) << "never more than the caller's buffer";
  EXPECT_EQ(reply[0], 0x6E);
  replyLength = sizeof(reply);
  EXPECT_EQ(display_.GetData(reply, &replyLength), 0) << "no reply left";
}

TEST_F(DisplayTest, BookkeepingRoundTrips) {
  ServicePortInfo in{};
  in.servicePort = 3;
  in.portNo = 0x20001;
  std::memcpy(in.pnpId, "ABC1234", 7);
  EXPECT_EQ(display_.SetServicePortInfo(&in), 1);
  ServicePortInfo out{};
  EXPECT_EQ(display_.GetServicePortInfo(&out), 1);
  // The record comes back byte for byte; a null record is refused.
  EXPECT_EQ(0, std::memcmp(&in, &out, sizeof(in)));
  EXPECT_EQ(display_.SetServicePortInfo(nullptr), 0);

  int tag = 0;
  display_.SetDisplayTag(17);
  EXPECT_EQ(display_.GetDisplayTag(&tag), 1);
  EXPECT_EQ(tag, 17);
  display_.SetColorMathReady(1);
  EXPECT_EQ(display_.IsColorMathInitialized(), 1);
  PortInfoHolder holder{nullptr};
  EXPECT_EQ(display_.SetPortInfo(&holder), 0) << "the base keeps no vendor record";
}

TEST_F(DisplayTest, DebugPrintTakesShortTextsOnly) {
  // A short text with its length is accepted; 256 characters and a null text are refused.
  EXPECT_EQ(display_.DebugPrint("hello\n", 6), 1);
  const std::string longText(256, 'x');
  EXPECT_EQ(display_.DebugPrint(longText.c_str(), 256), 0);
  EXPECT_EQ(display_.DebugPrint(nullptr, 3), 0);
}

}  // namespace
