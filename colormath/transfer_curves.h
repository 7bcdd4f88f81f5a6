// Transfer curves of the colour engine: a pure power, sRGB, Adobe RGB and BT.709.
#pragma once

#include "colormath/color_types.h"

// Transfer types of ApplyTransferToColumns.
enum TransferType : int {
  kTransferGamma = 0,
  kTransferSrgb = 2,
  kTransferAdobeRgb = 3,
  kTransferRec709 = 4,
};

// The engine's default gamma, 563/256.
constexpr float kDefaultGamma = 2.19921875f;

// Single-precision curves. GammaEncode raises to 1/gamma, odd-symmetric; SrgbEncode is linear
// (12.92 x) for every x up to 0.0031308, negatives included.
float Rec709Encode(float x);
float AdobeRgbEncode(float x);
float SrgbEncode(float x);
float GammaEncode(float x, float gamma);

// The curve on v[0], v[1], v[2], each rounded to float first and stored back as double.
void Rec709EncodeVector(double v[3]);
void AdobeRgbEncodeVector(double v[3]);
void SrgbEncodeVector(double v[3]);
void GammaEncodeVector(double v[3], float gamma);

// Curve of a transfer type on one element (rounded to float first); another type returns x.
double EncodeTransfer(int type, double x, float gamma);

// out = in with every column through the curve of type; any other type copies in.
void ApplyTransferToColumns(const ColorMatrix& in, int type, ColorMatrix& out, float gamma);

// Double-precision sRGB, odd-symmetric.
double SrgbDecodeDouble(double x);
double SrgbEncodeDouble(double x);
