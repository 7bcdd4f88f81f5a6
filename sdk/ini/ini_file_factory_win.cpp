/*
 * Maps an ini path to its class by plain substring tests, so the name may sit anywhere in the
 * path, even in a folder name, and the first test that matches decides.
 */
#include "sdk/ini/ini_brevan_color_file.h"
#include "sdk/ini/ini_file_factory.h"
#include "sdk/ini/ini_gm_file.h"
#include "sdk/ini/ini_zeph_file.h"

namespace HVOSDK {

namespace {

bool Contains(const std::string& path, const char* name) {
  return path.find(name) != std::string::npos;
}

// These are substring tests: "mygm.ini" matches "gm.ini", while "gm_7.ini" matches none of them.
bool IsGMFileName(const std::string& path) {
  static const char* const kNames[] = {"gm.ini",   "gm_1.ini", "gm_2.ini", "gm_3.ini",
                                       "gm_4.ini", "gm_5.ini", "gm_6.ini"};
  for (const char* name : kNames)
    if (Contains(path, name)) return true;
  return false;
}

}  // namespace

CIniFile* CreateIniFile(const std::string& path) {
  if (Contains(path, "zeph.ini")) return new CZephIniFile(path);
  if (Contains(path, "color_setup.ini")) return new CBrevanColorIniFile(path);
  if (IsGMFileName(path)) return new CGMIniFile(path);
  return nullptr;
}

}  // namespace HVOSDK
