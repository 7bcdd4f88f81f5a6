/*
 * Checks BuildEdid by decoding its bytes with helpers written from the EDID layout: the header,
 * the packed PnP id and product code, the serial number, the name and serial-text descriptors, the
 * extension count and each block's checksum, the ten-bit chromaticities and the two fault
 * switches. CheckEdidFields must refuse fields it cannot encode with an error that begins with the
 * field's name.
 */
#include "sim/lab/edid_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Decoding written here from the EDID layout, independent of the builder.
std::string PnpIdOf(const std::vector<uint8_t>& e) {
  // Bytes 8 and 9 hold three five-bit letters big-endian, 1 standing for 'A', hence the 0x40
  // offset; the product code in bytes 10 and 11 is little-endian and printed high byte first, so
  // "EIZ" with 0x2347 decodes to "EIZ2347".
  const uint16_t w = static_cast<uint16_t>((e[8] << 8) | e[9]);
  char text[16];
  std::snprintf(text, sizeof text, "%c%c%c%02X%02X", 0x40 + ((w >> 10) & 0x1F),
                0x40 + ((w >> 5) & 0x1F), 0x40 + (w & 0x1F), e[11], e[10]);
  return text;
}

std::string DescriptorText(const std::vector<uint8_t>& e, uint8_t tag) {
  // The four 18-byte descriptors start at 54, 72, 90 and 108; a display descriptor has zero bytes
  // 0, 1 and 4 and its tag at byte 3, and its 13 text bytes from offset 5 end at a newline when
  // shorter.
  for (size_t at : {54, 72, 90, 108}) {
    if (e[at] == 0 && e[at + 1] == 0 && e[at + 4] == 0 && e[at + 3] == tag) {
      std::string text(e.begin() + static_cast<std::ptrdiff_t>(at + 5),
                       e.begin() + static_cast<std::ptrdiff_t>(at + 18));
      return text.substr(0, text.find('\n'));
    }
  }
  return "(none)";
}

bool BlockSumsToZero(const std::vector<uint8_t>& e, size_t block) {
  uint32_t sum = 0;
  // A block is valid when its 128 bytes sum to zero modulo 256, so only the low byte of the sum is
  // tested.
  for (size_t i = 0; i < 128; ++i) sum += e[block * 128 + i];
  return (sum & 0xFF) == 0;
}

TEST(EdidBuilder, FieldsDecodeBack) {
  struct Case {
    const char* pnp;
    uint16_t product;
    uint32_t serial;
    const char* name;
    const char* serialText;
    uint8_t extensions;
    const char* pnpId;
  };
  // The cases cover empty texts, which must leave no descriptor, texts of 13 characters, the
  // descriptor's full width, extreme product codes and serials, and zero to three extension
  // blocks.
  const Case cases[] = {
      {"EIZ", 0x2347, 0x01020304, "EV2456", "25571084", 0, "EIZ2347"},
      {"QXR", 0x0101, 7, "", "", 1, "QXR0101"},
      {"ZZZ", 0xFFFF, 0xFFFFFFFF, "ABCDEFGHIJKLM", "1234567890123", 3, "ZZZFFFF"},
      {"AAA", 0, 0, "A", "", 0, "AAA0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pnp);
    EdidFields f;
    f.pnpId = c.pnp;
    f.productCode = c.product;
    f.serialNumber = c.serial;
    f.name = c.name;
    f.serialText = c.serialText;
    f.extensionBlocks = c.extensions;
    std::string error;
    ASSERT_TRUE(CheckEdidFields(f, &error)) << error;
    const std::vector<uint8_t> e = BuildEdid(f);
    // One base block plus one per extension.
    ASSERT_EQ(128u * (1 + c.extensions), e.size());
    EXPECT_EQ((std::vector<uint8_t>{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}),
              std::vector<uint8_t>(e.begin(), e.begin() + 8));
    EXPECT_EQ(c.pnpId, PnpIdOf(e));
    EXPECT_EQ(c.serial, uint32_t(e[12]) | uint32_t(e[13]) << 8 | uint32_t(e[14]) << 16 |
                            uint32_t(e[15]) << 24);
    EXPECT_EQ(*c.name ? c.name : "(none)", DescriptorText(e, 0xFC));
    EXPECT_EQ(*c.serialText ? c.serialText : "(none)", DescriptorText(e, 0xFF));
    EXPECT_EQ(c.extensions, e[126]);
    // Every block, extensions included, must carry its own checksum.
    for (size_t b = 0; b <= c.extensions; ++b) EXPECT_TRUE(BlockSumsToZero(e, b)) << "block " << b;
  }
}

TEST(EdidBuilder, ChromaticitiesInTenBits) {
  EdidFields f;
  // Each value is scaled by 1024 and rounded to nearest: 0.6523 times 1024 is 667.96, giving 668
  // where truncation would give 667.
  f.red[0] = 0.6523;    // 668 / 1024
  f.red[1] = 0.3320;    // 340
  f.white[0] = 0.3134;  // 321
  f.white[1] = 0.3291;  // 337
  const std::vector<uint8_t> e = BuildEdid(f);
  // The upper eight bits sit in their own byte; the low two bits are packed into byte 25 for red
  // (x in bits 7-6, y in 5-4) and byte 26 for white (x in 3-2, y in 1-0).
  EXPECT_EQ(668, (e[27] << 2) | (e[25] >> 6));
  EXPECT_EQ(340, (e[28] << 2) | ((e[25] >> 4) & 3));
  EXPECT_EQ(321, (e[33] << 2) | ((e[26] >> 2) & 3));
  EXPECT_EQ(337, (e[34] << 2) | (e[26] & 3));
}

TEST(EdidBuilder, FaultSwitches) {
  EdidFields f;
  f.damagedHeader = true;
  std::vector<uint8_t> e = BuildEdid(f);
  EXPECT_NE((std::vector<uint8_t>{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}),
            std::vector<uint8_t>(e.begin(), e.begin() + 8));
  // The checksum is computed over the damaged header, so only the header is wrong.
  EXPECT_TRUE(BlockSumsToZero(e, 0));

  f = EdidFields();
  f.badChecksum = true;
  f.extensionBlocks = 1;
  e = BuildEdid(f);
  // A bad checksum spoils only the base block; the extension still sums to zero.
  EXPECT_FALSE(BlockSumsToZero(e, 0));
  EXPECT_TRUE(BlockSumsToZero(e, 1));
}

TEST(EdidBuilder, CheckRefusesFieldsItCannotEncode) {
  struct Case {
    void (*set)(EdidFields&);
    const char* field;
  };
  const Case cases[] = {
      {[](EdidFields& f) { f.pnpId = "ab1"; }, "pnp_id"},
      {[](EdidFields& f) { f.pnpId = "ABCD"; }, "pnp_id"},
      {[](EdidFields& f) { f.name = "FOURTEEN CHARS"; }, "name"},
      {[](EdidFields& f) { f.serialText = "12345678901234"; }, "serial_text"},
      {[](EdidFields& f) { f.year = 1989; }, "year"},
  };
  for (const Case& c : cases) {
    EdidFields f;
    c.set(f);
    std::string error;
    EXPECT_FALSE(CheckEdidFields(f, &error)) << c.field;
    // The error must begin with the field's name, not merely contain it.
    EXPECT_EQ(0u, error.find(c.field)) << error;
  }
}

}  // namespace
