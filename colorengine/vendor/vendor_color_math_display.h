// VendorColorMathDisplay: what the AMD, NVIDIA and Intel colour engines share. The constructor
// takes the owner display and its PnP id, the owner's GDI device name and the vendor's two
// words; RestoreGammaRamp writes the default ramp. The variants differ in what they hand
// their driver (GetGamutAndWhitePoint, SelectColorSpace, FillVendorGamut).
#pragma once

#include <string>

#include "colorengine/color_math_display.h"

class VendorColorMathDisplay : public ColorMathDisplay {
 public:
  static constexpr float kVendorGamma = 563.0f / 256.0f;
  static constexpr int kDeviceNameBufferSize = 255;

  // Live ramp := default ramp, written to the device; 0 without a device context, else GDI's
  // result.
  int RestoreGammaRamp() override;
  // The vendor's record of `m`; a matrix with a value that is not a finite float gives the
  // record of the identity, a log line and 0.
  int FillVendorGamut(const ColorMatrix* m, VendorGamutRecord* out) override;

  int VendorWord1() const { return vendorWord1_; }
  int VendorWord2() const { return vendorWord2_; }
  const std::string& PnpId() const { return pnpId_; }
  const std::string& DeviceName() const { return deviceName_; }
  float Gamma() const { return math_.Gamma(); }

 protected:
  VendorColorMathDisplay(HVOSDK::IDisplay* owner, const std::string& pnpId, int vendorWord1,
                         int vendorWord2);

  // The colour-profile record `name`, or null; null as well while the colour-space map is
  // empty (nothing is selectable then) and, with a log line, for a record holding a value that
  // is not a finite float.
  const ColorSpaceRecord* FindSelectableRecord(const std::string& name) const;
  // Current correction := the record's values 0..8.
  void TakeCorrection(const ColorSpaceRecord& record);
  // The vendor's record of `m` into the engine's vendor record; its result.
  virtual int BuildVendorRecord(const ColorMatrix& m, VendorGamutRecord* record) = 0;
};
