/*
 * Checks the display information answered from a cache slot: texts built from the slot's EDID, the
 * kept EDID revision that decides the preferred mode, result codes for unknown, empty and
 * bad-index queries, buffer sizes, and MCCS texts read from the monitor. Each test writes slot 0
 * through the shared fixture and asks through GetCachedDisplayInfo or the display object. Answers
 * the slot keeps, such as the manufacturer and answered MCCS texts, are served again without
 * rereading the EDID or sending requests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/cache/edid_revisions.h"
#include "sdk/display_info.h"
#include "sdk/display_info_codes.h"
#include "tests/edid/edid_fixture.h"
#include "tests/sdk/ddcci_test_fixture.h"

namespace {

using namespace display_info;
using ddcci_test::DdcciTest;
using ddcci_test::Reply;

class DisplayInfoTest : public DdcciTest {
 protected:
  // The query's result and, for 0, the text it wrote.
  std::pair<int32_t, std::string> Ask(uint32_t code, int size = 100) {
    // The buffer is larger than any size a test passes, so only the size given decides whether a
    // text fits.
    char buffer[200] = {};
    const int32_t result = GetCachedDisplayInfo(&display_, code, 0, buffer, &size);
    // Text is returned only on kOk, so a failing case compares just the code.
    return {result, result == kOk ? std::string(buffer) : std::string()};
  }
};

EdidBlock LgPanel() {
  EdidBlock edid = edid_fixture::Make("GSM");
  edid_fixture::SetSerialField(edid, 12345);
  edid[16] = 3;
  // Byte 17 counts years from 1990: 25 gives 2015 in the date text.
  edid[17] = 25;
  edid_fixture::SetVersion(edid, 1, 3);
  // 0x80 marks a digital input; bytes 21 and 22 give the size in centimetres, 53 x 30 shown as 530
  // x 300mm, and byte 23 the gamma, (120 + 100) / 100 = 2.20.
  edid[20] = 0x80;
  edid[21] = 53;
  edid[22] = 30;
  edid[23] = 120;
  edid_fixture::SetSrgbChromaticity(edid);
  edid_fixture::SetFullHdTiming(edid);
  edid_fixture::SetTextDescriptor(edid, 1, kEdidTagMonitorName, "LG FULL HD");
  return edid;
}

TEST_F(DisplayInfoTest, EdidTexts) {
  SetEdid(LgPanel());
  // The kept revision 4 outranks the version 1.3 in the block, so the version reads 1.4.
  SetEdidRevision(0, 4);
  const std::pair<uint32_t, const char*> cases[] = {
      {kMonitorName, "LG FULL HD"},
      {kSerialNumber, "0C345"},
      {kManufactureDate, "Month 03, 2015"},
      {kEdidVersion, "1.4"},
      {kVideoInput, "Digital "},
      {kPreferredMode, "1920x 1080 @60 Hz"},
      {kScreenSize, "530 x 300mm(~24\") "},
      {kGamma, "2.20"},
      {kRedChromaticity, "Rx 0.640 - Ry 0.330"},
      {kGreenChromaticity, "Gx 0.300 - Gy 0.600"},
      {kBlueChromaticity, "Bx 0.150 - By 0.060"},
      {kWhitePoint, "Wx 0.312 - Wy 0.329"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ask(c.first), std::make_pair(kOk, std::string(c.second))) << c.first;
  // The kept revision goes back to 0 because the fixture does not reset it.
  SetEdidRevision(0, 0);
}

// The slot holds the copy the enumeration made, whose revision 4 it wrote as 3; the revision it
// kept decides, and without one the copy's own byte 19 does.
TEST_F(DisplayInfoTest, PreferredModeUnderEdid14IgnoresByte24) {
  struct Case {
    uint8_t kept;
    uint8_t byte19;
    const char* text;
  };
  const Case cases[] = {
      {4, 3, "1920x 1080 @60 Hz"},
      {3, 3, "0x 0 @ 0 Hz"},
      {0, 4, "1920x 1080 @60 Hz"},
      {0, 3, "0x 0 @ 0 Hz"},
  };
  for (const Case& c : cases) {
    EdidBlock edid = LgPanel();
    edid[19] = c.byte19;
    // With the preferred flag cleared, only revision 4 still yields the first detailed timing;
    // otherwise the mode reads 0x 0 @ 0 Hz.
    edid[24] &= ~0x02;  // not marked preferred
    SetEdid(edid);
    SetEdidRevision(0, c.kept);
    EXPECT_EQ(Ask(kPreferredMode), std::make_pair(kOk, std::string(c.text)))
        << int(c.kept) << "/" << int(c.byte19);
  }
  SetEdidRevision(0, 0);
}

TEST_F(DisplayInfoTest, LgSerialDescriptorWinsOverTheBinaryField) {
  EdidBlock edid = LgPanel();
  edid_fixture::SetTextDescriptor(edid, 2, kEdidTagSerial, "906NTCZA2979");
  SetEdid(edid);
  EXPECT_EQ(Ask(kSerialNumber), std::make_pair(kOk, std::string("906NTCZA2979")));
}

TEST_F(DisplayInfoTest, ResultCodes) {
  SetEdid(edid_fixture::Make("SAM"));
  const std::pair<uint32_t, int32_t> cases[] = {
      {106, kUnknownCode},
      {130, kUnknownCode},
      {99, kUnknownCode},
      {132, kUnknownCode},
      {kMonitorName, kUnknownCode},  // no name descriptor
      {kDdcCiBlock, kNoValue},
      {kReservedByte, kNoValue},
      {kEnumerated, kNoValue},
      {kPresentNotEnumerated, kNoValue},
      {kAdapterDescription, kNoValue},
      {kMonitorDescription, kNoValue},
      {kRawEdid, kNoValue},
  };
  for (const auto& c : cases) EXPECT_EQ(Ask(c.first).first, c.second) << c.first;
  // Slot 9 gives kBadIndex, and the display object answers 0 even with a null buffer and size.
  display_.SetCacheIndex(9);
  EXPECT_EQ(Ask(kPnpId).first, kBadIndex);
  EXPECT_EQ(display_.GetDisplayInfo(kPnpId, nullptr, nullptr), 0);
}

TEST_F(DisplayInfoTest, BufferOneByteTooSmall) {
  SetEdid(LgPanel());
  EXPECT_EQ(Ask(kVideoInput, 8).first, kBufferTooSmall);  // "Digital " and its terminator need 9
  EXPECT_EQ(Ask(kVideoInput, 9), std::make_pair(kOk, std::string("Digital ")));
  char buffer[8] = {};
  int size = 7;
  // A failed query leaves size as passed; a successful one sets it to the text length without the
  // terminator, 7 for GSM0000.
  EXPECT_EQ(GetCachedDisplayInfo(&display_, kPnpId, 0, buffer, &size), kBufferTooSmall);
  EXPECT_EQ(size, 7);
  size = 8;
  EXPECT_EQ(GetCachedDisplayInfo(&display_, kPnpId, 0, buffer, &size), kOk);
  EXPECT_STREQ(buffer, "GSM0000");
  EXPECT_EQ(size, 7);
}

TEST_F(DisplayInfoTest, ManufacturerIsKeptInTheSlot) {
  SetEdid(LgPanel());
  char buffer[64] = {};
  int size = sizeof buffer;
  EXPECT_EQ(GetCachedDisplayInfo(&display_, kManufacturer, 0, buffer, &size), kOk);
  EXPECT_STREQ(buffer, "LG Electronics");
  EXPECT_EQ(size, 14);
  // The manufacturer was stored in the slot by the first query, so an EDID of another maker still
  // gives the kept name.
  SetEdid(edid_fixture::Make("ACR"));
  EXPECT_EQ(Ask(kManufacturer), std::make_pair(kOk, std::string("LG Electronics")));
  // The kept 14-character name needs 15 bytes.
  EXPECT_EQ(Ask(kManufacturer, 14).first, kBufferTooSmall);
}

TEST_F(DisplayInfoTest, AllZeroEdid) {
  // An all-zero EDID still yields texts: the defaults each field falls back to.
  SetEdid(EdidBlock{});
  EXPECT_EQ(Ask(kManufacturer), std::make_pair(kOk, std::string("Legacy Display")));
  EXPECT_EQ(Ask(kPnpId), std::make_pair(kOk, std::string("@@@0000")));
  EXPECT_EQ(Ask(kSerialNumber), std::make_pair(kOk, std::string("00000000")));
  EXPECT_EQ(Ask(kPreferredMode), std::make_pair(kOk, std::string("0x 0 @ 0 Hz")));
  EXPECT_EQ(Ask(kVideoInput), std::make_pair(kOk, std::string("Analog 0.700,0.300")));
}

TEST_F(DisplayInfoTest, SerialFromADescriptorIsCopiedWithinTheBuffer) {
  EdidBlock edid = edid_fixture::Make("SAM");
  edid_fixture::SetTextDescriptor(edid, 0, kEdidTagSerial, "H4ZB601234");
  SetEdid(edid);
  char buffer[6] = {};
  int size = sizeof buffer;
  // A descriptor serial is cut to fit: five characters and the terminator fill the 6-byte buffer,
  // yet the result is kBufferTooSmall.
  EXPECT_EQ(GetCachedDisplayInfo(&display_, kSerialNumber, 0, buffer, &size), kBufferTooSmall);
  EXPECT_STREQ(buffer, "H4ZB6");
}

// An answer is kept in the slot; a monitor that gave none (GetVCP 0) is asked again next time.
TEST_F(DisplayInfoTest, MccsTextsAreKeptOnceTheMonitorAnswered) {
  MarkSlot(true);
  // Replies are handed out in order; 2.3 is the current value's high byte 0x02 and the maximum's
  // low byte 0x03.
  driver_.replies.push_back(Reply(0xDF, 0x0003, 0x0201));
  driver_.replies.push_back(Reply(0xC8, 0x0012, 0x3405));
  EXPECT_EQ(Ask(kMccsVersion), std::make_pair(kOk, std::string("2.3")));
  EXPECT_EQ(Ask(kController), std::make_pair(kOk, std::string("Mstar 1234")));
  // No reply is queued for the firmware code, so the query still succeeds with (n/a) and nothing
  // is stored.
  EXPECT_EQ(Ask(kFirmware), std::make_pair(kOk, std::string("(n/a)")));  // no answer
  size_t sent = driver_.sentPayloads.size();
  EXPECT_EQ(Ask(kMccsVersion), std::make_pair(kOk, std::string("2.3")));
  EXPECT_EQ(Ask(kController), std::make_pair(kOk, std::string("Mstar 1234")));
  EXPECT_EQ(driver_.sentPayloads.size(), sent) << "answers come from the slot";
  EXPECT_EQ(Ask(kFirmware), std::make_pair(kOk, std::string("(n/a)")));
  // An unanswered query costs four sends each time it is asked.
  EXPECT_EQ(driver_.sentPayloads.size(), sent + 4) << "the silent monitor is asked again";
  driver_.replies.push_back(Reply(0xC9, 0, 0x0102));
  EXPECT_EQ(Ask(kFirmware), std::make_pair(kOk, std::string("1. 2")));
  sent = driver_.sentPayloads.size();
  EXPECT_EQ(Ask(kFirmware), std::make_pair(kOk, std::string("1. 2")));
  EXPECT_EQ(driver_.sentPayloads.size(), sent);
  // "Mstar 1234" is 10 characters and needs 11 bytes.
  EXPECT_EQ(Ask(kController, 10).first, kBufferTooSmall);
}

TEST_F(DisplayInfoTest, DisplayObjectAnswersOneOrZero) {
  SetEdid(LgPanel());
  char buffer[16] = {};
  int size = sizeof buffer;
  // The display object turns kOk into 1 and a failing code, here the unknown 106, into 0.
  EXPECT_EQ(display_.GetDisplayInfo(kPnpId, buffer, &size), 1);
  EXPECT_STREQ(buffer, "GSM0000");
  EXPECT_EQ(display_.GetDisplayInfo(106, buffer, &size), 0);
}

}  // namespace
