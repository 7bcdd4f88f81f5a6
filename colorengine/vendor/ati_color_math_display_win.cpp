/*
 * Implements the AMD colour engine. SelectColorSpace takes a record's correction and target white
 * XYZ and derives the white's chromaticity. GetGamutAndWhitePoint reports the corrected primaries
 * and that white, first filling in a default white when none was set. BuildVendorRecord packs the
 * gamut chosen by the colour-temperature source into the AMD record. The target white is kept both
 * as XYZ and as x, y, and these steps keep the two in step.
 */
#include "colorengine/rules/role_table.h"
#include "colorengine/vendor/ati_color_math_display.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "colormath/matrix_ops.h"

namespace {

constexpr int kNativeSource = 0;
constexpr int kNativeSourceAlt = 32;
constexpr int kSrgbSource = 64;

// Each chromaticity is stored as its value times 10000, truncated; e.g. x = 0.5 gives 5000.
void PutChromaticity(const double xyz[3], int32_t (&pair)[2]) {
  double x, y;
  ChromaticityOf(xyz, &x, &y);
  pair[0] = AmdChromaticityWord(x);
  pair[1] = AmdChromaticityWord(y);
}

bool IsAllZero(const GamutXyY& gamut) {
  const float values[] = {gamut.rx, gamut.ry, gamut.rY, gamut.gx, gamut.gy, gamut.gY,
                          gamut.bx, gamut.by, gamut.bY, gamut.wx, gamut.wy, gamut.wY};
  for (float v : values) {
    if (v != 0) return false;
  }
  return true;
}

}  // namespace

ATIColorMathDisplay::ATIColorMathDisplay(HVOSDK::IDisplay* owner, const std::string& pnpId)
    : VendorColorMathDisplay(owner, pnpId, kVendorWord, kVendorWord) {}

int ATIColorMathDisplay::SetColorTemperatureSource(int source) {
  // The source is only stored for BuildVendorRecord to read; the call always reports 1.
  colorTemperatureSource_ = source;
  return 1;
}

void ATIColorMathDisplay::SetTargetWhiteChromaticity() {
  const double xyz[3] = {targetWhite_[0], targetWhite_[1], targetWhite_[2]};
  double x, y;
  ChromaticityOf(xyz, &x, &y);
  targetWhiteX_ = static_cast<float>(x);
  targetWhiteY_ = static_cast<float>(y);
}

void ATIColorMathDisplay::SelectColorSpace(std::string name) {
  const ColorSpaceRecord* record = FindSelectableRecord(name);
  if (record == nullptr) return;
  TakeCorrection(*record);
  // Values 9 to 11 of the record are its target white as XYZ.
  for (int i = 0; i < 3; ++i) targetWhite_[i] = record->gamutValues[9 + i];
  SetTargetWhiteChromaticity();
}

// The target white chromaticity, recomputed through its XYZ of Y = 1; 0, 0 for a white
// without one.
void ATIColorMathDisplay::ReportWhite(float* x, float* y) {
  const double wx = targetWhiteX_;
  const double wy = targetWhiteY_;
  *x = 0;
  *y = 0;
  if (wy == 0) return;
  // q is X + Y + Z of the white scaled to Y = 1; e.g. x = 0.3, y = 0.3 gives q = 1 + 1 + 1.333 =
  // 3.333, so x = 1 / 3.333 = 0.3 and y = 0.3 come back unchanged.
  const double q = wx / wy + 1 + (1 - wx - wy) / wy;
  if (q == 0) return;
  *x = static_cast<float>((wx / wy) / q);
  *y = static_cast<float>(1 / q);
}

bool ATIColorMathDisplay::GetGamutAndWhitePoint(void** buffer) {
  float* out = static_cast<float*>(*buffer);
  // A white of 0, 0 means none was set; the default is written both as x, y and as XYZ with Y = 1
  // before anything below reads it.
  if (targetWhiteX_ == 0 && targetWhiteY_ == 0) {
    targetWhiteX_ = kDefaultWhiteX;
    targetWhiteY_ = kDefaultWhiteY;
    const double x = targetWhiteX_, y = targetWhiteY_;
    targetWhite_[0] = kDefaultWhiteBigX;
    targetWhite_[1] = 1;
    targetWhite_[2] = static_cast<float>((1 - x - y) / y);
  }
  const ColorMatrix c = ToColorMatrix(currentCorrection_);
  ColorMatrix n;
  ::TransformColumns(c, native_.roles.Role(kD65Role), n);
  for (int column = 0; column < 3; ++column) {
    const double xyz[3] = {n[column], n[3 + column], n[6 + column]};
    double x, y;
    ChromaticityOf(xyz, &x, &y);
    out[2 * column] = static_cast<float>(x);
    out[2 * column + 1] = static_cast<float>(y);
  }
  ReportWhite(&out[6], &out[7]);
  // After a change, the reported white is written back as XYZ with Y = 1. The flag clears only
  // when y is not zero, so a zero white leaves it set for the next call.
  if (targetWhiteChanged_ != 0 && out[7] != 0) {
    targetWhiteChanged_ = 0;
    const double x = out[6], y = out[7];
    targetWhite_[0] = static_cast<float>(x / y);
    targetWhite_[1] = 1;
    targetWhite_[2] = static_cast<float>((1 - x - y) / y);
  }
  return true;
}

// A native gamut that was never read (no chromaticity parsed) is all zero, like the gamut of a
// source that names none: its record is built but reported as failed, and must not be sent.
int ATIColorMathDisplay::BuildVendorRecord(const ColorMatrix& m, VendorGamutRecord* record) {
  // Sources other than 0, 32 and 64 keep this all-zero gamut and return 0.
  GamutXyY gamut{};
  int result = 1;
  if (colorTemperatureSource_ == kNativeSource || colorTemperatureSource_ == kNativeSourceAlt) {
    gamut = nativePrimaries_;
    if (IsAllZero(gamut)) result = 0;
  } else if (colorTemperatureSource_ == kSrgbSource) {
    gamut = srgbXyY_;
  } else {
    result = 0;
  }
  SetGamutXyY(gamut);
  const ColorMatrix& working = math_.WorkingMatrix();
  AmdGamutWords words{};
  int32_t(*pairs[3])[2] = {&words.red, &words.green, &words.blue};
  // Row r of m, taken as RGB through the working matrix, gives primary r; the white below is the
  // working matrix applied to RGB 1, 1, 1.
  for (int row = 0; row < 3; ++row) {
    const double rgb[3] = {m[3 * row], m[3 * row + 1], m[3 * row + 2]};
    double xyz[3];
    ::MultiplyMatrixVector(xyz, working, rgb);
    PutChromaticity(xyz, *pairs[row]);
  }
  const double ones[3] = {1, 1, 1};
  double white[3];
  ::MultiplyMatrixVector(white, working, ones);
  PutChromaticity(white, words.white);
  *record = PackAmdGamut(words, vendorWord1_, vendorWord2_);
  return result;
}
