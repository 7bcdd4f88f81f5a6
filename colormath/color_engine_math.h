// The stateful part of a display's colour mathematics: the working matrix pair of the last gamut
// set, the white of the last gamut built, and the gamma of the power curve. The colour engine
// holds one and forwards its operations; everything without state lives in free functions
// (matrix_ops.h, rgb_to_xyz.h, chromatic_adaptation.h, color_temperature.h, transfer_curves.h).
#pragma once

#include "colormath/color_types.h"
#include "colormath/transfer_curves.h"

class ColorEngineMath {
 public:
  // Working matrix := RGB->XYZ of the primaries and white (x, y only), working inverse := its
  // inverse; returns the inversion's result. When there is no inverse the working inverse is
  // set to zeros rather than kept from an earlier gamut.
  bool SetGamutXyY(const GamutXyY& gamut);
  bool SetGamut(const GamutXy& gamut);

  // BuildRgbToXyzMatrix (rgb_to_xyz.h) that records the white as the last white.
  bool BuildRgbToXyzMatrix(ColorMatrix& out, const double red[2], double gx, double gy, double bx,
                           double by, double wx, double wy);

  float GammaEncode(float x) const { return ::GammaEncode(x, gamma_); }
  void GammaEncodeVector(double v[3]) const { ::GammaEncodeVector(v, gamma_); }
  void ApplyTransferToColumns(const ColorMatrix& in, int type, ColorMatrix& out) const {
    ::ApplyTransferToColumns(in, type, out, gamma_);
  }

  const ColorMatrix& WorkingMatrix() const { return working_; }
  const ColorMatrix& WorkingInverse() const { return workingInverse_; }
  const double* LastWhite() const { return lastWhite_; }
  float Gamma() const { return gamma_; }
  void SetGamma(float gamma) { gamma_ = gamma; }
  // Clears the matrices and the last white; the gamma stays.
  void Reset();

 private:
  bool SetWorkingGamut(const double red[2], double gx, double gy, double bx, double by, double wx,
                       double wy);

  ColorMatrix working_{};
  ColorMatrix workingInverse_{};
  double lastWhite_[3] = {0, 0, 0};
  float gamma_ = kDefaultGamma;
};
