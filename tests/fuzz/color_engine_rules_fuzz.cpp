// Feeds the colour engine's rules a native gamut and a text: the first 32 bytes are the eight
// floats of the gamut, the rest is read as a chromaticity text, a monitor device id and an
// adapter name. A gamut found usable must give finite tables and emulations; a code cut from a
// device id holds neither backslash nor "&"; a stored PnP-code row stays terminated.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "colorengine/rules/chromaticity_text.h"
#include "colorengine/rules/emulation.h"
#include "colorengine/rules/monitor_pnp_codes.h"
#include "colorengine/rules/role_table.h"
#include "colorengine/rules/standard_gamuts.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckTables(const GamutXy& native) {
  if (!IsUsableNativeGamut(native)) return;
  ColorEngineMath math;
  GamutTable nativeTable, srgb, adobe;
  BuildGamutTable(math, native, nullptr, nativeTable);
  double white[3];
  std::memcpy(white, math.LastWhite(), sizeof(white));
  BuildGamutTable(math, SrgbGamut(), white, srgb);
  BuildGamutTable(math, AdobeRgbGamut(), white, adobe);
  Check(AllFinite(nativeTable) && AllFinite(srgb) && AllFinite(adobe));
  const CorrectionMatrix emulation =
      EmulationMatrix(srgb.matrix, nativeTable.roles.Inverse(kD65Role));
  for (float v : emulation) Check(std::isfinite(v));
}

void CheckDeviceId(const std::string& text) {
  std::string code;
  if (MonitorCodeFromDeviceId(text, &code)) {
    Check(code.find('\\') == std::string::npos && code.find('&') == std::string::npos);
  }
  const int number = DisplayNumberOfAdapter(text);
  Check(number >= -1 && number < kWrittenPnpCodeRows);
  if (number >= 0) {
    StoreMonitorPnpCode(number, code.empty() ? text : code, 1 + static_cast<int>(text.size() % 2));
    Check(g_monitorPnpCodes[number][kPnpCodeRowSize - 1] == '\0');
  }
  for (int row = -1; row <= kPnpCodeRows; ++row) IsKnownPanel(row);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  float values[8] = {};
  const size_t gamutBytes = size < sizeof(values) ? size : sizeof(values);
  std::memcpy(values, data, gamutBytes);
  CheckTables(
      {values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]});
  const std::string text(reinterpret_cast<const char*>(data) + gamutBytes, size - gamutBytes);
  for (int kind = -1; kind <= 4; ++kind) {
    float x = 0, y = 0;
    ParseChromaticityText(kind, text, &x, &y);
  }
  CheckDeviceId(text);
  return 0;
}
