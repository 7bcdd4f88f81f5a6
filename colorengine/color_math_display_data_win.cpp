// The engine's answers from the display's colour-space data, and its gamma-ramp writes.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "colorengine/color_math_display.h"
#include "colorengine/color_space_data_holder.h"
#include "colorengine/rules/standard_gamuts.h"
#include "sdk/gdi_ramp_table.h"

// Answers the engine's profile queries from holder_ and writes gamma ramps through GDI. Every data
// answer fails quietly while there is no holder, as null, false, -1 or 0. Each ramp change first
// sets liveRamp_, then WriteLiveRamp opens a DC on the device name (or kDefaultDeviceName), writes
// the ramp and deletes the DC. Profile names, values and the source name come from the holder, but
// a profile's Type is looked up in the colour-space map.
const ColorSpaceRecord* ColorMathDisplay::FindProfileRecord(const std::string& name) const {
  if (!holder_) return nullptr;
  const ColorSpaceMap& profiles = holder_->ColorProfiles();
  const auto it = profiles.find(name);
  return it == profiles.end() ? nullptr : &it->second;
}

int ColorMathDisplay::ApplyGammaRamp(std::string name) {
  const ColorSpaceRecord* record = FindProfileRecord(name);
  const GammaRamp& ramp = record != nullptr ? record->ramp : liveRamp_;
  // An all-zero ramp turns the screen black: it is never written.
  if (IsAllZero(ramp)) return 0;
  liveRamp_ = ramp;
  return WriteLiveRamp();
}

int ColorMathDisplay::ResetCorrection() {
  // Index 3 selects the identity correction. Reset mode 0 leaves the target white unchanged.
  SelectEmulationMatrix(3);
  liveRamp_ = defaultRamp_;
  if (resetWhiteMode_ == 1) {
    std::copy(std::begin(kD65White), std::end(kD65White), targetWhite_);
  } else if (resetWhiteMode_ == 2) {
    std::fill(std::begin(targetWhite_), std::end(targetWhite_), 0.0f);
  }
  return WriteLiveRamp();
}

int ColorMathDisplay::WriteLiveRamp() {
  const GdiRampTable& gdi = GdiRampSeam().Current();
  void* dc = gdi.createDc(deviceName_.empty() ? kDefaultDeviceName : deviceName_.c_str());
  if (dc == nullptr) {
    std::puts("Could Not Retrieve Device Context Of The Desktop Window");
    return 0;
  }
  // GDI gets the address of the first channel entry; any nonzero result counts as 1.
  const int result = gdi.setDeviceGammaRamp(dc, &liveRamp_.channel[0][0]);
  gdi.deleteDc(dc);
  return result != 0 ? 1 : 0;
}

bool ColorMathDisplay::GetColorProfileNames(std::vector<std::string>& out) {
  if (!holder_) return false;
  // The names are collected in a local so that out is replaced only when the holder succeeds.
  std::vector<std::string> names;
  if (!holder_->GetColorProfileNames(names)) return false;
  out = names;
  return true;
}

bool ColorMathDisplay::GetColorProfile(std::string name, ColorProfileValues* out) {
  return holder_ && holder_->GetColorProfile(name, out);
}

int ColorMathDisplay::GetColorProfileType(const std::string& name) {
  if (!holder_) return -1;
  // The profile map is filled from the source on first need, and it only decides whether an answer
  // is given. The Type itself is looked up in the colour-space map.
  if (holder_->ColorProfiles().empty())
    holder_->Source().GetColorProfileMap(holder_->ColorProfiles());
  if (holder_->ColorProfiles().empty()) return -1;
  const ColorSpaceMap& spaces = holder_->ColorSpaces();
  const auto it = spaces.find(name);
  return it == spaces.end() ? -1 : static_cast<int>(it->second.profile.Type);
}

int ColorMathDisplay::GetColorDataSourceName(char* out) {
  if (!holder_) return 0;
  // The name is zero-filled, and on success all kSourceNameSize bytes are copied, so out must hold
  // that many.
  char name[kSourceNameSize] = {};
  const int result = holder_->GetSourceName(name);
  if (result != 0) std::memcpy(out, name, kSourceNameSize);
  return result;
}
