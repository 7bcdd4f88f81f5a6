#include <cstdio>
#include <vector>

#include "colorengine/color_data_files.h"
#include "colorengine/color_space_data_bin.h"
#include "colorengine/rules/color_source_choice.h"
#include "colormath/color_space_maps.h"
#include "sdk/sdk_log.h"

namespace {

constexpr int kLogLevel = 3;

}  // namespace

CColorSpaceDataBinVEL2::CColorSpaceDataBinVEL2(HVOSDK::IDisplay& owner)
    : CColorDataObject(owner), image_(std::make_unique<ColorTableImage>()) {
  ReadOwnerPnpId(owner);
  fileName_ = kBinaryColorFileName;
}

bool CColorSpaceDataBinVEL2::GetNativeGamut(GamutXy* out) {
  *out = ColorTableNativeGamut(*image_);
  return true;
}

bool CColorSpaceDataBinVEL2::ReadImage() {
  // Only the copy directly in the executable's folder is read, even when the factory found one
  // further down.
  const std::string folder = ColorDataFolder();
  if (folder.empty()) return false;
  const std::string path = folder + fileName_;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    SDK_LOG(kLogLevel, "CColorSpaceDataBinVEL2: %s cannot be opened", path.c_str());
    return false;
  }
  // One byte more than the image holds tells a longer file from one of the right size.
  std::vector<std::uint8_t> bytes(kColorTableFileSize + 1);
  const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (read < kColorTableFileSize) {
    SDK_LOG(kLogLevel, "CColorSpaceDataBinVEL2: %s holds %u of %u bytes, the rest reads as zero",
            path.c_str(), static_cast<unsigned>(read), static_cast<unsigned>(kColorTableFileSize));
  } else if (read > kColorTableFileSize) {
    // Bounded, so that a long path cannot push the line past what the log keeps.
    SDK_LOG(kLogLevel,
            "CColorSpaceDataBinVEL2: %.160s is longer than %u bytes, the rest is not read",
            path.c_str(), static_cast<unsigned>(kColorTableFileSize));
  }
  *image_ = ColorTableImageOf(bytes.data(), read);
  return true;
}

int CColorSpaceDataBinVEL2::DataLoadThread() {
  if (!ReadImage()) {
    ReportNoData();
    return 0;
  }
  const std::string code = ColorTablePanelCode(*image_);
  sourceName_ = code;
  if (!ColorTableCodeMatches(code, pnpId_)) {
    SDK_LOG(kLogLevel, "CColorSpaceDataBinVEL2: ct.dat is for %s, not for %s", code.c_str(),
            pnpId_.c_str());
    matched_ = false;
    ReportNoData();
    return 0;
  }
  matched_ = true;
  if (EnterRecords() == 0) {
    SDK_LOG(kLogLevel, "CColorSpaceDataBinVEL2: %s holds no usable record, no colour-space data",
            fileName_.c_str());
    ReportNoData();
    return 0;
  }
  dataAvailable_ = true;
  SignalLoaderEvent();
  return 1;
}

size_t CColorSpaceDataBinVEL2::EnterRecords() {
  const std::vector<ColorTableEntry> entries = ColorTableEntries(*image_);
  records_.clear();
  colorProfiles_.clear();
  for (size_t k = 0; k < entries.size(); ++k) {
    const ColorTableEntry& entry = entries[k];
    if (!entry.usable) {
      // A NaN or an infinity would reach the GPU's colour record when the space is selected.
      SDK_LOG(kLogLevel,
              "CColorSpaceDataBinVEL2: record %u \"%.64s\" of %s has a matrix value that is not "
              "a finite float, skipped",
              static_cast<unsigned>(k), entry.name.c_str(), fileName_.c_str());
      continue;
    }
    gamutNames_.push_back(kGamutSectionPrefix + entry.name);
    rampNames_.push_back(kRampSectionPrefix + entry.name);
    profileNames_.push_back(kProfileSectionPrefix + entry.name);
    records_.push_back(entry.record);
  }
  EnterByPosition(records_, profileNames_, colorProfiles_);
  colorSpaces_ = colorProfiles_;
  return records_.size();
}
