// Writes "ct.dat" images for the tests: a panel code, native chromaticities and records, laid out
// as the file holds them (little-endian, no padding), everything else zero.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "colorengine/rules/color_table_image.h"

struct ColorTableFixtureRecord {
  std::string name;
  // D0..D8 in file order: the matrix column by column.
  std::array<double, 9> matrix{};
  // Bytes of each of the 15 profile slots.
  std::array<std::array<std::uint8_t, 4>, 15> profileSlots{};
  // Every ramp entry of channel c is rampBase[c] + index.
  std::array<std::uint16_t, 3> rampBase{};
};

class ColorTableWriter {
 public:
  ColorTableWriter();
  // The code field gets `text` as given, cut at 58 bytes, NUL only when shorter.
  ColorTableWriter& Code(const std::string& text);
  ColorTableWriter& NativeGamut(const float (&values)[8]);
  ColorTableWriter& Record(size_t k, const ColorTableFixtureRecord& record);
  // Raw bytes at an offset of the image (cut at its end).
  ColorTableWriter& Bytes(size_t offset, const std::vector<std::uint8_t>& bytes);

  // The first `size` bytes of the image (the whole file by default).
  std::vector<std::uint8_t> Image(size_t size = kColorTableFileSize) const;
  // Writes them into `path`; false when it cannot be written.
  bool WriteFile(const std::string& path, size_t size = kColorTableFileSize) const;

 private:
  void PutText(size_t offset, size_t field, const std::string& text);
  void PutLittleEndian(size_t offset, std::uint64_t value, size_t bytes);

  std::vector<std::uint8_t> image_;
};
