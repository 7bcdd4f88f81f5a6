/*
 * Builds and writes the default colour file. CreateDefault resolves the application-data folder
 * (the test override when one is given), searches the studio folder tree for the file, creates the
 * two folder levels when the file is absent, and writes DefaultContent line by line. Each key is
 * formed as a prefix below plus the colour space's name.
 */
#include <windows.h>
#include <shlobj.h>

#include <cstdio>

#include "sdk/ini/ini_brevan_color_file.h"
#include "sdk/ini/ini_file_finder.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

namespace HVOSDK {

namespace {

constexpr char kDefaultFileName[] = "brevan_color.ini";
constexpr char kMakerFolder[] = "\\Halvern Optics";
constexpr char kStudioFolder[] = "\\Zephra Studio";

void LogCreateFailure(const char* message, const std::string& detail) {
  SDK_LOG(1, "CBrevanColorIniFile::CreateDefault: %s %.200s\n", message, detail.c_str());
}

// One colour space of the default file; the values are written exactly as they stand here.
struct DefaultColorSpace {
  const char* name;
  const char* values[12];
};

// The twelve key prefixes, in the order of each colour space's twelve values.
const char* const kValueKeys[12] = {"Rx_",       "Ry_",       "Gx_",       "Gy_",
                                    "Bx_",       "By_",       "Wx_",       "Wy_",
                                    "Coeff_A0_", "Coeff_A1_", "Coeff_A2_", "Coeff_A3_"};

const DefaultColorSpace kDefaultColorSpaces[] = {
    {"Full",
     {"0.6860", "0.3000", "0.2060", "0.7150", "0.1450", "0.0450", "0.3130", "0.3290", "0.018",
      "0.45", "0.099", "2.20"}},
    {"sRGB",
     {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600", "0.3130", "0.3290", "0.018",
      "0.45", "0.099", "2.20"}},
    {"Adobe",
     {"0.6400", "0.3300", "0.2100", "0.7100", "0.1500", "0.0600", "0.3127", "0.3290", "0.018",
      "0.45", "0.099", "2.20"}},
    {"Rec.709",
     {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600", "0.3127", "0.3290", "0.018",
      "0.45", "0.099", "2.20"}},
    {"DCI-P3",
     {"0.6800", "0.3200", "0.2650", "0.6900", "0.1500", "0.0600", "0.3140", "0.3510", "0.018",
      "0.45", "0.099", "1.80"}},
    {"Rec.601",
     {"0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600", "0.3127", "0.3290", "0.018",
      "0.45", "0.099", "2.20"}},
};

}  // namespace

CBrevanColorIniFile::CBrevanColorIniFile(const std::string& path) : CIniFile(path) {}

CBrevanColorIniFile::CBrevanColorIniFile(const std::string& path, const std::string& appDataFolder)
    : CIniFile(path), appDataFolder_(appDataFolder) {}

std::vector<std::string> CBrevanColorIniFile::DefaultContent() {
  // Four header lines, then twelve lines per colour space: 4 + 6 × 12 = 76 lines, the first after
  // the header being "Rx_Full=0.6860".
  std::vector<std::string> lines = {"[PNPID]", "id[1]=\"LGD02DA\"", "", "[LGD02DA]"};
  for (const DefaultColorSpace& space : kDefaultColorSpaces) {
    for (int i = 0; i < 12; ++i)
      lines.push_back(std::string(kValueKeys[i]) + space.name + "=" + space.values[i]);
  }
  return lines;
}

std::string CBrevanColorIniFile::AppDataFolder() const {
  // A non-empty override replaces the shell lookup; an empty result tells CreateDefault that there
  // is no folder.
  if (!appDataFolder_.empty()) return appDataFolder_;
  char folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
    return std::string();
  folder[MAX_PATH - 1] = '\0';
  return folder;
}

bool CBrevanColorIniFile::CreateFolder(const std::string& folder) {
  // CreateDirectoryA makes one level only, so the caller creates the parent first; a folder that
  // already exists counts as success.
  return CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool CBrevanColorIniFile::WriteDefaultFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  bool written = true;
  for (const std::string& line : DefaultContent())
    written = std::fprintf(file, "%s\n", line.c_str()) >= 0 && written;
  return std::fclose(file) == 0 && written;
}

bool CBrevanColorIniFile::CreateDefault() {
  const std::string appData = AppDataFolder();
  if (appData.empty()) {
    LogCreateFailure("no application-data folder", "");
    return false;
  }
  std::string folder = appData + kMakerFolder + kStudioFolder + "\\";
  // Appending the backslash and cutting at the last one leaves the studio folder path under the
  // application-data folder, with no trailing backslash.
  folder = folder.substr(0, folder.rfind('\\'));
  CFileFinder finder;
  std::string found;
  // The search matches, case-blind, any name containing the file name anywhere below the folder,
  // so a copy with a longer name, such as one ending in ".bak", also counts as present and nothing
  // is written.
  if (finder.FindFileRecursive(kDefaultFileName, folder, &found)) return false;
  if (!CreateFolder(appData + kMakerFolder) || !CreateFolder(folder)) {
    LogCreateFailure("cannot create folder", folder);
    return false;
  }
  // A failed write is only logged; the pause and the false result follow either way.
  if (!WriteDefaultFile(folder + "\\" + kDefaultFileName)) LogCreateFailure("cannot write", folder);
  SdkSleep(1000);
  return false;
}

}  // namespace HVOSDK
