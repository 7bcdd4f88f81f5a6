#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "colormath/chromatic_adaptation.h"
#include "colormath/color_temperature.h"
#include "colormath/matrix_ops.h"
#include "colormath/rgb_to_xyz.h"

namespace {

const double kD65[3] = {0.95047, 1, 1.08883};
const double kD50[3] = {0.96422, 1, 0.82521};
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Bradford, TabulatedInverseUndoesTheConeMatrix) {
  ColorMatrix product;
  MultiplyMatrices(BradfordInverse(), BradfordMatrix(), product);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(product[i], i % 4 == 0 ? 1 : 0, 1e-6) << i;
  EXPECT_EQ(BradfordMatrix()[0], double(0.8951f));
  EXPECT_EQ(BradfordInverse()[8], double(0.9684867f));
}

TEST(Bradford, ConeMatrixAndInverseHoldTheirFloatValuesRowByRow) {
  const float cone[9] = {0.8951f, 0.2664f, -0.1614f, -0.7502f, 1.7135f,
                         0.0367f, 0.0389f, -0.0685f, 1.0296f};
  const float inverse[9] = {0.9869929f, -0.1470543f, 0.1599627f, 0.4323053f, 0.5183603f,
                            0.0492912f, -0.0085287f, 0.0400428f, 0.9684867f};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(BradfordMatrix()[i], double(cone[i])) << i;
    EXPECT_EQ(BradfordInverse()[i], double(inverse[i])) << i;
  }
}

// Every invertible cone matrix maps the source white onto the destination white, so the white
// tests cannot tell a transposed or recomputed matrix apart; a colour away from the white can.
// Expected values: a python3 model of s = B*src, d = B*dst, (Binv*diag(d/s))*B applied to the
// colour, with B and Binv the float values above. Transposing both matrices moves these results
// by 1.5e-3 to 4e-2, transposing B alone by up to 0.3, and an inverse computed in double instead
// of the tabulated one by 7e-9 to 4e-8.
TEST(Bradford, AdaptsSrgbPrimariesFromD65ToD50ToTheseValues) {
  const struct {
    const char* what;
    double xyz[3];
    double adapted[3];
  } cases[] = {
      {"red",
       {0.4124, 0.2126, 0.0193},
       {0.43601559119458611, 0.22243124875060891, 0.013906094414217139}},
      {"blue",
       {0.1805, 0.0722, 0.9505},
       {0.14313668214320519, 0.060640195005004782, 0.71432048177832796}},
      {"a mixture",
       {0.3, 0.5, 0.2},
       {0.31576125600777705, 0.50069515295446143, 0.15517776985952636}},
  };
  for (const auto& c : cases) {
    double out[3];
    AdaptColor(kD65, c.xyz, kD50, out);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.adapted[i], 1e-12) << c.what << " " << i;
  }
}

TEST(Bradford, AdaptsWhitesAndLeavesASameWhiteAlone) {
  const double colour[3] = {0.3, 0.5, 0.2};
  double out[3];
  AdaptColor(kD65, colour, kD65, out);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], colour[i], 1e-6) << i;

  AdaptColor(kD65, kD65, kD50, out);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], kD50[i], 1e-5) << i;
  AdaptColor(kD50, kD50, kD65, out);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], kD65[i], 1e-5) << i;
}

TEST(Bradford, AdaptedPrimariesSumToTheDestinationWhite) {
  ColorMatrix srgb;
  double white[3];
  const double red[2] = {0.64, 0.33};
  ASSERT_TRUE(BuildRgbToXyzMatrix(srgb, red, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.329, white));
  ColorMatrix adapted;
  AdaptPrimaries(srgb, white, adapted, kD50);
  for (int r = 0; r < 3; ++r) {
    EXPECT_NEAR(adapted[3 * r] + adapted[3 * r + 1] + adapted[3 * r + 2], kD50[r], 1e-5) << r;
  }
  // Column by column the same as AdaptColor.
  const double green[3] = {srgb[1], srgb[4], srgb[7]};
  double expected[3];
  AdaptColor(white, green, kD50, expected);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(adapted[3 * r + 1], expected[r]);
  // The output may be the input.
  AdaptPrimaries(srgb, white, srgb, kD50);
  EXPECT_EQ(srgb, adapted);
}

TEST(Bradford, SourceWhiteWithoutConeResponseGivesNaN) {
  const double zero[3] = {0, 0, 0};
  const double nanWhite[3] = {kNaN, 1, 1};
  for (const double* src : {zero, nanWhite}) {
    double out[3] = {1, 1, 1};
    AdaptColor(src, kD65, kD50, out);
    for (double v : out) EXPECT_TRUE(std::isnan(v));
  }
}

TEST(Robertson, TableHasTheThirtyOneLines) {
  const RobertsonLine* lines = RobertsonLines();
  EXPECT_EQ(lines[0].reciprocal, DBL_MIN);
  EXPECT_EQ(lines[0].u, 0.18006);
  EXPECT_EQ(lines[0].t, -0.24341);
  EXPECT_EQ(lines[19].reciprocal, 325e-6);
  EXPECT_EQ(lines[19].u, 0.24792);
  EXPECT_EQ(lines[30].reciprocal, 600e-6);
  EXPECT_EQ(lines[30].v, 0.36051);
  EXPECT_EQ(lines[30].t, -116.45);
  for (int i = 1; i < kRobertsonLineCount; ++i) {
    EXPECT_GT(lines[i].reciprocal, lines[i - 1].reciprocal) << i;
    EXPECT_GT(lines[i].u, lines[i - 1].u) << i;
    EXPECT_LT(lines[i].t, lines[i - 1].t) << i;
  }
}

TEST(Robertson, CorrelatedColourTemperatures) {
  const struct {
    double xyz[3];
    int result;
    double kelvin;
  } cases[] = {
      {{0.95047, 1, 1.08883}, 0, 6502},
      {{0.96422, 1, 0.82521}, 0, 5002},
      {{1.0985, 1, 0.35585}, 0, 2856},
      {{0, 0, 0}, -1, 0},
      {{1e-21, 1e-21, 1e-21}, -1, 0},
      {{0.7, 0.3, 0}, -1, 0},         // deep red, far below the locus
      {{1.4911, 1, 0.05344}, -1, 0},  // about 1500 K: colder than the 600 line
      {{1, 1, 10}, -1, 0},            // deep blue beyond the first line
      {{kNaN, 1, 1}, -1, 0},
      {{1, 0, -1.0 / 3}, -1, 0},  // X + 15Y + 3Z = 0
  };
  for (const auto& c : cases) {
    double kelvin = -123;
    EXPECT_EQ(ComputeColorTemperature(c.xyz, &kelvin), c.result) << c.kelvin;
    if (c.result == 0) {
      EXPECT_NEAR(kelvin, c.kelvin, 2) << c.kelvin;
    } else {
      EXPECT_EQ(kelvin, -123) << "output written on failure";
    }
  }
}

TEST(Robertson, TinyXAloneIsNotBlack) {
  // Only all three below 1e-20 count as black; this one goes on to the lines.
  const double xyz[3] = {1e-21, 1, 0};
  double kelvin = -123;
  ASSERT_EQ(ComputeColorTemperature(xyz, &kelvin), 0);
  EXPECT_TRUE(std::isfinite(kelvin));
  EXPECT_GT(kelvin, 1667);
}

}  // namespace
