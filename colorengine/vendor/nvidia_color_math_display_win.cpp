/*
 * Implements the NVIDIA colour engine. SelectColorSpace takes a record's correction and copies its
 * extra values into both the target white and a fourth column. GetGamutAndWhitePoint copies the
 * correction and the fourth column into an NvGamutAnswer. BuildVendorRecord packs the transposed,
 * clamped matrix.
 */
#include <algorithm>

#include "colorengine/vendor/nvidia_color_math_display.h"
#include "colorengine/vendor/records/nv_color_record_image.h"
#include "colorengine/vendor/records/nv_gamut_answer.h"
#include "colormath/matrix_ops.h"

NVidiaColorMathDisplay::NVidiaColorMathDisplay(HVOSDK::IDisplay* owner, const std::string& pnpId)
    : VendorColorMathDisplay(owner, pnpId, kVendorWord, kVendorWord) {}

int NVidiaColorMathDisplay::Initialize(int colorMode) {
  // Clearing first keeps the extra values of an earlier selection out of answers after
  // re-initialisation.
  std::fill(std::begin(fourthColumn_), std::end(fourthColumn_), 0.0);
  return VendorColorMathDisplay::Initialize(colorMode);
}

bool NVidiaColorMathDisplay::GetGamutAndWhitePoint(void** buffer) {
  NvGamutAnswer* answer = static_cast<NvGamutAnswer*>(*buffer);
  for (size_t i = 0; i < currentCorrection_.size(); ++i)
    answer->correction[i] = currentCorrection_[i];
  std::copy(std::begin(fourthColumn_), std::end(fourthColumn_), answer->fourthColumn);
  return true;
}

void NVidiaColorMathDisplay::SelectColorSpace(std::string name) {
  const ColorSpaceRecord* record = FindSelectableRecord(name);
  if (record == nullptr) {
    // A name that finds no record still clears the fourth column, while the correction and target
    // white stay as they were.
    std::fill(std::begin(fourthColumn_), std::end(fourthColumn_), 0.0);
    return;
  }
  TakeCorrection(*record);
  for (int i = 0; i < kExtraValueCount; ++i) {
    targetWhite_[i] = record->extraValues[i];
    fourthColumn_[i] = record->extraValues[i];
  }
}

// Transposing makes column r of m row r of the image's matrix 2, before clamping.
int NVidiaColorMathDisplay::BuildVendorRecord(const ColorMatrix& m, VendorGamutRecord* record) {
  ::TransposeMatrix(m, clampedMatrix_);
  ::ClampMatrix(clampedMatrix_);
  *record = PackNvidiaGamut(clampedMatrix_, static_cast<uint32_t>(vendorWord1_),
                            static_cast<uint32_t>(vendorWord2_));
  return 1;
}
