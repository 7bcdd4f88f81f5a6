// "ct.dat", the binary colour-space file of one panel: 25208 bytes, little-endian, no padding.
// The panel's PnP code (a 58-byte text field), its native chromaticities, then eleven records of
// 2282 bytes, each a name (a 518-byte text field), a 3x3 matrix stored column by column as
// doubles, 15 colour-profile slots of 4 bytes (the first two bytes are the value) and a GDI ramp.
// Everything here reads a whole, fixed-size image: a shorter file is padded with zeros first, so
// no field can run past the end, and a text field without a NUL ends at its bound.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "colormath/color_space_record.h"
#include "colormath/color_types.h"

constexpr size_t kColorTableFileSize = 25208;
constexpr size_t kColorTableCodeSize = 58;
constexpr size_t kColorTableRecordsOffset = 106;
constexpr size_t kColorTableRecordCount = 11;
constexpr size_t kColorTableRecordSize = 2282;
constexpr size_t kColorTableNameSize = 518;
constexpr size_t kColorTableMatrixOffset = 518;
constexpr size_t kColorTableProfileOffset = 686;
constexpr size_t kColorTableProfileSlotSize = 4;
constexpr size_t kColorTableRampOffset = 746;
static_assert(kColorTableRecordsOffset + kColorTableRecordCount * kColorTableRecordSize ==
                  kColorTableFileSize,
              "the eleven records end the file");
static_assert(kColorTableRampOffset + sizeof(GammaRamp) == kColorTableRecordSize,
              "the ramp ends a record");

using ColorTableImage = std::array<std::uint8_t, kColorTableFileSize>;

// The image of a file of `size` bytes: its first 25208 bytes, zeros where it is shorter.
ColorTableImage ColorTableImageOf(const std::uint8_t* bytes, size_t size);

// The panel's PnP code as the file holds it (up to its NUL, at most 58 characters).
std::string ColorTablePanelCode(const ColorTableImage& image);

// The native chromaticities at offsets 58, 62, 70, 74, 82, 86, 94, 98.
GamutXy ColorTableNativeGamut(const ColorTableImage& image);

struct ColorTableEntry {
  std::string name;  // up to its NUL, at most 518 characters
  ColorSpaceRecord record;
  // False when a matrix double is NaN, an infinity or beyond the float range (FitsFloat): the
  // record cannot be used, and its gamut values stay zero (nothing that is not finite leaves
  // the image).
  bool usable = true;
};

// The eleven records in file order. A record's gamut values 0..8 are its matrix row by row (the
// file's columns become rows); its ramp and its fifteen profile values are the file's; the rest
// is zero.
std::vector<ColorTableEntry> ColorTableEntries(const ColorTableImage& image);

// Whether the file's code names the display: both compared in lower case. `pnpId` is lower-cased
// in place, as the source keeps it.
bool ColorTableCodeMatches(const std::string& code, std::string& pnpId);
