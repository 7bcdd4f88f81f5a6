// Feeds arbitrary doubles and texts to the colour mathematics: matrices, adaptation,
// temperature, curves and gamut texts must give results or NaN, never a fault.
#include <cstdint>
#include <cstring>
#include <string>

#include "colormath/chromatic_adaptation.h"
#include "colormath/color_engine_math.h"
#include "colormath/color_temperature.h"
#include "colormath/matrix_ops.h"
#include "colormath/native_gamut.h"
#include "colormath/rgb_to_xyz.h"
#include "colormath/transfer_curves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double v[18] = {};
  std::memcpy(v, data, size < sizeof(v) ? size : sizeof(v));
  ColorMatrix m;
  std::memcpy(m.data(), v, sizeof(double) * 9);
  ColorMatrix out;
  double white[3];
  BuildRgbToXyzMatrix(out, v, v[2], v[3], v[4], v[5], v[6], v[7], white);
  InvertMatrix(out, m);
  AdaptPrimaries(m, v + 9, out, v + 12);
  double kelvin = 0;
  ComputeColorTemperature(v + 15, &kelvin);
  for (int type = 0; type < 5; ++type) ApplyTransferToColumns(m, type, out, float(v[17]));
  SrgbEncodeDouble(v[0]);
  SrgbDecodeDouble(v[1]);
  ColorEngineMath math;
  math.SetGamut({float(v[0]), float(v[1]), float(v[2]), float(v[3]), float(v[4]), float(v[5]),
                 float(v[6]), float(v[7])});
  GamutValueFromText(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
