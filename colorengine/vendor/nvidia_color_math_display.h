// NVidiaColorMathDisplay: the NVIDIA display's colour engine. It answers the 96-byte
// correction (records/nv_gamut_answer.h), selects a colour space's correction with the extra
// values of its record, and builds the NVIDIA colour-space-conversion record.
#pragma once

#include <string>

#include "colorengine/vendor/vendor_color_math_display.h"

class NVidiaColorMathDisplay : public VendorColorMathDisplay {
 public:
  static constexpr int kVendorWord = 3;

  NVidiaColorMathDisplay(HVOSDK::IDisplay* owner, const std::string& pnpId);

  // The extra values of an earlier selection go with the data they came from.
  int Initialize(int colorMode) override;
  // *buffer points to an NvGamutAnswer.
  bool GetGamutAndWhitePoint(void** buffer) override;
  // Found: correction := the record's values 0..8, target white XYZ and the answer's fourth
  // column := its extra values. Not found: the fourth column is 0; nothing else changes.
  void SelectColorSpace(std::string name) override;

  const double* FourthColumn() const { return fourthColumn_; }

 protected:
  // Block 1 the identity, block 2 row r := column r of m clamped to [0, 1].
  int BuildVendorRecord(const ColorMatrix& m, VendorGamutRecord* record) override;

 private:
  double fourthColumn_[3] = {0, 0, 0};
};
