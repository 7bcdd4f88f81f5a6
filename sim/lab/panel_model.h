// The native response of one panel: what a colorimeter reads for a patch of RGB levels.
//   XYZ = black XYZ + (white - black) x M x (f_r(r), f_g(g), f_b(b))
// with f_c(v) = (v / 255)^gamma_c and M the primaries' matrix normalised to Y = 1 at the white
// point; the black XYZ lies at the white point's chromaticity. The lab's per-colour overrides
// replace the result, and its seeded noise then scales it by a factor that depends only on the
// seed and the levels, so a test can compute exactly what a meter must read.
#pragma once

#include <cstdint>

#include "sim/lab/lab_file.h"

struct Xyz {
  double x = 0;
  double y = 0;
  double z = 0;
};

class PanelModel {
 public:
  explicit PanelModel(const LabPanel& panel);

  Xyz Measure(uint8_t r, uint8_t g, uint8_t b) const;
  // The primaries' matrix (row-major, applied to linear RGB), white Y = 1.
  const double* Matrix() const { return matrix_; }

 private:
  Xyz Model(uint8_t r, uint8_t g, uint8_t b) const;
  double NoiseFactor(uint8_t r, uint8_t g, uint8_t b) const;

  LabPanel panel_;
  double matrix_[9] = {};
};

// The 61 patches of a native measurement, in order: 16 grey levels 0, 17, ..., 255, then
// levels 17..255 of red, of green and of blue.
struct PatchRgb {
  uint8_t r, g, b;
};
constexpr int kPatchCount = 61;
PatchRgb NativePatch(int index);
