/*
 * Maps a version record to one of the WIN_VER codes without touching the live system. The 9x
 * platform id is checked first. Then NT major version 5 or 6 picks a sub-table that branches on
 * the minor version, and any other NT major version gives WIN_VER_OTHER.
 */
#include "sdk/os_version.h"

namespace {

constexpr uint32_t kPlatform9x = 1;

OsClassification Classify9x(const OsVersionFacts& f) {
  // Version 4.0, and any major version other than 4, counts as 95. Version 4.10 is 98, and 4.90
  // and above is ME.
  if (f.major != 4 || f.minor == 0) return {WIN_VER_95, nullptr};
  if (f.minor < 90) return {WIN_VER_98, nullptr};
  return {WIN_VER_ME, nullptr};
}

OsClassification ClassifyNt5(const OsVersionFacts& f) {
  const uint32_t sp = f.servicePackMajor;
  switch (f.minor) {
    case 0:
      return {WIN_VER_2000, nullptr};
    case 1:
      // A service pack other than 1 to 3, including none, gives plain XP.
      if (sp == 1) return {WIN_VER_XP_SP1, nullptr};
      if (sp == 2) return {WIN_VER_XP_SP2, nullptr};
      if (sp == 3) return {WIN_VER_XP_SP3, nullptr};
      return {WIN_VER_XP, nullptr};
    case 2:
      if (sp == 1) return {WIN_VER_XP_64_SP1, "[GetOSVersion] WIN_VER_XP_64_SP1\n"};
      if (sp == 2) return {WIN_VER_XP_64_SP2, "[GetOSVersion] WIN_VER_XP_64_SP2\n"};
      return {WIN_VER_XP_64, "[GetOSVersion] WIN_VER_XP_64\n"};
    // An unknown NT 5 minor version gives 0, which GetOSVersion does not cache.
    default:
      return {0, nullptr};
  }
}

OsClassification ClassifyNt6(const OsVersionFacts& f) {
  switch (f.minor) {
    case 1:
      return f.wow64 ? OsClassification{WIN_VER_7_64, "[GetOSVersion] WIN_VER_7_64\n"}
                     : OsClassification{WIN_VER_7, "[GetOSVersion] WIN_VER_7\n"};
    case 2:
      return f.wow64 ? OsClassification{WIN_VER_8_64, "[GetOSVersion] WIN_VER_8_64\n"}
                     : OsClassification{WIN_VER_8, "[GetOSVersion] WIN_VER_8\n"};
    // Minor version 0 and any minor version above 2 both give the Vista codes.
    default:
      return f.wow64 ? OsClassification{WIN_VER_VISTA_64, "[GetOSVersion] WIN_VER_VISTA_64\n"}
                     : OsClassification{WIN_VER_VISTA, "[GetOSVersion] WIN_VER_VISTA\n"};
  }
}

}  // namespace

OsClassification ClassifyOsVersion(const OsVersionFacts& facts) {
  if (facts.platformId == kPlatform9x) return Classify9x(facts);
  if (facts.major == 5) return ClassifyNt5(facts);
  if (facts.major == 6) return ClassifyNt6(facts);
  return {WIN_VER_OTHER, nullptr};
}
