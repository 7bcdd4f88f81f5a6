/*
 * Tests the chromaticity-to-XYZ matrix builder against a plain double-precision reference, and
 * checks that every degenerate input fails with zeroed output. It also pins InvertMatrix's
 * singularity threshold and the exact digits of its single-precision steps. Further checks cover
 * the small matrix and vector operations, including calls whose output is also an input, NaN
 * handling in ClampMatrix, and the ColorEngineMath wrapper that keeps a working matrix, its
 * inverse and the last white in step with SetGamut.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colormath/color_engine_math.h"
#include "colormath/matrix_ops.h"
#include "colormath/rgb_to_xyz.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Plain double-precision reference: columns (x, y, 1-x-y) scaled so that M*(1,1,1) = white.
ColorMatrix ReferenceRgbToXyz(const double xy[8]) {
  // Rows of p are x, y and z; column k is primary k. The white's XYZ with Y = 1 is w, s solves p *
  // s = w by Cramer's rule, and column k is then scaled by s[k].
  double p[3][3];
  for (int k = 0; k < 3; ++k) {
    p[0][k] = xy[2 * k];
    p[1][k] = xy[2 * k + 1];
    p[2][k] = 1 - xy[2 * k] - xy[2 * k + 1];
  }
  // White XYZ at Y = 1: X = x / y and Z = (1 - x - y) / y. For D65, X = 0.3127 / 0.329 ≈ 0.9505.
  const double w[3] = {xy[6] / xy[7], 1, (1 - xy[6] - xy[7]) / xy[7]};
  const double det = p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
                     p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                     p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
  double s[3];
  for (int k = 0; k < 3; ++k) {
    double q[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) q[r][c] = c == k ? w[r] : p[r][c];
    s[k] = (q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) -
            q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
            q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0])) /
           det;
  }
  ColorMatrix m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[3 * r + c] = p[r][c] * s[c];
  return m;
}

// Rec. 709 primaries with the D65 white, ordered rx, ry, gx, gy, bx, by, wx, wy.
const double kRec709[8] = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};

bool BuildFrom(const double xy[8], ColorMatrix& out, double white[3]) {
  const double red[2] = {xy[0], xy[1]};
  return BuildRgbToXyzMatrix(out, red, xy[2], xy[3], xy[4], xy[5], xy[6], xy[7], white);
}

TEST(RgbToXyz, Rec709WithD65MatchesADoubleComputation) {
  ColorMatrix m;
  double white[3];
  ASSERT_TRUE(BuildFrom(kRec709, m, white));
  const ColorMatrix ref = ReferenceRgbToXyz(kRec709);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], ref[i], 1e-6) << i;
  // Each row sum is M * (1,1,1), which must equal the white: X ≈ 0.9505, Y = 1, Z = 0.3583 / 0.329
  // ≈ 1.0891.
  const double rowSums[3] = {0.9505, 1, 1.0891};
  for (int r = 0; r < 3; ++r) {
    EXPECT_NEAR(m[3 * r] + m[3 * r + 1] + m[3 * r + 2], rowSums[r], 5e-5) << r;
  }
  EXPECT_NEAR(white[0], 0.3127 / 0.329, 1e-15);
  EXPECT_EQ(white[1], 1);
  EXPECT_NEAR(white[2], (1 - 0.3127 - 0.329) / 0.329, 1e-15);
}

TEST(RgbToXyz, DegenerateGamutsFailWithZeros) {
  const struct {
    const char* what;
    double xy[8];
  } cases[] = {
      {"all zero", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"collinear primaries", {0.1, 0.1, 0.2, 0.2, 0.3, 0.3, 0.3127, 0.329}},
      {"two equal primaries", {0.64, 0.33, 0.64, 0.33, 0.15, 0.06, 0.3127, 0.329}},
      {"white y zero", {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0}},
      {"NaN primary", {0.64, kNaN, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.329}},
      {"NaN white", {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, kNaN, 0.329}},
      {"infinite primary", {0.64, 0.33, HUGE_VAL, 0.60, 0.15, 0.06, 0.3127, 0.329}},
      {"white y denormal", {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 1e-320}},
  };
  // Output is pre-filled with 7, so each failure is seen to write zeros into both the matrix and
  // the white. The cases cover a singular primary matrix, a white y of zero or subnormal, and
  // non-finite values.
  for (const auto& c : cases) {
    ColorMatrix m;
    m.fill(7);
    double white[3] = {7, 7, 7};
    EXPECT_FALSE(BuildFrom(c.xy, m, white)) << c.what;
    for (double e : m) EXPECT_EQ(e, 0) << c.what;
    for (double e : white) EXPECT_EQ(e, 0) << c.what;
  }
}

TEST(RgbToXyz, WhiteOnAPrimaryEdgeFailsOnTheScaleFactors) {
  // The white lies on the line from red to green, so the blue scale factor is 0.
  const double xy[8] = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.47, 0.465};
  // The white is the midpoint of red and green: 0.64 - 0.34 * 0.5 = 0.47 and 0.33 + 0.27 * 0.5 =
  // 0.465.
  ColorMatrix m;
  double white[3];
  EXPECT_FALSE(BuildFrom(xy, m, white));
}

// A diagonal d has determinant d^3, so 1e-6 inverts and 1e-9 fails. The threshold lies between
// them, and -1e-6 also inverts, so it is on the determinant's magnitude.
TEST(InvertMatrixTest, ThresholdIsAnOpenIntervalOfTheFloatDeterminant) {
  const struct {
    double diagonal;
    bool inverts;
  } cases[] = {{0.01, true}, {0.001, false}, {0, false}, {-0.01, true}, {2, true}};
  for (const auto& c : cases) {
    const ColorMatrix in = {c.diagonal, 0, 0, 0, c.diagonal, 0, 0, 0, c.diagonal};
    ColorMatrix out;
    // Pre-filled with 42, so a failed inversion is seen to leave the output untouched.
    out.fill(42);
    EXPECT_EQ(InvertMatrix(out, in), c.inverts) << c.diagonal;
    for (int i = 0; i < 9; ++i) {
      // i % 4 == 0 picks the diagonal entries 0, 4 and 8.
      const double expected = !c.inverts ? 42 : (i % 4 == 0 ? 1 / c.diagonal : 0);
      // A relative tolerance plus a tiny absolute term, so the zero off-diagonal entries must be
      // near 0.
      EXPECT_NEAR(out[i], expected, 1e-5 * std::fabs(expected) + 1e-12) << c.diagonal << " " << i;
    }
  }
}

TEST(InvertMatrixTest, GeneralMatrixInvertsToSinglePrecision) {
  const ColorMatrix a = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
  ColorMatrix inv;
  ASSERT_TRUE(InvertMatrix(inv, a));
  ColorMatrix product;
  MultiplyMatrices(a, inv, product);
  double worst = 0;
  for (int i = 0; i < 9; ++i) {
    worst = std::fmax(worst, std::fabs(product[i] - (i % 4 == 0 ? 1 : 0)));
  }
  // The product with the inverse must be within 1e-6 of the identity, but not within 1e-12,
  // because the float reciprocal limits precision.
  EXPECT_LT(worst, 1e-6);
  // The reciprocal of the determinant is a float, so the result is not the double inverse.
  EXPECT_GT(worst, 1e-12);
}

// The digits of the single-precision steps: first-row cofactors, determinant and reciprocal as
// floats, out[0], out[3] and out[6] as float products, the other six double cofactors times the
// float reciprocal. Expected values come from a python3 model of exactly those steps (floats by
// struct.pack('f') rounding of the double result, which is exact for one +, -, * or /). The same
// model with the cofactors kept in double moves out[0] by 2.4e-7 (sRGB) and 6e-8 (Bradford) and
// out[6] by 4e-9 and 9e-10; an all-double inverse moves every entry by 1e-10 to 1e-7.
TEST(InvertMatrixTest, SinglePrecisionStepsGiveTheirOwnLastDigits) {
  const struct {
    const char* what;
    ColorMatrix in;
    double inverse[9];
  } cases[] = {
      {"sRGB to XYZ",
       {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505},
       {3.2406253814697266, -1.5372080064754485, -0.49862860981292711, -0.96893072128295898,
        1.8757561026967764, 0.041517524768400205, 0.055710118263959885, -0.20402105514621735,
        1.0569959658153532}},
      {"Bradford cone matrix (float entries)",
       {0.8951f, 0.2664f, -0.1614f, -0.7502f, 1.7135f, 0.0367f, 0.0389f, -0.0685f, 1.0296f},
       {0.98699295520782471, -0.14705426289465753, 0.15996265597926046, 0.43230524659156799,
        0.5183602731555893, 0.049291227642757264, -0.0085286656394600868, 0.040042819557053411,
        0.96848668786017933}},
  };
  for (const auto& c : cases) {
    ColorMatrix out;
    ASSERT_TRUE(InvertMatrix(out, c.in)) << c.what;
    // The 1e-13 tolerance pins the single-precision digits, which differ from a double inverse by
    // up to 2.4e-7.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(out[i], c.inverse[i], 1e-13) << c.what << " " << i;
    // The first-column entries are float products, so they must convert to float and back
    // unchanged.
    for (int i : {0, 3, 6})
      EXPECT_EQ(out[i], double(float(out[i]))) << c.what << " " << i << " is a float";
  }
}

TEST(InvertMatrixTest, NonFiniteInputFailsAndLeavesTheOutput) {
  // A NaN, an infinity and 1e200, whose cube overflows even a double; each must fail without
  // touching out.
  for (double bad : {kNaN, HUGE_VAL, 1e200}) {
    const ColorMatrix in = {bad, 0, 0, 0, bad, 0, 0, 0, bad};
    ColorMatrix out;
    out.fill(42);
    EXPECT_FALSE(InvertMatrix(out, in)) << bad;
    EXPECT_EQ(out[0], 42);
  }
}

// Matrices are row-major: ab[0] = 1*2 + 2*1 + 3*0 = 4.
TEST(MatrixOps, ProductsTransposeAndColumns) {
  const ColorMatrix a = {1, 2, 3, 4, 5, 6, 7, 8, 10};
  const ColorMatrix b = {2, 0, 1, 1, 3, 0, 0, 1, 4};
  ColorMatrix ab;
  MultiplyMatrices(a, b, ab);
  EXPECT_EQ(ab, (ColorMatrix{4, 9, 13, 13, 21, 28, 22, 34, 47}));
  ColorMatrix in;
  TransformColumns(b, a, in);  // a * b
  EXPECT_EQ(in, ab);

  ColorMatrix t;
  TransposeMatrix(a, t);
  EXPECT_EQ(t, (ColorMatrix{1, 4, 7, 2, 5, 8, 3, 6, 10}));

  const double v[3] = {1, -1, 2};
  double out[3];
  // MultiplyMatrixVector returns its output pointer. out[0] = 1 - 2 + 6 = 5.
  EXPECT_EQ(MultiplyMatrixVector(out, a, v), out);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[1], 11);
  EXPECT_EQ(out[2], 19);
  double rgb[3] = {1, -1, 2};
  // With rgb as both input and output, every input component must be read before any is
  // overwritten, so out[2] still gives 19.
  ConvertRgbToXyz(rgb, a, rgb);  // output may be the input
  EXPECT_EQ(rgb[2], 19);
  EXPECT_EQ(rgb[0], 5);

  ColorMatrix self = a;
  // In-place squaring must still give a²[0] = 1*1 + 2*4 + 3*7 = 30.
  MultiplyMatrices(self, self, self);
  EXPECT_EQ(self[0], 1 + 8 + 21);
  // After an in-place transpose, self[1] holds the old self[3], row 1 of a² times column 0 of a:
  // 4*1 + 5*4 + 6*7 = 66.
  TransposeMatrix(self, self);
  EXPECT_EQ(self[1], 4 * 1 + 5 * 4 + 6 * 7);
}

TEST(MatrixOps, SetMatrixColumnRejectsColumnsOutsideTheMatrix) {
  ColorMatrix m{};
  const double v[3] = {1, 2, 3};
  // Column 2 of a row-major matrix is entries 2, 5 and 8.
  ASSERT_TRUE(SetMatrixColumn(m, 2, v));
  EXPECT_EQ(m, (ColorMatrix{0, 0, 1, 0, 0, 2, 0, 0, 3}));
  // Each rejected column leaves the matrix as it was, as the check after the loop shows.
  for (int column : {-1, 3, 1000}) {
    EXPECT_FALSE(SetMatrixColumn(m, column, v)) << column;
  }
  EXPECT_EQ(m, (ColorMatrix{0, 0, 1, 0, 0, 2, 0, 0, 3}));
}

TEST(MatrixOps, ScaleVectorUsesTheFloatFactor) {
  double v[3] = {1, 2, -3};
  // ScaleVector returns its argument, and the factor is widened from float, so v[0] is
  // double(0.1f), not 0.1.
  EXPECT_EQ(ScaleVector(v, 0.1f), v);
  EXPECT_EQ(v[0], double(0.1f));
  EXPECT_EQ(v[2], -3 * double(0.1f));
}

TEST(MatrixOps, ClampMatrixKeepsNaN) {
  // Entries are clamped to [0, 1]: -HUGE_VAL gives 0 and HUGE_VAL gives 1, while NaN at index 5
  // stays NaN. The call is expected to return 1 here.
  ColorMatrix m = {-0.5, 0, 0.25, 1, 1.5, kNaN, -HUGE_VAL, HUGE_VAL, 0.999};
  EXPECT_EQ(ClampMatrix(m), 1);
  const double expected[9] = {0, 0, 0.25, 1, 1, 0, 0, 1, 0.999};
  for (int i = 0; i < 9; ++i) {
    if (i == 5) {
      EXPECT_TRUE(std::isnan(m[i]));
    } else {
      EXPECT_EQ(m[i], expected[i]) << i;
    }
  }
}

TEST(EngineMath, SetGamutFillsTheWorkingPairAndTheLastWhite) {
  ColorEngineMath math;
  // The default gamma is exactly representable as a float, so it can be compared exactly.
  EXPECT_EQ(math.Gamma(), 2.19921875f);
  const GamutXy srgb = {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f};
  ASSERT_TRUE(math.SetGamut(srgb));
  ColorMatrix product;
  MultiplyMatrices(math.WorkingMatrix(), math.WorkingInverse(), product);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(product[i], i % 4 == 0 ? 1 : 0, 1e-6) << i;
  EXPECT_NEAR(math.LastWhite()[0], 0.3127 / 0.329, 1e-6);
  // Row 1 of the working matrix sums to the white's Y, which is 1 because the white is built at Y
  // = 1.
  EXPECT_NEAR(math.WorkingMatrix()[3] + math.WorkingMatrix()[4] + math.WorkingMatrix()[5], 1, 1e-6);

  // The same primaries as GamutXyY: the Y values are ignored.
  ColorEngineMath other;
  // Every Y entry is 9, yet the matrices match the xy build exactly, so SetGamutXyY reads only x
  // and y.
  const GamutXyY xyY = {0.64f, 0.33f, 9, 0.30f, 0.60f, 9, 0.15f, 0.06f, 9, 0.3127f, 0.329f, 9};
  ASSERT_TRUE(other.SetGamutXyY(xyY));
  EXPECT_EQ(other.WorkingMatrix(), math.WorkingMatrix());
  EXPECT_EQ(other.WorkingInverse(), math.WorkingInverse());
}

TEST(EngineMath, DegenerateGamutClearsTheWorkingPair) {
  ColorEngineMath math;
  ASSERT_TRUE(math.SetGamut({0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f}));
  // Collinear primaries make SetGamut fail and zero the matrix, the inverse and the last white,
  // discarding the earlier good gamut.
  EXPECT_FALSE(math.SetGamut({0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3127f, 0.329f}));
  for (double e : math.WorkingMatrix()) EXPECT_EQ(e, 0);
  for (double e : math.WorkingInverse()) EXPECT_EQ(e, 0);
  EXPECT_EQ(math.LastWhite()[1], 0);
}

TEST(EngineMath, GammaCurveUsesTheEngineGamma) {
  ColorEngineMath math;
  // With gamma 2, encoding is v^(1/2): 0.25 gives 0.5 and 0.0625 gives 0.25, and the sign is kept,
  // so -0.25 gives -0.5.
  math.SetGamma(2.0f);
  EXPECT_NEAR(math.GammaEncode(0.25f), 0.5f, 1e-7);
  double v[3] = {0.25, 0.0625, -0.25};
  math.GammaEncodeVector(v);
  EXPECT_NEAR(v[1], 0.25, 1e-7);
  EXPECT_NEAR(v[2], -0.5, 1e-7);
  ColorMatrix out;
  // The transfer is applied to each entry: diagonal 0.25 gives 0.5 and 0.0625 gives 0.25.
  math.ApplyTransferToColumns({0.25, 0, 0, 0, 1, 0, 0, 0, 0.0625}, kTransferGamma, out);
  EXPECT_NEAR(out[0], 0.5, 1e-7);
  EXPECT_NEAR(out[8], 0.25, 1e-7);
}

}  // namespace
