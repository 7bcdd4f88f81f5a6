/*
 * Implements the Intel colour engine. A selection takes only a record's correction, and the vendor
 * record is m clamped and transposed, so that column r of m becomes row r.
 */
#include "colorengine/vendor/intel_color_math_display.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "colormath/matrix_ops.h"

// Intel sets no vendor words.
IntelColorMathDisplay::IntelColorMathDisplay(HVOSDK::IDisplay* owner, const std::string& pnpId)
    : VendorColorMathDisplay(owner, pnpId, 0, 0) {}

void IntelColorMathDisplay::SelectColorSpace(std::string name) {
  const ColorSpaceRecord* record = FindSelectableRecord(name);
  if (record != nullptr) TakeCorrection(*record);
}

int IntelColorMathDisplay::BuildVendorRecord(const ColorMatrix& m, VendorGamutRecord* record) {
  clampedMatrix_ = m;
  ::ClampMatrix(clampedMatrix_);
  ColorMatrix rows;
  ::TransposeMatrix(clampedMatrix_, rows);
  *record = PackIntelGamut(rows);
  // Always returns 1; PackIntelGamut writes the identity when the matrix does not fit the record.
  return 1;
}
