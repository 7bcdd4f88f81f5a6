/*
 * Reads the gamut, ramp and profile sections of a colour ini through a reader callback. Numbers
 * are parsed in the classic locale, so the decimal point is '.' whatever the user's locale.
 * SectionReader chains defaults: a missing key repeats the text of the key read before it, and the
 * first key falls back to empty text.
 */
#include "colorengine/rules/ini_color_sections.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "colormath/gamut_key_list.h"

namespace {

const char* const kRampChannels[3] = {"Red", "Green", "Blue"};

// Reads the keys of one section in turn, each with the text read before it as its default.
class SectionReader {
 public:
  SectionReader(const IniTextReader& read, const std::string& section)
      : read_(read), section_(section) {}
  // Example: if a section lacks its second key, that key gets the first key's text.
  const std::string& Next(const std::string& key) {
    text_ = read_(section_, key, text_);
    return text_;
  }

 private:
  const IniTextReader& read_;
  const std::string& section_;
  std::string text_;
};

// The integer a float text truncates to; 0 when the float lies outside the int range.
int TruncatedFloat(const std::string& text) {
  const float value = IniFloatFromText(text);
  // The negated comparison also sends NaN to 0; 2147483648 is 2^31, the first value beyond the int
  // range.
  if (!(std::fabs(value) < 2147483648.0f)) return 0;
  return static_cast<int>(value);
}

int IntOrZero(const std::string& text) {
  int value = 0;
  IniIntFromText(value, text);
  return value;
}

bool KeyListOf(IniKeyList list, GamutVendor* vendor) {
  switch (list) {
    case IniKeyList::kNvidia:
      *vendor = GamutVendor::Nvidia;
      return true;
    case IniKeyList::kAmd:
      *vendor = GamutVendor::Amd;
      return true;
    case IniKeyList::kIntel:
      *vendor = GamutVendor::Intel;
      return true;
    case IniKeyList::kNone:
    default:
      return false;
  }
}

}  // namespace

IniKeyList IniKeyListForBackEnd(const std::string& backEndName) {
  // The family is the text before the first underscore, or the whole name when it has none:
  // "nvidia_x" gives "nvidia". The comparison is case-sensitive.
  const std::string family = backEndName.substr(0, backEndName.find('_'));
  if (family == "nvidia") return IniKeyList::kNvidia;
  if (family == "amd") return IniKeyList::kAmd;
  if (family == "intel") return IniKeyList::kIntel;
  return IniKeyList::kNone;
}

bool IniIntFromText(int& value, const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  int read = 0;
  // A failed parse leaves `value` unchanged, which the ramp and profile loops rely on.
  if (!(in >> std::dec >> read)) return false;
  value = read;
  return true;
}

float IniFloatFromText(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  float read = 0.0f;
  // A text that does not parse gives 0.
  if (!(in >> std::dec >> read)) return 0.0f;
  return read;
}

ColorSpaceRecord ReadGamutSection(const IniTextReader& read, const std::string& section,
                                  IniKeyList list) {
  ColorSpaceRecord record{};
  GamutVendor vendor;
  // kNone, and any list not mapped to a vendor, gives an all-zero record.
  if (!KeyListOf(list, &vendor)) return record;
  SectionReader keys(read, section);
  for (const GamutKey& key : GamutKeys(vendor)) {
    SetGamutSlot(record, key.slot, IniFloatFromText(keys.Next(key.name)));
  }
  if (!HasSrcOutKeys(vendor)) return record;
  // Nvidia's Src and Out are parsed as integers; the other vendors' go through float truncation,
  // so "2.7" gives 2.
  const bool integers = vendor == GamutVendor::Nvidia;
  const std::string& src = keys.Next("Src");
  record.Src = integers ? IntOrZero(src) : TruncatedFloat(src);
  const std::string& out = keys.Next("Out");
  record.Out = integers ? IntOrZero(out) : TruncatedFloat(out);
  return record;
}

GammaRamp ReadRampSection(const IniTextReader& read, const std::string& section) {
  GammaRamp ramp{};
  SectionReader keys(read, section);
  // `value` outlives the loop iterations: a text that does not parse keeps the previous entry's
  // value.
  int value = 0;
  for (int c = 0; c < 3; ++c) {
    for (int j = 0; j < 256; ++j) {
      // The keys run "Red[0]" to "Red[255]", then Green, then Blue.
      IniIntFromText(value,
                     keys.Next(std::string(kRampChannels[c]) + "[" + std::to_string(j) + "]"));
      // Only the low 16 bits are kept: 65536 gives 0 and -1 gives 65535.
      ramp.channel[c][j] = static_cast<std::uint16_t>(value & 0xFFFF);
    }
  }
  return ramp;
}

ColorProfileValues ReadProfileSection(const IniTextReader& read, const std::string& section) {
  ColorProfileValues values{};
  SectionReader keys(read, section);
  // As with the ramp, a profile text that does not parse repeats the previous value.
  int value = 0;
  for (int i = 0; i < kColorProfileValueCount; ++i) {
    IniIntFromText(value, keys.Next(kColorProfileKeys[i]));
    SetColorProfileValue(values, i, static_cast<std::uint16_t>(value & 0xFFFF));
  }
  return values;
}
