// IntelColorMathDisplay: the Intel display's colour engine. It answers the base correction,
// selects a colour space's correction only, and builds the Intel conversion record.
#pragma once

#include <string>

#include "colorengine/vendor/vendor_color_math_display.h"

class IntelColorMathDisplay : public VendorColorMathDisplay {
 public:
  IntelColorMathDisplay(HVOSDK::IDisplay* owner, const std::string& pnpId);

  // Found: correction := the record's values 0..8. Not found: nothing changes.
  void SelectColorSpace(std::string name) override;

 protected:
  // Nine floats: column r of m clamped to [0, 1] as row r.
  int BuildVendorRecord(const ColorMatrix& m, VendorGamutRecord* record) override;
};
