/*
 * Checks how the EDID serial number is chosen and formatted. For most makers a text descriptor
 * tagged as a serial wins; otherwise a rule keyed on the maker code turns bytes 12-15 into text.
 * The result's fromDescriptor records which source was used. Every case is built with the
 * fixture's Make, SetSerialField and SetTextDescriptor.
 */
#include "sdk/edid/edid_serial.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/edid/edid_fixture.h"

namespace {

using edid_fixture::Make;
using edid_fixture::SetSerialField;
using edid_fixture::SetTextDescriptor;

struct BinaryCase {
  const char* what;
  const char* letters;
  uint32_t field;  // bytes 12-15, least significant first
  const char* text;
};

// Serial numbers from the binary field alone (no serial descriptor).
const BinaryCase kBinaryCases[] = {
    {"LG: thousands in two base-34 digits", "GSM", 12345, "0C345"},
    {"LG: below a thousand has no letters", "GSM", 999, "999"},
    {"LG: rest padded to three digits", "GSM", 34005, "10005"},
    {"LG: a first digit of 34 or more is left out", "GSM", 34u * 34u * 1000u, "0000"},
    {"LG: the field reads as a signed number", "GSM", 0xFFFFFFFFu, "-01"},
    {"LG: zero", "GSM", 0, "000"},
    {"ImageQuest: the field in hex without padding", "HIQ", 0x00003039, "12345"},
    {"ImageQuest: bytes below 0x10 give one digit", "HIQ", 0x00000105, "21"},
    {"ImageQuest: eight digits may be negative", "HIQ", 0x80101010, "-2146430960"},
    {"BenQ: both halves in decimal", "BNQ", 0x002A0007, "00420007"},
    {"BenQ: halves above 9999", "BNQ", 0xFFFFFFFF, "6553565535"},
    {"others: bytes 12 to 15 in hex", "SAM", 0x04030201, "01020304"},
    {"all zero", "@@@", 0, "00000000"},
};

// GSM splits the value into thousands and remainder. For 12345 that is 12, written as the two
// base-34 digits 0C, then 345, and 34005 gives 10 then 005. All ones reads as -1, which has no
// thousands and pads to -01.
TEST(EdidSerial, BinaryField) {
  for (const BinaryCase& c : kBinaryCases) {
    EdidBlock edid = Make(c.letters);
    SetSerialField(edid, c.field);
    // For HIQ the bytes, high first, are written as unpadded hex and read back as a signed hex
    // number. For example, 0x105 gives 0, 0, 1, 5, that is 0x15 = 21, and 0x80101010 comes out
    // negative.
    const EdidSerial serial = EdidSerialNumber(edid);
    // BNQ prints both 16-bit halves in four-digit decimal, so 0x002A0007 gives 0042 and 0007.
    // Other makers print bytes 12-15 in stored order as two-digit hex.
    EXPECT_EQ(serial.text, c.text) << c.what;
    EXPECT_FALSE(serial.fromDescriptor) << c.what;
  }
}

TEST(EdidSerial, ImageQuestIgnoresDescriptors) {
  // HIQ keeps its field rule even when a serial descriptor is present.
  EdidBlock edid = Make("HIQ");
  SetSerialField(edid, 0x00003039);
  SetTextDescriptor(edid, 0, kEdidTagSerial, "DESCRIPTOR");
  const EdidSerial serial = EdidSerialNumber(edid);
  EXPECT_EQ(serial.text, "12345");
  EXPECT_FALSE(serial.fromDescriptor);
}

struct DescriptorCase {
  const char* what;
  const char* letters;
  const char* descriptors[4];  // null: no serial descriptor in that slot
  const char* text;
};

const DescriptorCase kDescriptorCases[] = {
    {"cut at the line feed", "SAM", {"H4ZB601234", nullptr, nullptr, nullptr}, "H4ZB601234"},
    {"thirteen characters without line feed",
     "SAM",
     {"ABCDEFGHIJKLMNOP", nullptr, nullptr, nullptr},
     "ABCDEFGHIJKLM"},
    {"a later descriptor replaces an earlier one",
     "SAM",
     {"FIRST", nullptr, "SECOND", nullptr},
     "SECOND"},
    {"BenQ with a descriptor uses it", "BNQ", {nullptr, nullptr, nullptr, "ET1234"}, "ET1234"},
    {"LG with a descriptor uses it",
     "GSM",
     {nullptr, nullptr, "906NTCZA2979", nullptr},
     "906NTCZA2979"},
};

TEST(EdidSerial, Descriptors) {
  for (const DescriptorCase& c : kDescriptorCases) {
    EdidBlock edid = Make(c.letters);
    // Each case sets the field as well, so the descriptor text has to win over it.
    SetSerialField(edid, 0x11223344);
    for (int slot = 0; slot < 4; ++slot) {
      if (c.descriptors[slot] != nullptr)
        SetTextDescriptor(edid, slot, kEdidTagSerial, c.descriptors[slot]);
    }
    const EdidSerial serial = EdidSerialNumber(edid);
    EXPECT_EQ(serial.text, c.text) << c.what;
    EXPECT_TRUE(serial.fromDescriptor) << c.what;
  }
}

TEST(EdidSerial, EmptyOrNonTextDescriptorFallsBackToTheMakersFieldRule) {
  // For SAM, 12345 is stored as bytes 39 30 00 00 and printed in that order.
  const std::pair<const char*, const char*> cases[] = {{"SAM", "39300000"}, {"GSM", "0C345"}};
  for (const auto& c : cases) {
    EdidBlock edid = Make(c.first);
    SetSerialField(edid, 12345);
    SetTextDescriptor(edid, 0, kEdidTagSerial, "");  // a line feed only
    // A serial descriptor holding only its line feed counts as absent.
    EXPECT_EQ(EdidSerialNumber(edid).text, c.second) << c.first;

    SetTextDescriptor(edid, 0, kEdidTagSerial, "REAL");
    edid[kEdidDescriptorOffsets[0] + 1] = 0x10;  // a timing, not a descriptor
    EXPECT_EQ(EdidSerialNumber(edid).text, c.second) << c.first;
  }
}

TEST(EdidSerial, AcerRebuildsTheDescriptorText) {
  EdidBlock edid = Make("ACR");
  // For ACR the text is rebuilt from pieces: a two-letter prefix, descriptor characters 0-3, the
  // field in unpadded upper-case hex, then characters 8-11. Here 1230ABCDWXYZ with 0x1E240 gives
  // ET + 1230 + 1E240 + WXYZ.
  SetSerialField(edid, 0x0001E240);
  SetTextDescriptor(edid, 0, kEdidTagSerial, "1230ABCDWXYZ");
  EXPECT_EQ(EdidSerialNumber(edid).text, "ET12301E240WXYZ");

  SetTextDescriptor(edid, 0, kEdidTagSerial, "LXAB12345678Q");
  SetSerialField(edid, 0xDEADBEEF);
  // This text gets the prefix MM, and its thirteenth character Q falls outside the pieces taken.
  EXPECT_EQ(EdidSerialNumber(edid).text, "MMLXABDEADBEEF5678");
}

TEST(EdidSerial, AcerTakesPiecesOfShortAndLongTexts) {
  EdidBlock edid = Make("ACR");
  SetSerialField(edid, 0xFFFFFFFF);
  const std::string text = AcerSerialText("ABC0DEFGHIJKLMNOPQRSTUVWXYZ", edid);
  // Characters past index 11 are dropped, and an empty text still yields a prefix and the hex
  // field.
  EXPECT_EQ(text, "ETABC0FFFFFFFFHIJK");
  EXPECT_EQ(AcerSerialText("", edid), "MMFFFFFFFF");
}

}  // namespace
