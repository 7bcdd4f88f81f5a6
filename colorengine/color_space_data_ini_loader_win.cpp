// The ini source's loader: the three lists, then the gamut, ramp and profile sections.
#include <cstring>

#include "colorengine/color_data_files.h"
#include "colorengine/color_space_data_ini.h"
#include "colormath/color_space_maps.h"
#include "sdk/display_system.h"
#include "sdk/ini/ini_file.h"
#include "sdk/sdk_log.h"

namespace {

constexpr int kLogLevel = 3;
// Room for one driver name.
constexpr int kDriverNameBufferSize = 800;

// The first back-end name of the display system; empty without one.
std::string FirstBackEndName() {
  // Without a display system, the key list is chosen from an empty name.
  if (g_displaySystem == nullptr) return std::string();
  char buffer[kDriverNameBufferSize] = {};
  char* buffers[1] = {buffer};
  int count = 1;
  // Only the first name is requested.
  g_displaySystem->GetDriverNames(buffers, &count);
  // Terminated here so that a name filling the whole buffer still ends inside it.
  buffer[kDriverNameBufferSize - 1] = '\0';
  return buffer;
}

void LogKeyList(IniKeyList list) {
  if (list == IniKeyList::kNvidia) SDK_LOG(kLogLevel, "DataLoadThread Ini NV2 Setup");
  if (list == IniKeyList::kAmd) SDK_LOG(kLogLevel, "LoadColorSpacesFromIniThread ATI Setup");
}

}  // namespace

int CColorSpaceDataIni::DataLoadThread() {
  // The key list depends only on the back-end, so it is chosen before the file is opened.
  const IniKeyList list = IniKeyListForBackEnd(FirstBackEndName());
  setupDisplayPNPcodes();
  std::string path;
  std::unique_ptr<HVOSDK::CIniFile> ini = OpenDataFile(&path);
  if (!ini) {
    SDK_LOG(kLogLevel, "CColorSpaceDataIni: %s not found, no colour-space data", fileName_.c_str());
    ReportNoData();
    return 0;
  }
  std::vector<std::string> rampEntries;
  // The lists must come first. ReadGamutRecords walks gamutNames_, and EnterRamps pairs ramp i
  // with gamut record i.
  ReadNameLists(*ini, &rampEntries);
  LogKeyList(list);
  const IniTextReader read = IniFileReader(*ini);
  SDK_LOG(kLogLevel, "LoadColorSpacesFromIniThread Load GamutTypes Data");
  ReadGamutRecords(read, list);
  SDK_LOG(kLogLevel, "LoadColorSpacesFromIniThread Load GammaRamps Data");
  EnterRamps(read, rampEntries);
  // Profiles come last because each needs a colour space entered by EnterRamps.
  EnterProfiles(read);
  // The source name is the file's PNPID text, or empty when the key is absent.
  sourceName_ = read("Display", "PNPID", "");
  SignalLoaderEvent();
  return 1;
}

void CColorSpaceDataIni::ReadNameLists(HVOSDK::CIniFile& ini,
                                       std::vector<std::string>* rampEntries) {
  std::vector<std::string> gamuts, profiles;
  ini.GetSection("Gamuts", &gamuts);
  ini.GetSection("GammaRamps", rampEntries);
  ini.GetSection("ColorProfileTypes", &profiles);
  ColorSpaceSectionNames names = BuildSectionNames(gamuts, *rampEntries, profiles);
  gamutNames_ = std::move(names.gamuts);
  rampNames_ = std::move(names.ramps);
  profileNames_ = std::move(names.profiles);
}

void CColorSpaceDataIni::ReadGamutRecords(const IniTextReader& read, IniKeyList list) {
  // The records are rebuilt, one per gamut section, so records_[i] matches gamutNames_[i].
  records_.clear();
  for (const std::string& section : gamutNames_) {
    records_.push_back(ReadGamutSection(read, section, list));
  }
}

void CColorSpaceDataIni::EnterRamps(const IniTextReader& read,
                                    const std::vector<std::string>& rampEntries) {
  // The loop stops at the shorter ramp list. For example, three ramps and two gamut records leave
  // the third ramp unpaired, and it is logged and skipped.
  for (size_t i = 0; i < rampNames_.size() && i < rampEntries.size(); ++i) {
    if (i >= records_.size()) {
      // No gamut record to pair with: an all-zero one would be a colour space that turns the
      // screen black.
      SDK_LOG(kLogLevel, "CColorSpaceDataIni: %s has no gamut entry to pair with, skipped",
              rampNames_[i].c_str());
      continue;
    }
    EnterRamp(records_, i, rampEntries[i], ReadRampSection(read, rampNames_[i]), colorSpaces_);
  }
}

void CColorSpaceDataIni::EnterProfiles(const IniTextReader& read) {
  for (const std::string& section : profileNames_) {
    // A profile section without a matching colour space is passed over silently.
    if (FindProfileRecord(colorSpaces_, section) == nullptr) continue;
    EnterProfile(colorSpaces_, section, ReadProfileSection(read, section), colorProfiles_);
  }
}
