/*
 * Implements the part the vendor colour engines share. The constructor fixes the gamma, transfer
 * type and colour mode, and copies the owner's device name. FillVendorGamut checks a matrix before
 * the vendor's BuildVendorRecord packs it. FindSelectableRecord checks a colour-space record
 * before a vendor selects it. FillVendorGamut stores the built record in the engine's vendor
 * record first and then copies that into the caller's record, so the two match even after a
 * refusal.
 */
#include <cstring>

#include "colorengine/color_space_data_holder.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "colorengine/vendor/vendor_color_math_display.h"
#include "sdk/display_interface.h"
#include "sdk/sdk_log.h"

namespace {

constexpr int kRefusalLogLevel = 0;

// Whether a record's values may reach a driver: its gamut values (the correction and, for AMD,
// the target white) and its extra values (the NVIDIA target white) all finite floats.
bool IsSelectable(const ColorSpaceRecord& record) {
  return FitsVendorRecord(record.gamutValues, kGamutValueCount) &&
         FitsVendorRecord(record.extraValues, kExtraValueCount);
}

}  // namespace

VendorColorMathDisplay::VendorColorMathDisplay(HVOSDK::IDisplay* owner, const std::string& pnpId,
                                               int vendorWord1, int vendorWord2)
    : ColorMathDisplay(owner) {
  pnpId_ = pnpId;
  dataAvailable_ = true;
  math_.SetGamma(kVendorGamma);
  transferType_ = 0;
  if (owner != nullptr) {
    // The buffer starts zeroed, and its last byte is forced to 0 after a successful call, so the
    // string copy ends inside the buffer even when the owner fills every byte.
    char name[kDeviceNameBufferSize] = {};
    int capacity = kDeviceNameBufferSize;
    // A zero result from GetDeviceName leaves deviceName_ as it was.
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
  int result;
  // Every value of the matrix must be a finite number that a float holds before the vendor packs
  // it.
  if (FitsVendorRecord(*m)) {
    result = BuildVendorRecord(*m, &record);
  } else {
    // The record of the identity instead, and a failure: a driver must never be sent a NaN.
    SDK_LOG(kRefusalLogLevel,
            "FillVendorGamut: the matrix has a value that is not a finite float; the record "
            "holds the identity and must not be sent");
    // The vendor's result for the identity is dropped, so this branch always returns 0.
    BuildVendorRecord(IdentityColorMatrix(), &record);
    result = 0;
  }
  // The engine's stored record is overwritten on both branches, so a later read of vendorRecord_
  // sees the identity's record rather than an older one.
  std::memcpy(vendorRecord_.data(), record.bytes, vendorRecord_.size());
  std::memcpy(out->bytes, vendorRecord_.data(), sizeof(out->bytes));
  return result;
}

const ColorSpaceRecord* VendorColorMathDisplay::FindSelectableRecord(
    const std::string& name) const {
  // A null holder and an empty map both give null before any lookup is made.
  if (!holder_ || holder_->ColorSpaces().empty()) return nullptr;
  const ColorSpaceRecord* record = FindProfileRecord(name);
  // A name that is not found gives null without a log line; only a record that is found but holds
  // a NaN, an infinity or a value beyond float range is logged.
  if (record != nullptr && !IsSelectable(*record)) {
    SDK_LOG(kRefusalLogLevel,
            "SelectColorSpace: %.128s has a value that is not a finite float, not selected",
            name.c_str());
    return nullptr;
  }
  return record;
}

void VendorColorMathDisplay::TakeCorrection(const ColorSpaceRecord& record) {
  // Copies as many leading gamut values as currentCorrection_ holds; any gamut values after those
  // are not read.
  for (size_t i = 0; i < currentCorrection_.size(); ++i)
    currentCorrection_[i] = record.gamutValues[i];
}
