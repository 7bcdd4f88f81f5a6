// Feeds the "ct.dat" image reader a file of any length: the input is the file. Its texts must stay
// within their fields, there are always eleven records with nothing beyond the nine matrix values,
// no record value is NaN or an infinity (an unusable record holds zeros), and the code must match
// the display's PnP id in any case, never an id of another length.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "colorengine/rules/color_table_image.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ColorTableImage image = ColorTableImageOf(data, size);
  const std::string code = ColorTablePanelCode(image);
  Check(code.size() <= kColorTableCodeSize);
  Check(code.find('\0') == std::string::npos);
  ColorTableNativeGamut(image);
  const std::vector<ColorTableEntry> entries = ColorTableEntries(image);
  Check(entries.size() == kColorTableRecordCount);
  for (const ColorTableEntry& entry : entries) {
    Check(entry.name.size() <= kColorTableNameSize);
    Check(entry.name.find('\0') == std::string::npos);
    for (int i = 9; i < kGamutValueCount; ++i) Check(entry.record.gamutValues[i] == 0);
    for (float v : entry.record.gamutValues) Check(std::isfinite(v) && (entry.usable || v == 0));
    for (float extra : entry.record.extraValues) Check(extra == 0);
    Check(entry.record.Src == 0 && entry.record.Out == 0);
  }
  std::string pnpId = UpperCase(code);
  Check(ColorTableCodeMatches(code, pnpId));
  std::string longer = code + "X";
  Check(!ColorTableCodeMatches(code, longer));
  return 0;
}
