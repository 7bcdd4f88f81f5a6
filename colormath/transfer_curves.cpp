/*
 * Implements the transfer curves in single precision for single values, vectors and matrices, plus
 * a double-precision sRGB pair. The vector and matrix forms route each element through one scalar
 * curve. EncodeTransfer picks the curve by type number.
 */
#include "colormath/transfer_curves.h"

#include <cmath>

namespace {

// The power is taken in double and rounded back, so every single-precision curve returns a float.
float PowF(float x, float e) { return static_cast<float>(std::pow(double(x), double(e))); }

// Negatives are mirrored: OddPower(-0.25, 0.5) gives -0.5.
float OddPower(float x, float e) { return x < 0 ? -PowF(-x, e) : PowF(x, e); }

template <typename Curve>
void EncodeVector(double v[3], Curve curve) {
  for (int i = 0; i < 3; ++i) {
    v[i] = curve(static_cast<float>(v[i]));
  }
}

}  // namespace

float Rec709Encode(float x) {
  // The threshold is 0.018f widened to double, so comparisons use the float's value rather than
  // exactly 0.018.
  const double threshold = 0.018f;
  const float e = 0.45f;
  // Inputs at or below -threshold take 0.099 - 1.099·(-x)^0.45, the mirror of the upper branch.
  if (x <= -threshold) {
    return 0.099f - 1.099f * PowF(-x, e);
  }
  if (x < threshold) {
    // Inputs strictly between -threshold and threshold take the linear segment with slope 4.5.
    return static_cast<float>(4.5 * double(x));
  }
  return 1.099f * PowF(x, e) - 0.099f;
}

// 256/563 is the reciprocal of kDefaultGamma.
float AdobeRgbEncode(float x) { return OddPower(x, static_cast<float>(256.0 / 563.0)); }

float SrgbEncode(float x) {
  if (x <= 0.0031308f) {
    return 12.92f * x;
  }
  // The exponent is 1/2.4 rounded to float.
  return 1.055f * PowF(x, static_cast<float>(1 / 2.4)) - 0.055f;
}

float GammaEncode(float x, float gamma) { return OddPower(x, static_cast<float>(1 / gamma)); }

void Rec709EncodeVector(double v[3]) { EncodeVector(v, Rec709Encode); }
void AdobeRgbEncodeVector(double v[3]) { EncodeVector(v, AdobeRgbEncode); }
void SrgbEncodeVector(double v[3]) { EncodeVector(v, SrgbEncode); }
void GammaEncodeVector(double v[3], float gamma) {
  EncodeVector(v, [gamma](float x) { return GammaEncode(x, gamma); });
}

double EncodeTransfer(int type, double x, float gamma) {
  const float f = static_cast<float>(x);
  switch (type) {
    case kTransferGamma:
      return GammaEncode(f, gamma);
    case kTransferSrgb:
      return SrgbEncode(f);
    case kTransferAdobeRgb:
      return AdobeRgbEncode(f);
    case kTransferRec709:
      return Rec709Encode(f);
    default:
      // Any other type, including 1, returns x without rounding to float.
      return x;
  }
}

void ApplyTransferToColumns(const ColorMatrix& in, int type, ColorMatrix& out, float gamma) {
  for (int i = 0; i < 9; ++i) {
    // Every one of the nine elements goes through the curve, which covers each column.
    out[i] = EncodeTransfer(type, in[i], gamma);
  }
}

double SrgbDecodeDouble(double x) {
  const double a = std::fabs(x);
  // 0.04045 is the decode breakpoint; 0.5 gives (0.555 / 1.055)^2.4, about 0.214.
  const double linear = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
  return x < 0 ? -linear : linear;
}

double SrgbEncodeDouble(double x) {
  const double a = std::fabs(x);
  double encoded;
  if (a <= 0.0031308) {
    encoded = 12.92 * a;
  } else if (a == 1) {
    encoded = 1;
  } else {
    // 0.41666… is 1/2.4.
    encoded = 1.055 * std::pow(a, 0.4166666666666667) - 0.055;
  }
  return x < 0 ? -encoded : encoded;
}
