/*
 * Builds a color-table image of kColorTableFileSize zero bytes in memory, which tests fill through
 * chained setters that each return the writer. Code, NativeGamut, Record and Bytes write at fixed
 * offsets using two helpers: PutText for zero-padded text and PutLittleEndian for integers and raw
 * float or double bit patterns. A later call overwrites earlier bytes at the same place. Image and
 * WriteFile hand out a prefix of the image, so a test can also produce a truncated file.
 */
#include "tests/colorengine/color_table_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

constexpr size_t kGamutOffsets[8] = {58, 62, 70, 74, 82, 86, 94, 98};

}  // namespace

ColorTableWriter::ColorTableWriter() : image_(kColorTableFileSize, 0) {}

// The whole field is zeroed before copying, so a shorter text leaves NUL padding and a longer one
// is cut to field bytes with no terminator.
void ColorTableWriter::PutText(size_t offset, size_t field, const std::string& text) {
  std::fill_n(image_.begin() + offset, field, 0);
  std::copy_n(text.begin(), std::min(text.size(), field), image_.begin() + offset);
}

// Byte i gets bits 8i to 8i+7, so value 0x1234 with bytes 2 writes 0x34 then 0x12, and bits above
// bytes*8 are dropped. There is no bounds check, so offset + bytes must lie inside the image.
void ColorTableWriter::PutLittleEndian(size_t offset, std::uint64_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i)
    image_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

ColorTableWriter& ColorTableWriter::Code(const std::string& text) {
  PutText(0, kColorTableCodeSize, text);
  return *this;
}

// Each values[i] goes to kGamutOffsets[i] as the float's raw 4-byte pattern.
ColorTableWriter& ColorTableWriter::NativeGamut(const float (&values)[8]) {
  for (int i = 0; i < 8; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &values[i], 4);
    PutLittleEndian(kGamutOffsets[i], bits, 4);
  }
  return *this;
}

ColorTableWriter& ColorTableWriter::Record(size_t k, const ColorTableFixtureRecord& record) {
  // Record k starts k record sizes after the first record, and k is not checked against the image
  // size.
  const size_t start = kColorTableRecordsOffset + k * kColorTableRecordSize;
  PutText(start, kColorTableNameSize, record.name);
  for (size_t i = 0; i < 9; ++i) {
    std::uint64_t bits;
    std::memcpy(&bits, &record.matrix[i], 8);
    PutLittleEndian(start + kColorTableMatrixOffset + 8 * i, bits, 8);
  }
  for (size_t i = 0; i < 15; ++i) {
    std::copy(record.profileSlots[i].begin(), record.profileSlots[i].end(),
              image_.begin() + start + kColorTableProfileOffset + 4 * i);
  }
  // Channel c, entry i lands at 2 * (256c + i); the sum is truncated to 16 bits, so base 65535
  // gives entry 1 the value 0.
  for (size_t c = 0; c < 3; ++c) {
    for (size_t i = 0; i < 256; ++i) {
      PutLittleEndian(start + kColorTableRampOffset + 2 * (256 * c + i),
                      static_cast<std::uint16_t>(record.rampBase[c] + i), 2);
    }
  }
  return *this;
}

ColorTableWriter& ColorTableWriter::Bytes(size_t offset, const std::vector<std::uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size() && offset + i < image_.size(); ++i)
    image_[offset + i] = bytes[i];
  return *this;
}

std::vector<std::uint8_t> ColorTableWriter::Image(size_t size) const {
  return std::vector<std::uint8_t>(image_.begin(), image_.begin() + std::min(size, image_.size()));
}

bool ColorTableWriter::WriteFile(const std::string& path, size_t size) const {
  const std::vector<std::uint8_t> bytes = Image(size);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // False when the file could not be opened or the write failed.
  return static_cast<bool>(out);
}
