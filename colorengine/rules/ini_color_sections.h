// How the sections of a "gm" ini file become colour-space records. Every key is read as text
// through one text variable per section that stands in as the default of each read, so an
// absent key yields the text of the key read before it in the same section (the first key of a
// section: the empty text). The integers of a ramp or profile section likewise go through one
// integer per section that keeps its value when a text holds no number.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "colormath/color_space_record.h"
#include "colormath/color_types.h"

// The text of `key` in `section`, or `fallback` when the file has no such key.
using IniTextReader = std::function<std::string(const std::string& section, const std::string& key,
                                                const std::string& fallback)>;

// The key list of a "Matrix_" section, chosen by the family of the display system's first
// back-end ("nvidia", "amd", "intel", the name up to its mode suffix "_..."); any other name has
// none, and its records keep zero gamut values.
enum class IniKeyList { kNone, kNvidia, kAmd, kIntel };
IniKeyList IniKeyListForBackEnd(const std::string& backEndName);

// One decimal integer from the start of `text` after optional white space (12abc gives 12, 2.9
// gives 2). False, with `value` unchanged, for an empty text, a text without a leading number
// or one outside the 32-bit range.
bool IniIntFromText(int& value, const std::string& text);
// One decimal float the same way; 0 when there is none.
float IniFloatFromText(const std::string& text);

// A record from zero with the gamut values of `section` under `list` (Src and Out as the list
// reads them: integers under NVIDIA, floats truncated toward zero under AMD, none under Intel).
ColorSpaceRecord ReadGamutSection(const IniTextReader& read, const std::string& section,
                                  IniKeyList list);

// The 768 entries "Red[0]" ... "Blue[255]" of `section`, each the low 16 bits of its integer.
GammaRamp ReadRampSection(const IniTextReader& read, const std::string& section);

// The fifteen values of `section` in field order, each the low 16 bits of its integer.
ColorProfileValues ReadProfileSection(const IniTextReader& read, const std::string& section);
