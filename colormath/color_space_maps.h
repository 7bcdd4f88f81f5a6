// The name lists of a colour-space data object and the rules that join gamut, ramp and profile
// data into the records of its two maps.
//
// Gamut and ramp data pair by position: record i of the record list comes from the i-th entry
// of "Gamuts", and the i-th ramp goes into record i, which is then entered under the i-th entry
// of "GammaRamps". A profile section finds its record by the text after its last "_". A key
// already in a map keeps its first record.
#pragma once

#include <string>
#include <vector>

#include "colormath/color_space_record.h"

extern const char kGamutSectionPrefix[];    // "Matrix_"
extern const char kRampSectionPrefix[];     // "GammaRamp_"
extern const char kProfileSectionPrefix[];  // "ColorProfileData_"

std::vector<std::string> PrefixNames(const std::string& prefix,
                                     const std::vector<std::string>& entries);

// The three lists of section names, from the entries of "Gamuts", "GammaRamps" and
// "ColorProfileTypes".
struct ColorSpaceSectionNames {
  std::vector<std::string> gamuts;
  std::vector<std::string> ramps;
  std::vector<std::string> profiles;
};
ColorSpaceSectionNames BuildSectionNames(const std::vector<std::string>& gamutEntries,
                                         const std::vector<std::string>& rampEntries,
                                         const std::vector<std::string>& profileEntries);

// Text after the last "_" of a section or profile name; empty when there is none.
std::string EntryOfSectionName(const std::string& name);

// Enters record under key unless the key is present; true when it was entered.
bool EnterFirstWins(ColorSpaceMap& map, const std::string& key, const ColorSpaceRecord& record);

// Writes ramp into records[position] and enters a copy of that record under rampEntry; true
// when the copy was entered. False when the key was already present (the record list still
// takes the ramp), and false with nothing changed when there is no record at position: the
// surplus entries of a "GammaRamps" list longer than "Gamuts" are skipped.
bool EnterRamp(std::vector<ColorSpaceRecord>& records, size_t position,
               const std::string& rampEntry, const GammaRamp& ramp, ColorSpaceMap& colorSpaces);

// The colour-space record a profile section (or a full profile name) belongs to, or null.
ColorSpaceRecord* FindProfileRecord(ColorSpaceMap& colorSpaces, const std::string& profileName);
const ColorSpaceRecord* FindProfileRecord(const ColorSpaceMap& colorSpaces,
                                          const std::string& profileName);

// When the section's record exists: writes the values into it and enters a copy in profiles
// under the full section name (first wins); true. Otherwise false and nothing changes.
bool EnterProfile(ColorSpaceMap& colorSpaces, const std::string& profileSection,
                  const ColorProfileValues& values, ColorSpaceMap& profiles);

// Enters records[i] under names[i] for every position both lists have, first key wins.
void EnterByPosition(const std::vector<ColorSpaceRecord>& records,
                     const std::vector<std::string>& names, ColorSpaceMap& map);
