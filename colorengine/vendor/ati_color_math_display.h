// ATIColorMathDisplay: the AMD display's colour engine. It answers the chromaticities of the
// corrected primaries and the target white (8 floats), selects a colour space's correction and
// target white, keeps the colour-temperature source its back-end reports and builds the AMD
// gamut record from the gamut that source names.
#pragma once

#include <string>

#include "colorengine/vendor/vendor_color_math_display.h"

class ATIColorMathDisplay : public VendorColorMathDisplay {
 public:
  static constexpr int kVendorWord = 16;
  // The white reported while no target white was set.
  static constexpr float kDefaultWhiteX = 0.3129f;
  static constexpr float kDefaultWhiteY = 0.3293f;
  static constexpr float kDefaultWhiteBigX = 0.95019746f;

  ATIColorMathDisplay(HVOSDK::IDisplay* owner, const std::string& pnpId);

  // *buffer points to 8 floats: red, green, blue and white x, y.
  bool GetGamutAndWhitePoint(void** buffer) override;
  // Found: correction := the record's values 0..8, target white XYZ := values 9..11 with its
  // x, y. Not found: nothing changes.
  void SelectColorSpace(std::string name) override;
  int SetColorTemperatureSource(int source) override;

 protected:
  // Source 0 or 32: the native primaries (result 0 while none was read: all zero); 64: sRGB;
  // other sources: a gamut of zeros, result 0.
  int BuildVendorRecord(const ColorMatrix& m, VendorGamutRecord* record) override;

 private:
  void SetTargetWhiteChromaticity();
  void ReportWhite(float* x, float* y);
};
