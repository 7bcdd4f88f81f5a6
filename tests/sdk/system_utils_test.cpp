/*
 * Checks the EDID helpers on hand-built 128-byte base blocks. Covered are the serial-number
 * descriptor search and its copy into a sized buffer, the PnP id built from bytes 8 to 11, and the
 * service-panel match. Hex parsing and in-place case conversion are checked as well.
 */
#include "sdk/system_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/edid/pnp_id.h"

namespace {

// A base block with one display descriptor at `offset`.
std::vector<uint8_t> EdidWithDescriptor(int offset, uint8_t tag, const char* text,
                                        uint8_t byte0 = 0) {
  // The four descriptor slots start as detailed timings, and the one at offset is then
  // overwritten. Zero bytes 0 and 1 with the tag at byte 3 mark a display descriptor, and a
  // non-zero byte0 turns it back into a timing. At most 13 text bytes fit, starting at byte 5.
  std::vector<uint8_t> edid(kEdidBaseBlockSize, 0);
  // Other descriptors: detailed timings (non-zero pixel clock).
  for (int d : {54, 72, 90, 108}) edid[d] = 0x01;
  uint8_t* descriptor = edid.data() + offset;
  descriptor[0] = byte0;
  descriptor[1] = 0;
  descriptor[3] = tag;
  std::memcpy(descriptor + 5, text, std::strlen(text) > 13 ? 13 : std::strlen(text));
  return edid;
}

std::vector<uint8_t> EdidWithPnp(uint8_t b8, uint8_t b9, uint8_t b10, uint8_t b11) {
  std::vector<uint8_t> edid(kEdidBaseBlockSize, 0);
  edid[8] = b8;
  edid[9] = b9;
  edid[10] = b10;
  edid[11] = b11;
  return edid;
}

TEST(EdidSerialTest, FindsTheSerialDescriptorAndCutsItText) {
  const struct {
    const char* name;
    int offset;
    uint8_t tag;
    uint8_t byte0;
    const char* text;
    int size;
    int result;
    const char* serial;
  } cases[] = {
      {"line feed ends the text", 54, 0xFF, 0, "AB12\n       ", 20, 1, "AB12"},
      {"last descriptor", 108, 0xFF, 0, "XYZ\n", 20, 1, "XYZ"},
      {"thirteen characters whole", 72, 0xFF, 0, "1234567890ABC", 14, 1, "1234567890ABC"},
      {"small buffer stays terminated", 90, 0xFF, 0, "1234567890ABC", 5, 1, "1234"},
      {"name descriptor is no serial", 54, 0xFC, 0, "MONITOR\n", 20, 0, "untouched"},
      {"timing descriptor with tag 0xFF", 54, 0xFF, 0x3A, "AB12\n", 20, 0, "untouched"},
  };
  // Size 5 leaves room for four characters and the terminator, giving "1234". A failed search
  // leaves the buffer unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> edid = EdidWithDescriptor(c.offset, c.tag, c.text, c.byte0);
    char buffer[32];
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(c.result, GetEdidSerialString(edid.data(), buffer, c.size));
    EXPECT_STREQ(c.serial, buffer);
    // With no buffer, the call still reports whether a serial descriptor exists.
    EXPECT_EQ(c.result, GetEdidSerialString(edid.data(), nullptr, 0));
  }
  EXPECT_EQ(0, GetEdidSerialString(nullptr, nullptr, 0));
}

TEST(EdidSerialTest, ZeroSizedBufferIsLeftAlone) {
  const std::vector<uint8_t> edid = EdidWithDescriptor(54, 0xFF, "AB12\n");
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // A size of 0 reports the find but writes nothing.
  EXPECT_EQ(1, GetEdidSerialString(edid.data(), buffer, 0));
  EXPECT_EQ('x', buffer[0]);
}

// Bytes 8 and 9 form 0x4712, whose three 5-bit fields 17, 24 and 18 give Q, X and R, with 1
// meaning A. Bytes 11 then 10 give the product code 26F2. All-zero fields give '@', the character
// before A.
TEST(PnpIdTest, BuildsLettersAndProductCode) {
  const struct {
    std::vector<uint8_t> edid;
    const char* id;
  } cases[] = {
      {EdidWithPnp(0x47, 0x12, 0xF2, 0x26), "QXR26F2"},  // Q=17 X=24 R=18
      {EdidWithPnp(0x10, 0xAC, 0x40, 0xA0), "DELA040"},
      {EdidWithPnp(0x00, 0x00, 0x00, 0x00), "@@@0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    char id[kPnpIdSize];
    PnpIdFromEdid(c.edid.data(), id);
    EXPECT_STREQ(c.id, id);
  }
}

TEST(ServicePanelTest, OnlyTheFourServicePanelsMatch) {
  const struct {
    uint8_t product;
    bool supported;
  } cases[] = {{0xF1, false}, {0xF2, true}, {0xF3, true},
               {0xF4, true},  {0xF5, true}, {0xF6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    // Products 0x26F2 to 0x26F5 under QXR match, while 0x26F1 and 0x26F6 do not.
    EXPECT_EQ(c.supported,
              IsServiceSupportedPanel(EdidWithPnp(0x47, 0x12, c.product, 0x26).data()));
  }
  // A byte 9 of 0x13 turns the last letter into S, so the id no longer matches.
  EXPECT_FALSE(IsServiceSupportedPanel(EdidWithPnp(0x47, 0x13, 0xF2, 0x26).data()));  // QXS
  EXPECT_FALSE(IsServiceSupportedPanel(nullptr));
}

TEST(HexToIntTest, ReadsUpToEightDigits) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1A", 26},   {"ff", 255}, {"123456789", 0x12345678}, {"G1", 0},
      {"", 0},      {"0x10", 0}, {"FFFFFFFF", -1},          {"7fffffff", INT32_MAX},
      {"2:", 0x2A}, {"*", 0xA},  {"12 34", 0x12},           {"aBcD", 0xABCD},
  };
  // At most eight characters are read, so "123456789" drops its ninth digit, and eight F digits
  // wrap to -1 in 32 bits. Reading stops at a space or at the x of "0x". The ':' and '*' cases pin
  // how characters outside the hex digits are read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value, HexToInt(c.text));
  }
  EXPECT_EQ(0, HexToInt(nullptr));
}

TEST(StringCaseTest, ConvertsInPlace) {
  std::string text = "Radeon HD 7970 \xE9";
  // Byte 0xE9, above the ASCII range, stays as it is in both directions.
  StringToLower(text);
  EXPECT_EQ("radeon hd 7970 \xE9", text);
  StringToUpper(text);
  EXPECT_EQ("RADEON HD 7970 \xE9", text);
}

}  // namespace
