/*
 * Checks the float transfer curves against closed-form values and their NaN handling. It also
 * checks the double-array and column-matrix wrappers and the double-precision sRGB pair. Scalar
 * float cases are compared within 2e-6. The wrapper cases demand exact equality with the scalar
 * float curve, so a wrapper must round each input to float and widen the float result back to
 * double.
 */
#include "colormath/transfer_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The power segment of the 709 curve, in double, used as the expected value at the break and on
// its mirrored negative side.
double Rec709Power(double x) { return 1.099 * std::pow(x, 0.45) - 0.099; }

TEST(TransferCurves, ValuesAtZeroOneAndTheBreakPoints) {
  // The gamma cases expect exponent 1/2.19921875, so they hold only while kDefaultGamma encodes
  // with that exponent; adobe is the exponent 256/563, about 0.4547.
  const double g = 1 / 2.19921875;
  const double adobe = 256.0 / 563.0;
  // Negative inputs show each curve's sign rule: SrgbEncode takes -1 through its linear 12.92
  // segment to -12.92, while the 709, AdobeRgb and gamma curves mirror the positive side, so -0.01
  // gives 4.5 x -0.01 = -0.045 and -1 gives -1.
  const struct {
    const char* what;
    std::function<float(float)> curve;
    float x;
    double expected;
  } cases[] = {
      {"sRGB 0", SrgbEncode, 0, 0},
      {"sRGB 1", SrgbEncode, 1, 1},
      {"sRGB break", SrgbEncode, 0.0031308f, 12.92 * 0.0031308},
      {"sRGB above break", SrgbEncode, 0.0032f, 1.055 * std::pow(0.0032, 1 / 2.4) - 0.055},
      {"sRGB 0.5", SrgbEncode, 0.5f, 1.055 * std::pow(0.5, 1 / 2.4) - 0.055},
      {"sRGB -1 is linear", SrgbEncode, -1, -12.92},
      {"709 0", Rec709Encode, 0, 0},
      {"709 1", Rec709Encode, 1, 1},
      {"709 break takes the power", Rec709Encode, 0.018f, Rec709Power(0.018)},
      {"709 below break", Rec709Encode, 0.0179f, 4.5 * 0.0179},
      {"709 -0.01", Rec709Encode, -0.01f, -0.045},
      {"709 negative break", Rec709Encode, -0.018f, -Rec709Power(0.018)},
      {"709 -1", Rec709Encode, -1, -1},
      {"Adobe 0", AdobeRgbEncode, 0, 0},
      {"Adobe 1", AdobeRgbEncode, 1, 1},
      {"Adobe 0.5", AdobeRgbEncode, 0.5f, std::pow(0.5, adobe)},
      {"Adobe -0.5", AdobeRgbEncode, -0.5f, -std::pow(0.5, adobe)},
      {"gamma 0", [](float x) { return GammaEncode(x, kDefaultGamma); }, 0, 0},
      {"gamma 1", [](float x) { return GammaEncode(x, kDefaultGamma); }, 1, 1},
      {"gamma 0.5", [](float x) { return GammaEncode(x, kDefaultGamma); }, 0.5f, std::pow(0.5, g)},
      {"gamma -0.5", [](float x) { return GammaEncode(x, kDefaultGamma); }, -0.5f,
       -std::pow(0.5, g)},
  };
  for (const auto& c : cases) {
    // The 2e-6 tolerance allows for the float argument and float result, since every expected
    // value is computed in double.
    EXPECT_NEAR(c.curve(c.x), c.expected, 2e-6) << c.what;
  }
  // The 709 branch at the break point is the power one, which differs from 4.5 x here.
  EXPECT_GT(std::fabs(Rec709Encode(0.018f) - 4.5 * 0.018), 1e-4);
}

TEST(TransferCurves, CurvesPassNaNOn) {
  // NAN is a float constant, matching the float curves; the double sRGB forms are given kNaN
  // instead.
  for (auto curve : {SrgbEncode, Rec709Encode, AdobeRgbEncode}) {
    EXPECT_TRUE(std::isnan(curve(NAN)));
  }
  EXPECT_TRUE(std::isnan(GammaEncode(NAN, kDefaultGamma)));
  EXPECT_TRUE(std::isnan(SrgbEncodeDouble(kNaN)));
  EXPECT_TRUE(std::isnan(SrgbDecodeDouble(kNaN)));
}

TEST(TransferCurves, VectorFormsRoundEachComponentToFloat) {
  // The 1e-12 added to 0.1 vanishes when converted to float, so the exact check below passes only
  // if the vector form rounds each element to float before applying the curve.
  const double input[3] = {0.1 + 1e-12, 0.5, 0.9};
  const struct {
    std::function<void(double*)> vector;
    std::function<float(float)> curve;
  } cases[] = {
      {Rec709EncodeVector, Rec709Encode},
      {AdobeRgbEncodeVector, AdobeRgbEncode},
      {SrgbEncodeVector, SrgbEncode},
      {[](double* v) { GammaEncodeVector(v, 1.8f); }, [](float x) { return GammaEncode(x, 1.8f); }},
  };
  for (const auto& c : cases) {
    double v[3] = {input[0], input[1], input[2]};
    c.vector(v);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(v[i], double(c.curve(float(input[i])))) << i;
    }
  }
}

TEST(TransferCurves, ApplyTransferToColumnsByType) {
  // All nine elements get the same curve, so their order does not matter; 1.0/3 is not exact in
  // float and so tests the rounding.
  const ColorMatrix in = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 1.0 / 3};
  const struct {
    int type;
    std::function<float(float)> curve;
  } cases[] = {
      {kTransferGamma, [](float x) { return GammaEncode(x, 2.4f); }},
      {kTransferSrgb, SrgbEncode},
      {kTransferAdobeRgb, AdobeRgbEncode},
      {kTransferRec709, Rec709Encode},
  };
  for (const auto& c : cases) {
    ColorMatrix out{};
    // The trailing 2.4 is the gamma for kTransferGamma; the expected values for the other types
    // take no gamma.
    ApplyTransferToColumns(in, c.type, out, 2.4f);
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(out[i], double(c.curve(float(in[i])))) << c.type << " " << i;
  }
  // These type numbers match none of the curves and must leave out an exact copy of in.
  for (int type : {1, 5, -1}) {
    ColorMatrix out{};
    ApplyTransferToColumns(in, type, out, 2.4f);
    EXPECT_EQ(out, in) << type;
  }
}

TEST(SrgbDouble, EncodeAndDecode) {
  // The double form mirrors negative input, so -1 gives -1, where the float SrgbEncode gives
  // -12.92.
  EXPECT_EQ(SrgbEncodeDouble(1), 1.0);
  EXPECT_EQ(SrgbEncodeDouble(-1), -1.0);
  EXPECT_EQ(SrgbEncodeDouble(0), 0.0);
  EXPECT_EQ(SrgbEncodeDouble(-0.5), -SrgbEncodeDouble(0.5));
  // Exact equality here means the double encoder takes the linear branch at 0.0031308 itself, and
  // decoding 0.04045 likewise stays linear.
  EXPECT_EQ(SrgbEncodeDouble(0.0031308), 12.92 * 0.0031308);
  EXPECT_NEAR(SrgbEncodeDouble(0.5), 0.7353569830524495, 1e-12);
  EXPECT_EQ(SrgbDecodeDouble(0.04045), 0.04045 / 12.92);
  EXPECT_EQ(SrgbDecodeDouble(-0.5), -SrgbDecodeDouble(0.5));
  EXPECT_NEAR(SrgbDecodeDouble(1), 1, 1e-15);
  // The values 0.001 and 0.02 lie below the 0.04045 decode break and the rest lie above it, up to
  // 1.5 outside the unit range.
  for (double x : {0.001, 0.02, 0.2, 0.5, 0.99, 1.5}) {
    EXPECT_NEAR(SrgbEncodeDouble(SrgbDecodeDouble(x)), x, 1e-12) << x;
  }
}

}  // namespace
