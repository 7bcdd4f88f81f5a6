// The ADL stand-in's colour entries: each display's gamut and white point, its re-gamma ramp
// (one ramp, read and written through either record form) and its gamut capabilities. Every
// write is traced with the bytes it carried.
#include <cmath>
#include <cstring>

#include "sim/adl/sim_adl.h"
#include "sim/adl/sim_adl_call.h"

using sim_adl::Where;

namespace {

// Scales a chromaticity coordinate by 10000 and rounds to the nearest integer, so 0.3127 becomes
// 3127 and 0.64 becomes 6400.
int32_t Scaled(double chromaticity) {
  return static_cast<int32_t>(std::lround(chromaticity * 10000.0));
}

// Hex of every byte of the record, so a trace shows exactly what the caller passed or got back.
template <class Record>
std::string RecordHex(const Record& record) {
  return TraceHex(reinterpret_cast<const uint8_t*>(&record), sizeof(record), sizeof(record));
}

// Formats two consecutive ints as "x,y"; customGamut holds red, green and blue as pairs at offsets
// 0, 2 and 4.
std::string Pair(const int32_t* pair) {
  return std::to_string(pair[0]) + "," + std::to_string(pair[1]);
}

// The gamut's fields, then its bytes.
std::string GamutText(const adl::GamutData& g) {
  return "mask=" + TraceHex32(static_cast<uint32_t>(g.featureMask)) +
         " gamut=" + std::to_string(g.predefinedGamut) +
         " white_point=" + std::to_string(g.predefinedWhitePoint) +
         " white=" + Pair(g.customWhitePoint) + " red=" + Pair(g.customGamut) +
         " green=" + Pair(g.customGamut + 2) + " blue=" + Pair(g.customGamut + 4) +
         " data=" + RecordHex(g);
}

// Three entries of the ramp ("[0]r,g,b [128].. [255]..").
std::string RampText(const uint16_t (&ramp)[3][adl::kRampEntries]) {
  std::string text;
  // Only entries 0, 128 and 255 of each channel are traced; with the identity start ramp they read
  // 0, 32896 and 65535.
  for (size_t i : {size_t{0}, size_t{128}, size_t{255}}) {
    text += (text.empty() ? "[" : " [") + std::to_string(i) + "]" + std::to_string(ramp[0][i]) +
            "," + std::to_string(ramp[1][i]) + "," + std::to_string(ramp[2][i]);
  }
  return text;
}

}  // namespace

// Sets the colour state a display has at create: colour-temperature source and gamut capabilities
// from the lab output, an identity ramp, and the monitor panel's chromaticities as a custom gamut.
void SimAdl::StartColour(const LabOutput& output, Display* display) {
  display->colorSource = output.adl.colorTemperatureSource;
  display->gamutCaps = {output.adl.gamutCaps[0], output.adl.gamutCaps[1]};
  for (auto& channel : display->ramp) {
    // 257 × i spreads 0..255 over the full 16-bit range: i = 1 gives 257 and i = 255 gives 65535.
    for (size_t i = 0; i < adl::kRampEntries; ++i) channel[i] = static_cast<uint16_t>(257 * i);
  }
  // Without a monitor the gamut stays zero-initialised, with no feature bits set.
  if (!output.hasMonitor) return;
  const LabPanel& panel = output.monitor.panel;
  adl::GamutData& g = display->gamut;
  g.featureMask = adl::kGamutCustomWhitePoint | adl::kGamutCustomGamut;
  // The panel's white, red, green and blue xy pairs go, in that order, into the white point and
  // the three gamut pairs.
  const double* xy[4] = {panel.white, panel.red, panel.green, panel.blue};
  int32_t* out[4] = {g.customWhitePoint, g.customGamut, g.customGamut + 2, g.customGamut + 4};
  for (int p = 0; p < 4; ++p) {
    out[p][0] = Scaled(xy[p][0]);
    out[p][1] = Scaled(xy[p][1]);
  }
}

adl::Status SimAdl::GamutCaps(int32_t adapter, int32_t display, int32_t reference,
                              adl::GamutCaps* caps) {
  std::lock_guard<std::mutex> lock(mutex_);
  // reference only appears in the trace; every reference gets the same capabilities.
  const Call call{"ADL_Display_Gamut_Caps", adapter, display,
                  Where(adapter, display) + " reference=" + std::to_string(reference)};
  Display* d = nullptr;
  const adl::Status located = LocateFor(call, caps, "capability record", &d);
  if (located != adl::kOk) return located;
  if (Fails(call)) return Finish(call, "FAILED", adl::kError);
  *caps = d->gamutCaps;
  return Finish(
      call,
      "spaces=" + TraceHex32(static_cast<uint32_t>(caps->supportedGamutSpaces)) +
          " white_points=" + TraceHex32(static_cast<uint32_t>(caps->supportedWhitePoints)),
      adl::kOk);
}

adl::Status SimAdl::GamutGet(int32_t adapter, int32_t display, int32_t reference,
                             adl::GamutData* data) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{"ADL_Display_Gamut_Get", adapter, display,
                  Where(adapter, display) + " reference=" + std::to_string(reference)};
  Display* d = nullptr;
  const adl::Status located = LocateFor(call, data, "gamut record", &d);
  if (located != adl::kOk) return located;
  // The incoming record is traced before it is overwritten; when a failure switch fires, the
  // caller's record is left untouched.
  const std::string request = "request=" + RecordHex(*data);
  if (Fails(call)) return Finish(call, request + " FAILED", adl::kError);
  *data = d->gamut;
  return Finish(call, request + " " + GamutText(*data), adl::kOk);
}

adl::Status SimAdl::GamutSet(int32_t adapter, int32_t display, int32_t reference,
                             const adl::GamutData* data) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{"ADL_Display_Gamut_Set", adapter, display,
                  Where(adapter, display) + " reference=" + std::to_string(reference)};
  Display* d = nullptr;
  const adl::Status located = LocateFor(call, data, "gamut record", &d);
  if (located != adl::kOk) return located;
  const std::string detail = GamutText(*data);
  if (Fails(call)) return Finish(call, detail + " FAILED", adl::kError);
  // The whole record is stored as given, feature mask included, and GamutGet returns it from then
  // on; nothing is checked against the capabilities.
  d->gamut = *data;
  return Finish(call, detail, adl::kOk);
}

// Both record forms read the one ramp per display, so a ramp set through either form is what
// either get returns.
template <class Record>
adl::Status SimAdl::ReadRamp(const Call& call, Record* record) {
  Display* d = nullptr;
  const adl::Status located = LocateFor(call, record, "re-gamma record", &d);
  if (located != adl::kOk) return located;
  const std::string feature = "feature=" + std::to_string(record->feature);
  // Only the ramp feature is served; any other feature value is refused before the failure
  // switches run.
  if (record->feature != adl::kRegammaUseRamp)
    return Refuse(call, feature + " is not the ramp feature 16", adl::kInvalidParameter);
  if (Fails(call)) return Finish(call, feature + " FAILED", adl::kError);
  std::memcpy(record->ramp, d->ramp, sizeof(record->ramp));
  return Finish(call, feature + " ramp=" + RampText(d->ramp), adl::kOk);
}

template <class Record>
adl::Status SimAdl::WriteRamp(const Call& call, const Record* record) {
  Display* d = nullptr;
  const adl::Status located = LocateFor(call, record, "re-gamma record", &d);
  if (located != adl::kOk) return located;
  // The detail, with the incoming ramp and all record bytes, is built first so refusals and
  // failures are traced with what the caller sent.
  const std::string detail = "feature=" + std::to_string(record->feature) +
                             " ramp=" + RampText(record->ramp) + " record=" + RecordHex(*record);
  if (record->feature != adl::kRegammaUseRamp)
    return Refuse(call, detail + ": the feature is not the ramp feature 16",
                  adl::kInvalidParameter);
  if (Fails(call)) return Finish(call, detail + " FAILED", adl::kError);
  // Only the ramp is kept; the feature and any other record fields are not stored.
  std::memcpy(d->ramp, record->ramp, sizeof(d->ramp));
  return Finish(call, detail, adl::kOk);
}

// The lock is taken here, around ReadRamp, since the shared ramp helpers take none.
adl::Status SimAdl::RegammaGet(int32_t adapter, int32_t display, adl::Regamma* regamma) {
  std::lock_guard<std::mutex> lock(mutex_);
  return ReadRamp(Call{"ADL_Display_Regamma_Get", adapter, display, Where(adapter, display)},
                  regamma);
}

adl::Status SimAdl::RegammaSet(int32_t adapter, int32_t display, const adl::Regamma* regamma) {
  std::lock_guard<std::mutex> lock(mutex_);
  return WriteRamp(Call{"ADL_Display_Regamma_Set", adapter, display, Where(adapter, display)},
                   regamma);
}

adl::Status SimAdl::RegammaR1Get(int32_t adapter, int32_t display, adl::RegammaR1* regamma) {
  std::lock_guard<std::mutex> lock(mutex_);
  return ReadRamp(Call{"ADL_Display_RegammaR1_Get", adapter, display, Where(adapter, display)},
                  regamma);
}

adl::Status SimAdl::RegammaR1Set(int32_t adapter, int32_t display, const adl::RegammaR1* regamma) {
  std::lock_guard<std::mutex> lock(mutex_);
  return WriteRamp(Call{"ADL_Display_RegammaR1_Set", adapter, display, Where(adapter, display)},
                   regamma);
}
