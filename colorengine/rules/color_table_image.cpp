/*
 * Decodes a fixed-size ct.dat image into its panel code, native gamut and eleven records. Every
 * number is assembled byte by byte as little-endian, so the host's byte order does not matter, and
 * its bits are then copied into a float or double. Text fields end at their first NUL or at their
 * bound.
 */
#include "colorengine/rules/color_table_image.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Four x, y pairs of 4-byte floats, the pairs 12 bytes apart; the four bytes after each pair are
// not read here.
constexpr size_t kNativeGamutOffsets[8] = {58, 62, 70, 74, 82, 86, 94, 98};

std::string BoundedText(const ColorTableImage& image, size_t offset, size_t size) {
  const std::uint8_t* field = image.data() + offset;
  size_t length = 0;
  while (length < size && field[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(field), length);
}

// Example: bytes 0x34, 0x12 with bytes = 2 give 0x1234.
std::uint64_t LittleEndian(const ColorTableImage& image, size_t offset, size_t bytes) {
  std::uint64_t value = 0;
  for (size_t i = 0; i < bytes; ++i) {
    value |= static_cast<std::uint64_t>(image[offset + i]) << (8 * i);
  }
  return value;
}

float FloatAt(const ColorTableImage& image, size_t offset) {
  const std::uint32_t bits = static_cast<std::uint32_t>(LittleEndian(image, offset, 4));
  float value;
  // memcpy carries the bits over to the float unchanged, with no numeric conversion.
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

double DoubleAt(const ColorTableImage& image, size_t offset) {
  const std::uint64_t bits = LittleEndian(image, offset, 8);
  double value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

ColorTableEntry EntryAt(const ColorTableImage& image, size_t start) {
  ColorTableEntry entry{BoundedText(image, start, kColorTableNameSize), ColorSpaceRecord{}};
  ColorSpaceRecord& record = entry.record;
  double d[9];
  for (int i = 0; i < 9; ++i) {
    d[i] = DoubleAt(image, start + kColorTableMatrixOffset + 8 * i);
    // One unfit double marks the entry unusable; the remaining doubles are still read, but the
    // matrix copy below is skipped.
    if (!FitsFloat(d[i])) entry.usable = false;
  }
  // D0..D8 column by column: D(3c + r) is row r, column c; the record holds rows.
  for (int c = 0; entry.usable && c < 3; ++c) {
    // Example: d[1] (column 0, row 1) goes to gamutValues[3], row 1, column 0.
    for (int r = 0; r < 3; ++r) record.gamutValues[3 * r + c] = static_cast<float>(d[3 * c + r]);
  }
  for (int i = 0; i < kColorProfileValueCount; ++i) {
    // Each slot is 4 bytes wide, but only its first 2 bytes are read as the value.
    const size_t slot = start + kColorTableProfileOffset + kColorTableProfileSlotSize * i;
    SetColorProfileValue(record.profile, i,
                         static_cast<std::uint16_t>(LittleEndian(image, slot, 2)));
  }
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 256; ++i) {
      // The channels lie one after another, 256 two-byte values each; channel 1, value 0 sits at
      // 746 + 512 within the record.
      const size_t at = start + kColorTableRampOffset + 2 * (256 * c + i);
      record.ramp.channel[c][i] = static_cast<std::uint16_t>(LittleEndian(image, at, 2));
    }
  }
  return entry;
}

}  // namespace

ColorTableImage ColorTableImageOf(const std::uint8_t* bytes, size_t size) {
  ColorTableImage image{};
  // Null bytes give an all-zero image; input longer than 25208 bytes is cut to that size.
  if (bytes != nullptr) std::copy_n(bytes, std::min(size, image.size()), image.begin());
  return image;
}

std::string ColorTablePanelCode(const ColorTableImage& image) {
  return BoundedText(image, 0, kColorTableCodeSize);
}

GamutXy ColorTableNativeGamut(const ColorTableImage& image) {
  float v[8];
  for (int i = 0; i < 8; ++i) v[i] = FloatAt(image, kNativeGamutOffsets[i]);
  return GamutXy{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

std::vector<ColorTableEntry> ColorTableEntries(const ColorTableImage& image) {
  std::vector<ColorTableEntry> entries;
  entries.reserve(kColorTableRecordCount);
  for (size_t k = 0; k < kColorTableRecordCount; ++k) {
    entries.push_back(EntryAt(image, kColorTableRecordsOffset + k * kColorTableRecordSize));
  }
  return entries;
}

bool ColorTableCodeMatches(const std::string& code, std::string& pnpId) {
  // pnpId is lower-cased in place even when the codes differ.
  pnpId = LowerCase(pnpId);
  return LowerCase(code) == pnpId;
}
