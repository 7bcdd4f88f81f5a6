/*
 * Builds the section-name lists of a colour-space data object and joins gamut, ramp and profile
 * data into its maps. EnterRamp and EnterProfile write into a record and then enter a copy of it,
 * so a map entry holds the record as it stood at that moment, and later writes to one do not reach
 * the other. Every insertion goes through EnterFirstWins, so the first record entered for a key
 * stays.
 */
#include "colormath/color_space_maps.h"

#include <algorithm>

const char kGamutSectionPrefix[] = "Matrix_";
const char kRampSectionPrefix[] = "GammaRamp_";
const char kProfileSectionPrefix[] = "ColorProfileData_";

std::vector<std::string> PrefixNames(const std::string& prefix,
                                     const std::vector<std::string>& entries) {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const std::string& entry : entries) {
    names.push_back(prefix + entry);
  }
  return names;
}

ColorSpaceSectionNames BuildSectionNames(const std::vector<std::string>& gamutEntries,
                                         const std::vector<std::string>& rampEntries,
                                         const std::vector<std::string>& profileEntries) {
  return {PrefixNames(kGamutSectionPrefix, gamutEntries),
          PrefixNames(kRampSectionPrefix, rampEntries),
          PrefixNames(kProfileSectionPrefix, profileEntries)};
}

std::string EntryOfSectionName(const std::string& name) {
  // rfind takes the last underscore, so "ColorProfileData_sRGB" gives "sRGB", "Matrix_a_b" gives
  // "b", and a name ending in "_" gives an empty string.
  const size_t last = name.rfind('_');
  return last == std::string::npos ? std::string() : name.substr(last + 1);
}

bool EnterFirstWins(ColorSpaceMap& map, const std::string& key, const ColorSpaceRecord& record) {
  // emplace does not overwrite an existing key, and its second member tells whether the record was
  // inserted.
  return map.emplace(key, record).second;
}

bool EnterRamp(std::vector<ColorSpaceRecord>& records, size_t position,
               const std::string& rampEntry, const GammaRamp& ramp, ColorSpaceMap& colorSpaces) {
  if (position >= records.size()) {
    return false;
  }
  records[position].ramp = ramp;
  return EnterFirstWins(colorSpaces, rampEntry, records[position]);
}

ColorSpaceRecord* FindProfileRecord(ColorSpaceMap& colorSpaces, const std::string& profileName) {
  // The non-const overload reuses the const lookup and casts away const on the result; the record
  // belongs to the non-const map passed in.
  const ColorSpaceMap& constMap = colorSpaces;
  return const_cast<ColorSpaceRecord*>(FindProfileRecord(constMap, profileName));
}

const ColorSpaceRecord* FindProfileRecord(const ColorSpaceMap& colorSpaces,
                                          const std::string& profileName) {
  // The lookup uses the suffix after the last "_", so a bare name without an underscore is looked
  // up under the empty key.
  const auto it = colorSpaces.find(EntryOfSectionName(profileName));
  return it == colorSpaces.end() ? nullptr : &it->second;
}

bool EnterProfile(ColorSpaceMap& colorSpaces, const std::string& profileSection,
                  const ColorProfileValues& values, ColorSpaceMap& profiles) {
  ColorSpaceRecord* record = FindProfileRecord(colorSpaces, profileSection);
  if (record == nullptr) {
    return false;
  }
  record->profile = values;
  // The insertion result is ignored: true is returned even when profiles already held this
  // section, while the colour-space record still took the new values.
  EnterFirstWins(profiles, profileSection, *record);
  return true;
}

void EnterByPosition(const std::vector<ColorSpaceRecord>& records,
                     const std::vector<std::string>& names, ColorSpaceMap& map) {
  // Names or records beyond the shorter of the two lists are ignored.
  const size_t count = std::min(records.size(), names.size());
  for (size_t i = 0; i < count; ++i) {
    EnterFirstWins(map, names[i], records[i]);
  }
}
