/*
 * Maps the fifteen profile values to indices 0..14 through a table of member pointers. The text
 * keys in kColorProfileKeys and the struct fields can then be read and written by one index in the
 * same order. Both accessors check the index first and leave the values untouched when it is out
 * of range.
 */
#include "colormath/color_space_record.h"

namespace {

using ProfileField = std::uint16_t ColorProfileValues::*;

// This order must match kColorProfileKeys entry for entry, because one index selects both a key
// name and a field.
const ProfileField kFields[kColorProfileValueCount] = {
    &ColorProfileValues::cbSize,  &ColorProfileValues::whtLuminance, &ColorProfileValues::whtX,
    &ColorProfileValues::whtY,    &ColorProfileValues::redX,         &ColorProfileValues::redY,
    &ColorProfileValues::greenX,  &ColorProfileValues::greenY,       &ColorProfileValues::blueX,
    &ColorProfileValues::blueY,   &ColorProfileValues::gama_A0,      &ColorProfileValues::gama_A1,
    &ColorProfileValues::gama_A2, &ColorProfileValues::gama_A3,      &ColorProfileValues::Type,
};

bool ValidIndex(int index) { return index >= 0 && index < kColorProfileValueCount; }

}  // namespace

const char* const kColorProfileKeys[kColorProfileValueCount] = {
    "cbSize", "whtLuminance", "whtX",    "whtY",    "redX",    "redY",    "greenX", "greenY",
    "blueX",  "blueY",        "gama_A0", "gama_A1", "gama_A2", "gama_A3", "Type",
};

bool SetColorProfileValue(ColorProfileValues& values, int index, std::uint16_t value) {
  if (!ValidIndex(index)) {
    return false;
  }
  values.*kFields[index] = value;
  return true;
}

bool GetColorProfileValue(const ColorProfileValues& values, int index, std::uint16_t* value) {
  if (!ValidIndex(index)) {
    return false;
  }
  *value = values.*kFields[index];
  return true;
}
