// The ini source's choice of file and its native gamut.
#include <cstdio>

#include "colorengine/color_data_files.h"
#include "colorengine/color_space_data_ini.h"
#include "colorengine/rules/ini_name_pool.h"
#include "colormath/native_gamut.h"
#include "sdk/ini/ini_file.h"
#include "sdk/ini/ini_file_factory.h"
#include "sdk/sdk_log.h"

namespace {

constexpr int kLogLevel = 3;
const char kDisplaySection[] = "Display";
const char kPnpIdKey[] = "PNPID";

}  // namespace

IniTextReader IniFileReader(HVOSDK::CIniFile& ini) {
  return [&ini](const std::string& section, const std::string& key, const std::string& fallback) {
    std::string value = fallback;
    ini.GetStringBuffer(section, key, value);
    return value;
  };
}

CColorSpaceDataIni::CColorSpaceDataIni(HVOSDK::IDisplay& owner) : CColorDataObject(owner) {
  ReadOwnerPnpId(owner);
  if (FindIniByPnpId(fileName_)) return;
  char name[32];
  std::snprintf(name, sizeof(name), "gm_%d.ini", displayIndex_);
  fileName_ = name;
  bindFlag_ = true;
  TakeIniName(fileName_);
}

bool CColorSpaceDataIni::FindIniByPnpId(std::string& name) {
  const std::string folder = ColorDataFolder();
  const bool found = TakeIniPoolNameByPnpId(
      pnpId_,
      [&folder](const std::string& candidate) {
        // Only the file of the pool name itself counts: a "gm_1.ini.bak" is as no file, and the
        // search ends there as at a missing one.
        IniPoolFile file;
        std::string where;
        file.found = file.exists = FindDataFileBelow(folder, candidate, &where);
        if (!file.exists) return file;
        std::unique_ptr<HVOSDK::CIniFile> ini(HVOSDK::CreateIniFile(where + "\\" + candidate));
        if (ini) file.pnpId = ini->GetString(kDisplaySection, kPnpIdKey, "");
        return file;
      },
      name);
  if (found) sourceValid_ = true;
  return found;
}

bool CColorSpaceDataIni::TakeIniName(std::string& name) { return TakeIniPoolName(name); }

std::unique_ptr<HVOSDK::CIniFile> CColorSpaceDataIni::OpenDataFile(std::string* path) const {
  std::string folder;
  if (!FindColorDataFile(fileName_, &folder)) return nullptr;
  *path = folder + "\\" + fileName_;
  return std::unique_ptr<HVOSDK::CIniFile>(HVOSDK::CreateIniFile(*path));
}

bool CColorSpaceDataIni::GetNativeGamut(GamutXy* out) {
  std::string path;
  std::unique_ptr<HVOSDK::CIniFile> ini = OpenDataFile(&path);
  if (!ini) return false;
  if (bindFlag_) BindFileToDisplay(*ini, path);
  std::string texts[kNativeGamutKeyCount];
  for (int i = 0; i < kNativeGamutKeyCount; ++i) {
    texts[i] = kNativeGamutKeys[i].defaultText;
    ini->GetStringBuffer("NativeGamut", kNativeGamutKeys[i].name, texts[i]);
  }
  *out = NativeGamutFromTexts(texts);
  return true;
}

void CColorSpaceDataIni::BindFileToDisplay(HVOSDK::CIniFile& ini, const std::string& path) {
  // The file exists (OpenDataFile found it under its own name). A PNPID already there belongs to
  // a panel that may be connected another day; overwriting it would lose that panel's file for
  // good.
  if (pnpId_.empty()) return;
  const std::string bound = ini.GetString(kDisplaySection, kPnpIdKey, "");
  if (!bound.empty()) {
    if (bound != pnpId_) {
      SDK_LOG(kLogLevel, "CColorSpaceDataIni: %s stays bound to %s, not written for %s",
              fileName_.c_str(), bound.c_str(), pnpId_.c_str());
    }
    return;
  }
  if (!ini.WriteString(kDisplaySection, kPnpIdKey, pnpId_)) {
    SDK_LOG(kLogLevel, "CColorSpaceDataIni: PNPID could not be written into %s", path.c_str());
  }
}
