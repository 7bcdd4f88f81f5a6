#include <cstring>

#include "colorengine/color_space_data_holder.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "colorengine/vendor/vendor_color_math_display.h"
#include "sdk/display_interface.h"

VendorColorMathDisplay::VendorColorMathDisplay(HVOSDK::IDisplay* owner, const std::string& pnpId,
                                               int vendorWord1, int vendorWord2)
    : ColorMathDisplay(owner) {
  pnpId_ = pnpId;
  dataAvailable_ = true;
  math_.SetGamma(kVendorGamma);
  transferType_ = 0;
  if (owner != nullptr) {
    char name[kDeviceNameBufferSize] = {};
    int capacity = kDeviceNameBufferSize;
    if (owner->GetDeviceName(name, &capacity) != 0) {
      name[kDeviceNameBufferSize - 1] = '\0';
      deviceName_ = name;
    }
  }
  colorMode_ = 0;
  vendorWord1_ = vendorWord1;
  vendorWord2_ = vendorWord2;
}

int VendorColorMathDisplay::RestoreGammaRamp() {
  liveRamp_ = defaultRamp_;
  return WriteLiveRamp();
}

int VendorColorMathDisplay::FillVendorGamut(const ColorMatrix* m, VendorGamutRecord* out) {
  if (m == nullptr || out == nullptr) return 0;
  VendorGamutRecord record{};
  const int result = BuildVendorRecord(*m, &record);
  std::memcpy(vendorRecord_.data(), record.bytes, vendorRecord_.size());
  std::memcpy(out->bytes, vendorRecord_.data(), sizeof(out->bytes));
  return result;
}

const ColorSpaceRecord* VendorColorMathDisplay::FindSelectableRecord(
    const std::string& name) const {
  if (!holder_ || holder_->ColorSpaces().empty()) return nullptr;
  return FindProfileRecord(name);
}

void VendorColorMathDisplay::TakeCorrection(const ColorSpaceRecord& record) {
  for (size_t i = 0; i < currentCorrection_.size(); ++i)
    currentCorrection_[i] = record.gamutValues[i];
}
