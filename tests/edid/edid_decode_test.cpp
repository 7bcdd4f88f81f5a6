/*
 * Checks the EDID base-block decoders. These cover the PnP maker letters and id, maker codes and
 * names from the manufacturer table, and base-34 digits. They also cover the text forms of
 * manufacture date, version, video input, preferred mode, screen size, gamma, chromaticity and
 * monitor name. Each test starts from a zeroed block or the fixture's builders and sets only the
 * bytes the decoder reads. The comparisons are on exact text, so field widths and trailing spaces
 * are part of every expectation.
 */
#include "sdk/edid/edid_decode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/edid/edid_base34.h"
#include "sdk/edid/manufacturer_table.h"
#include "tests/edid/edid_fixture.h"

namespace {

using edid_fixture::Make;

TEST(EdidPnP, IdTakesLettersThenByteElevenBeforeByteTen) {
  EdidBlock edid{};
  // Bytes 8-9 form 0x0472, three five-bit letters 1, 3 and 18 with 'A' as 1, giving ACR; the id
  // then appends byte 11 (0x04) before byte 10 (0x28) in hex.
  edid[8] = 0x04;
  edid[9] = 0x72;
  edid[10] = 0x28;
  edid[11] = 0x04;
  EXPECT_EQ(EdidPnPLetters(edid), "ACR");
  EXPECT_EQ(EdidPnPId(edid), "ACR0428");
  EXPECT_EQ(EdidManufacturerName(edid), "Acer");
}

TEST(EdidPnP, AllZeroBlockIsTheUnknownMaker) {
  const EdidBlock edid{};
  // Zero letter fields print as '@', one below 'A'; the code then falls back to UNK, with a name
  // different from the one for codes missing from the table.
  EXPECT_EQ(EdidPnPLetters(edid), "@@@");
  EXPECT_EQ(EdidPnPId(edid), "@@@0000");
  EXPECT_EQ(EdidManufacturerCode(edid), "UNK");
  EXPECT_EQ(EdidManufacturerName(edid), "Legacy Display");
}

TEST(EdidPnP, ManufacturerNames) {
  struct Case {
    const char* letters;
    const char* name;
  };
  // Codes absent from the table, such as ZZZ, get the generic device name; MS_ shows that '_' (31)
  // fits a five-bit letter field.
  const Case cases[] = {
      {"GSM", "LG Electronics"},
      {"QXR", "Quarnel"},
      {"BNQ", "BenQ"},
      {"MS_", "Compaq"},
      {"HIQ", "Hyundai ImageQuest"},
      {"ZCM", "Zenith"},
      {"ZZZ", "Legacy Device"},
      {"ABC", "Legacy Device"},
      {"DEX", "Legacy Device"},
      {"DEL", "Dell"},
      {"HWP", "Hewlett Packard"},
      {"ACI", "Ancor"},
      {"DON", "DENON"},
      {"ELO", "Elo TouchSystems"},
      {"MTX", "Matrox"},
      {"OVR", "Oculus VR"},
      {"SKW", "Skyworth"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EdidManufacturerName(Make(c.letters)), c.name) << c.letters;
  }
  // A first letter of 0 makes the code UNK whatever the other two letters are.
  EdidBlock edid = Make("AAA");
  // Masking byte 8 down to its low two bits clears the first letter's five bits and keeps the top
  // bits of the second letter.
  edid[8] &= 0x03;
  EXPECT_EQ(EdidManufacturerCode(edid), "UNK");
}

TEST(ManufacturerTable, RowsAreTerminatedAndEndWithAnEmptyRow) {
  // The bound i + 1 skips the last row, the empty terminator checked after the loop; strnlen caps
  // the scan so an unterminated name fails the check instead of reading past its array.
  for (size_t i = 0; i + 1 < kManufacturerRowCount; ++i) {
    const ManufacturerRow& row = kManufacturerTable[i];
    EXPECT_EQ(std::strlen(row.code), 3u) << i;
    EXPECT_LT(strnlen(row.name, sizeof row.name), sizeof row.name) << i;
    EXPECT_GT(std::strlen(row.name), 0u) << i;
  }
  EXPECT_EQ(kManufacturerTable[kManufacturerRowCount - 1].code[0], '\0');
  EXPECT_EQ(kManufacturerTable[kManufacturerRowCount - 1].name[0], '\0');
  EXPECT_STREQ(kManufacturerTable[0].code, "ACR");
  EXPECT_STREQ(kManufacturerTable[kManufacturerRowCount - 2].name, "Legacy Display");
}

TEST(ManufacturerTable, LookupIsExactAndCaseSensitive) {
  EXPECT_STREQ(FindManufacturerName("EIZ"), "Eizo");
  EXPECT_STREQ(FindManufacturerName("WKT"), "Veldora");
  // Lookup neither folds case nor accepts a prefix, and an empty or null code yields null.
  EXPECT_EQ(FindManufacturerName("eiz"), nullptr);
  EXPECT_EQ(FindManufacturerName("EI"), nullptr);
  EXPECT_EQ(FindManufacturerName(""), nullptr);
  EXPECT_EQ(FindManufacturerName(nullptr), nullptr);
}

TEST(Base34, Digits) {
  const std::pair<int, const char*> cases[] = {
      {0, "0"},  {9, "9"},  {10, "A"}, {17, "H"}, {18, "J"},   {22, "N"},
      {23, "P"}, {33, "Z"}, {34, "0"}, {-1, "0"}, {1000, "0"},
  };
  for (const auto& c : cases) {
    char out[kBase34DigitSize] = {'x', 'x', 'x', 'x'};
    Base34Digit(out, c.first);
    EXPECT_STREQ(out, c.second) << c.first;
  }
}

TEST(EdidTexts, ManufactureDateIsMonthOnlyForLg) {
  EdidBlock lg = Make("GSM"), other = Make("SAM");
  // Byte 16 is the week, or the month for GSM, and byte 17 the year past 1990, so 25 gives 2015.
  lg[16] = other[16] = 3;
  lg[17] = other[17] = 25;
  EXPECT_EQ(EdidManufactureDate(lg), "Month 03, 2015");
  EXPECT_EQ(EdidManufactureDate(other), "Week 03, 2015");
  // Neither byte is clamped: week 255 of 1990 + 255 = 2245.
  other[16] = 255;
  other[17] = 255;
  EXPECT_EQ(EdidManufactureDate(other), "Week 255, 2245");
}

TEST(EdidTexts, VersionTakesTheKeptRevision) {
  EdidBlock edid{};
  edid[18] = 1;
  edid[19] = 3;  // the slot's copy; the version reads the kept revision instead
  // Only byte 18 and the passed revision count, and a passed 0 still prints, whereas EdidRevision
  // falls back to byte 19 on 0.
  EXPECT_EQ(EdidVersionText(edid, 4), "1.4");
  EXPECT_EQ(EdidVersionText(edid, 0), "1.0");
}

TEST(EdidTexts, VideoInput) {
  const std::pair<uint8_t, const char*> cases[] = {
      {0x80, "Digital "},           {0xE0, "Digital "},           {0x00, "Analog 0.700,0.300"},
      {0x20, "Analog 0.714,0.286"}, {0x40, "Analog 1.000,0.400"}, {0x7F, "Analog 0.700,0.000"},
  };
  for (const auto& c : cases) {
    EdidBlock edid{};
    // Bit 7 selects digital, printed with a trailing space whatever the other bits are; otherwise
    // bits 6-5 pick the signal levels, with 11 (0x7F) giving 0.700,0.000.
    edid[20] = c.first;
    EXPECT_EQ(EdidVideoInput(edid), c.second) << int(c.first);
  }
}

// A 1920x1080 panel of EDID 1.`revision`; byte 24 marks the first timing preferred or not.
EdidBlock FullHdPanel(uint8_t revision, bool markedPreferred) {
  EdidBlock edid = Make("DEL");
  edid_fixture::SetVersion(edid, 1, revision);
  edid_fixture::SetFullHdTiming(edid);
  // SetFullHdTiming sets bit 1 of byte 24; clearing it keeps the timing bytes but drops the
  // preferred mark.
  if (!markedPreferred) edid[24] &= ~0x02;
  // The name goes in slot 3 so that slot 0 keeps the timing.
  edid_fixture::SetTextDescriptor(edid, 3, kEdidTagMonitorName, "DELL P2419H");
  return edid;
}

TEST(EdidTexts, RevisionIsTheKeptOneElseByteNineteen) {
  EdidBlock edid = FullHdPanel(3, true);
  // A nonzero kept revision overrides byte 19, and 0 means none was kept.
  EXPECT_EQ(EdidRevision(edid, 4), 4) << "the enumeration kept 4 and wrote 3 into the copy";
  EXPECT_EQ(EdidRevision(edid, 0), 3) << "none kept";
  edid[19] = 4;
  EXPECT_EQ(EdidRevision(edid, 0), 4);
}

TEST(EdidTexts, PreferredMode) {
  const char* const kFullHd = "1920x 1080 @60 Hz";
  const char* const kNone = "0x 0 @ 0 Hz";
  struct Case {
    const char* what;
    uint8_t revision;
    bool markedPreferred;
    int textDescriptorFirst;  // tag of a text descriptor written over the first timing; 0 none
    const char* text;
  };
  // Revision 1.3 needs the byte 24 mark, while 1.4 treats the first descriptor as preferred
  // regardless; a text descriptor written into slot 0 replaces the timing bytes, so neither
  // revision finds a mode.
  const Case cases[] = {
      {"1.3, marked preferred", 3, true, 0, kFullHd},
      {"1.3, not marked", 3, false, 0, kNone},
      {"1.4, marked", 4, true, 0, kFullHd},
      {"1.4: the first timing is preferred whatever byte 24 says", 4, false, 0, kFullHd},
      {"1.3, a name descriptor first", 3, true, kEdidTagMonitorName, kNone},
      {"1.4, a serial descriptor first", 4, false, kEdidTagSerial, kNone},
  };
  for (const Case& c : cases) {
    EdidBlock edid = FullHdPanel(c.revision, c.markedPreferred);
    if (c.textDescriptorFirst != 0) {
      edid_fixture::SetTextDescriptor(edid, 0, static_cast<uint8_t>(c.textDescriptorFirst),
                                      "CN0ABC123XYZ");
    }
    EXPECT_EQ(EdidPreferredMode(edid, c.revision), c.text) << c.what;
  }

  // A pixel clock of 0 is no timing, whatever the other bytes hold.
  EdidBlock noClock = FullHdPanel(3, true);
  // Bytes 54-55 hold the pixel clock.
  noClock[54] = noClock[55] = 0;
  EXPECT_EQ(EdidPreferredMode(noClock, 3), kNone);

  // A clock with no active or blanking lines would divide by zero.
  EdidBlock emptyTiming{};
  // Only the preferred mark and one clock byte are set, so the clock is nonzero while every size
  // and blanking field stays 0.
  emptyTiming[24] = 0x02;
  emptyTiming[54] = 0xFF;
  EXPECT_EQ(EdidPreferredMode(emptyTiming, 3), kNone);
}

TEST(EdidTexts, ScreenSizeReportsTheRoundedDiagonalInInches) {
  struct Case {
    uint8_t widthCm, heightCm;
    const char* text;
  };
  // Bytes 21-22 are centimetres, printed as millimetres. The diagonal is sqrt(w*w + h*h) / 2.54,
  // rounded to nearest. For 53 and 30 that is sqrt(3709) = 60.90 cm = 23.98 inches, shown as 24.
  // Zero prints as 000 and ~0.
  const Case cases[] = {
      {53, 30, "530 x 300mm(~24\") "},    // 23.98 inches
      {34, 20, "340 x 200mm(~16\") "},    // 15.53: rounded up, not cut
      {160, 90, "1600 x 900mm(~72\") "},  // 72.27
      {164, 92, "1640 x 920mm(~74\") "},  // 74.03
      {255, 255, "2550 x 2550mm(~142\") "}, {0, 0, "000 x 000mm(~0\") "},
  };
  for (const Case& c : cases) {
    EdidBlock edid{};
    edid[21] = c.widthCm;
    edid[22] = c.heightCm;
    EXPECT_EQ(EdidScreenSize(edid), c.text) << int(c.widthCm) << " x " << int(c.heightCm);
  }
}

TEST(EdidTexts, Gamma) {
  EdidBlock edid{};
  edid[23] = 120;
  // Byte 23 holds gamma x 100 - 100, so 120 gives 2.20 and the maximum 255 gives 3.55.
  EXPECT_EQ(EdidGamma(edid), "2.20");
  edid[23] = 255;
  EXPECT_EQ(EdidGamma(edid), "3.55");
}

TEST(EdidTexts, Chromaticity) {
  EdidBlock edid{};
  edid_fixture::SetSrgbChromaticity(edid);
  EXPECT_EQ(EdidChromaticityText(edid, EdidColour::kRed), "Rx 0.640 - Ry 0.330");
  EXPECT_EQ(EdidChromaticityText(edid, EdidColour::kGreen), "Gx 0.300 - Gy 0.600");
  EXPECT_EQ(EdidChromaticityText(edid, EdidColour::kBlue), "Bx 0.150 - By 0.060");
  EXPECT_EQ(EdidChromaticityText(edid, EdidColour::kWhite), "Wx 0.312 - Wy 0.329");
  double x = 0, y = 0;
  EdidChromaticity(edid, EdidColour::kRed, &x, &y);
  // Coordinates are 10-bit fractions of 1024: 655/1024 = 0.6396, which prints as 0.640.
  EXPECT_DOUBLE_EQ(x, 655 / 1024.0);
  EXPECT_DOUBLE_EQ(y, 338 / 1024.0);
}

TEST(EdidTexts, MonitorNameIsTheFirstNameDescriptor) {
  EdidBlock edid = Make("DEL");
  std::string name = "unchanged";
  // With no name descriptor, the call returns false and leaves the output string as it was.
  EXPECT_FALSE(EdidMonitorName(edid, &name));
  EXPECT_EQ(name, "unchanged");

  edid_fixture::SetTextDescriptor(edid, 1, kEdidTagMonitorName, "U2410");
  edid_fixture::SetTextDescriptor(edid, 2, kEdidTagMonitorName, "SECOND");
  ASSERT_TRUE(EdidMonitorName(edid, &name));
  EXPECT_EQ(name, "U2410");

  edid_fixture::SetTextDescriptor(edid, 1, kEdidTagMonitorName, "ABCDEFGHIJKLMNOP");
  ASSERT_TRUE(EdidMonitorName(edid, &name));
  // Descriptor text holds at most 13 characters, so the 16-letter name comes back cut.
  EXPECT_EQ(name, "ABCDEFGHIJKLM");

  // A descriptor whose byte 4 is not zero is no text descriptor.
  edid[kEdidDescriptorOffsets[1] + 4] = 1;
  // Once slot 1 no longer counts as a text descriptor, the search goes on to the name in slot 2.
  ASSERT_TRUE(EdidMonitorName(edid, &name));
  EXPECT_EQ(name, "SECOND");
}

TEST(EdidTexts, CodeComparisonIgnoresCase) {
  // Case is folded, but the lengths must match exactly.
  EXPECT_TRUE(EdidCodeIs("gsm", "GSM"));
  EXPECT_FALSE(EdidCodeIs("GS", "GSM"));
  EXPECT_FALSE(EdidCodeIs("GSMX", "GSM"));
}

}  // namespace
