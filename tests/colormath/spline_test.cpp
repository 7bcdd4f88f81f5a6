#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "colormath/akima_spline_interpolation.h"
#include "colormath/almost_equal.h"
#include "colormath/cubic_hermite_spline_interpolation.h"
#include "colormath/spline_interpolation.h"

namespace {

using Vec = std::vector<double>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::string ErrorText(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "<no error>";
}

SplineInterpolation HermiteEvaluator(const Vec& x, const Vec& y, const Vec& slopes) {
  Vec coefficients;
  EXPECT_TRUE(CubicHermiteSplineInterpolation::ComputeCoefficients(x, y, slopes, coefficients));
  SplineInterpolation s;
  s.Initialize(x, coefficients);
  return s;
}

struct ErrorCase {
  const char* what;
  Vec x, y, z;
  const char* text;
};

TEST(SplineErrors, InitializeChecksInOrder) {
  const ErrorCase cases[] = {
      {"both empty", {}, {}, {}, "Points Array Empty!"},
      {"no coefficients", {0}, {}, {}, "Coefficients Array Empty!"},
      {"one knot", {0}, {1, 2, 3, 4}, {}, "Points Array Size out of range."},
      {"4n coefficients",
       {0, 1},
       {1, 2, 3, 4, 5, 6, 7, 8},
       {},
       "Coefficients Array size out of range."},
      {"too few coefficients",
       {0, 1, 2},
       {1, 2, 3, 4},
       {},
       "Coefficients Array size out of range."},
  };
  for (const auto& c : cases) {
    SplineInterpolation s;
    EXPECT_EQ(ErrorText([&] { s.Initialize(c.x, c.y); }), c.text) << c.what;
    EXPECT_TRUE(std::isnan(s.Evaluate(0))) << c.what << ": a failed load leaves nothing loaded";
  }
}

TEST(SplineErrors, ComputeCoefficientsChecksInOrder) {
  const ErrorCase cases[] = {
      {"all empty", {}, {}, {}, "Points Array Empty!"},
      {"y empty", {0, 1}, {}, {}, "Values Array Empty!"},
      {"slopes empty", {0, 1}, {0, 1}, {}, "Slopes Array Empty!"},
      {"one point", {0}, {0}, {0}, "Points Array Size out of range."},
      {"y short", {0, 1}, {0}, {0, 0}, "ArgumentVectorsSameLength"},
      {"slopes long", {0, 1}, {0, 1}, {0, 0, 0}, "ArgumentVectorsSameLength"},
  };
  for (const auto& c : cases) {
    Vec out;
    EXPECT_EQ(ErrorText([&] {
                CubicHermiteSplineInterpolation::ComputeCoefficients(c.x, c.y, c.z, out);
              }),
              c.text)
        << c.what;
  }
}

TEST(SplineErrors, ComputeSlopesChecksInOrder) {
  const ErrorCase cases[] = {
      {"x empty", {}, {1}, {}, "Points Array Empty!"},
      {"y empty", {0, 1, 2, 3, 4}, {}, {}, "Values Array Empty!"},
      {"four points", {0, 1, 2, 3}, {0, 1, 2, 3}, {}, "Points Array Size out of range."},
      {"four points, y mismatched", {0, 1, 2, 3}, {0, 1}, {}, "Points Array Size out of range."},
      {"y short", {0, 1, 2, 3, 4}, {0, 1, 2, 3}, {}, "ArgumentVectorsSameLength"},
  };
  for (const auto& c : cases) {
    Vec slopes;
    EXPECT_EQ(ErrorText([&] { AkimaSplineInterpolation::ComputeSlopes(c.x, c.y, slopes); }), c.text)
        << c.what;
  }
}

TEST(SplineSearch, FindsSegmentByBinarySearchAndExtendsTheEnds) {
  const SplineInterpolation s = HermiteEvaluator({0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
  const struct {
    double t;
    int segment;
  } cases[] = {{-5, 0}, {0, 0}, {0.5, 0}, {1, 1}, {2.5, 2}, {3.99, 3}, {4, 3}, {100, 3}, {kNaN, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(s.FindSegment(c.t), c.segment) << "t=" << c.t;
  }
}

TEST(SplineEvaluation, TwoKnotsWithChordSlopesAreOneLineEverywhere) {
  // Segment 0 serves every t, inside and outside the knots.
  const SplineInterpolation s = HermiteEvaluator({1, 3}, {2, 6}, {2, 2});
  for (double t : {-10.0, 1.0, 2.0, 3.0, 8.5}) {
    double value = 0;
    double second = 1;
    EXPECT_NEAR(s.Evaluate(t), 2 * t, 1e-12) << t;
    EXPECT_NEAR(s.EvaluateDerivatives(t, &value, &second), 2, 1e-12) << t;
    EXPECT_NEAR(value, 2 * t, 1e-12);
    EXPECT_NEAR(second, 0, 1e-12);
    EXPECT_NEAR(s.EvaluateIntegral(t), (t * t - 1), 1e-12) << t;
  }
}

TEST(SplineEvaluation, HermiteWithExactSlopesReproducesACubicInsideAndOutside) {
  // y = x^3 - 2x on uneven knots; the end cubics extrapolate the same polynomial.
  const Vec x = {-1, 0, 0.5, 2, 3};
  Vec y, slopes;
  for (double v : x) {
    y.push_back(v * v * v - 2 * v);
    slopes.push_back(3 * v * v - 2);
  }
  const SplineInterpolation s = HermiteEvaluator(x, y, slopes);
  for (double t : {-3.0, -1.0, -0.25, 0.5, 1.7, 3.0, 4.5}) {
    double value = 0;
    double second = 0;
    const double first = s.EvaluateDerivatives(t, &value, &second);
    EXPECT_NEAR(s.Evaluate(t), t * t * t - 2 * t, 1e-9) << t;
    EXPECT_NEAR(value, t * t * t - 2 * t, 1e-9) << t;
    EXPECT_NEAR(first, 3 * t * t - 2, 1e-9) << t;
    EXPECT_NEAR(s.EvaluateDerivative(t), 3 * t * t - 2, 1e-9) << t;
    EXPECT_NEAR(second, 6 * t, 1e-9) << t;
    // Integral from the first knot, -1: F(t) - F(-1) with F = t^4/4 - t^2.
    EXPECT_NEAR(s.EvaluateIntegral(t), (t * t * t * t / 4 - t * t) - (0.25 - 1), 1e-9) << t;
  }
}

TEST(SplineEvaluation, UnloadedEvaluatorGivesNaN) {
  const SplineInterpolation s;
  double value = 0;
  double second = 0;
  EXPECT_TRUE(std::isnan(s.Evaluate(0.5)));
  EXPECT_TRUE(std::isnan(s.EvaluateDerivatives(0.5, &value, &second)));
  EXPECT_TRUE(std::isnan(value) && std::isnan(second));
  EXPECT_TRUE(std::isnan(s.EvaluateDerivative(0.5)));
  EXPECT_TRUE(std::isnan(s.EvaluateIntegral(0.5)));
}

TEST(AkimaSlopes, FivePointsTakeOnlyTheMiddleSlopeFromTheWeights) {
  // d = 0, 0, 1, 0 -> w1 = 0, w3 = 1, so slope 2 = (w3 d1 + w1 d2) / (w3 + w1) = 0; the end
  // slopes come from the parabolas through (0,0),(1,0),(2,0) and (2,0),(3,1),(4,1).
  Vec slopes;
  ASSERT_TRUE(AkimaSplineInterpolation::ComputeSlopes({0, 1, 2, 3, 4}, {0, 0, 0, 1, 1}, slopes));
  const Vec expected = {0, 0, 0, 0.5, -0.5};
  ASSERT_EQ(slopes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(slopes[i], expected[i], 1e-12) << i;
  }
}

TEST(AkimaSlopes, CollinearDataGivesTheCommonSlopeEverywhere) {
  const Vec x = {0, 0.5, 2, 2.2, 3, 7, 7.5};
  Vec y;
  for (double v : x) y.push_back(2 * v + 1);
  Vec slopes;
  ASSERT_TRUE(AkimaSplineInterpolation::ComputeSlopes(x, y, slopes));
  ASSERT_EQ(slopes.size(), x.size());
  for (double s : slopes) EXPECT_NEAR(s, 2, 1e-12);
}

// Where both neighbouring weights are (almost) zero, the knot sits between two straight runs and
// its slope is the mean of the two chords weighted by the opposite interval:
// ((x[i] - x[i-1]) * d[i] + (x[i+1] - x[i]) * d[i-1]) / (x[i+1] - x[i-1]). Only uneven knots
// tell that apart from the plain mean or from weighting each chord by its own interval. The
// expected slopes come from a python3 model of the Akima steps (chords, weights, inner slopes,
// end parabolas) worked by hand as well:
// - uneven runs: chords 2, 1, 1, 0, 0, .5, .5, 1, .25. Knot 3 (runs of slope 1 and 0, intervals
//   1 and 3) gives (1*0 + 3*1) / 4 = .75, knot 5 (runs 0 and .5, intervals 1 and 2) gives
//   (1*.5 + 2*0) / 3 = 1/6. Knot 7 has only its left weight zero and takes the weighted form, d[6].
//   The end parabolas through (0,0), (1,2), (2,3) and (10,5.5), (12,7.5), (13,7.75) give 2.5, 1.5
//   and .5, 0.
// - rounding-sized weight: the right-hand weight at knot 2 is 1e-16, below the tolerance, so the
//   knot takes (1*0 + 3*1) / 4 = .75 rather than the weighted form's 1.
TEST(AkimaSlopes, StraightRunsAroundAKnotGiveTheIntervalWeightedMean) {
  const struct {
    const char* what;
    Vec x, y, slopes;
  } cases[] = {
      {"uneven runs",
       {0, 1, 2, 3, 6, 7, 9, 10, 12, 13},
       {0, 2, 3, 4, 4, 4, 5, 5.5, 7.5, 7.75},
       {2.5, 1.5, 1, 0.75, 0, 1.0 / 6, 0.5, 0.5, 0.5, 0}},
      {"rounding-sized weight",
       {0, 1, 2, 5, 6, 7},
       {-2, -1, 0, 0, 1e-16, 1},
       {1, 1, 0.75, 5e-17, 0.5, 1.5}},
  };
  for (const auto& c : cases) {
    Vec slopes;
    ASSERT_TRUE(AkimaSplineInterpolation::ComputeSlopes(c.x, c.y, slopes)) << c.what;
    ASSERT_EQ(slopes.size(), c.slopes.size()) << c.what;
    for (size_t i = 0; i < slopes.size(); ++i)
      EXPECT_NEAR(slopes[i], c.slopes[i], 1e-14) << c.what << " " << i;
  }
  // The fitted curve between the runs, from the same model's Hermite cubics.
  AkimaSplineInterpolation a;
  a.Fit(cases[0].x, cases[0].y);
  const double expected[][2] = {
      {2.5, 3.53125}, {4.5, 4.28125}, {6.5, 3.9791666666666665}, {8, 4.416666666666667}};
  for (const auto& e : expected) EXPECT_NEAR(a.Evaluate(e[0]), e[1], 1e-13) << e[0];
}

TEST(AkimaSlopes, WeightsFollowTheFlatSideNearAStep) {
  // A step between 3 and 4: Akima keeps the flat runs flat instead of overshooting.
  AkimaSplineInterpolation a;
  a.Fit({0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 1, 1, 1, 1});
  for (double t = 0; t <= 7; t += 0.125) {
    EXPECT_GE(a.Evaluate(t), -1e-12) << t;
    EXPECT_LE(a.Evaluate(t), 1 + 1e-12) << t;
  }
  EXPECT_NEAR(a.Evaluate(1.5), 0, 1e-12);
  EXPECT_NEAR(a.Evaluate(5.5), 1, 1e-12);
}

TEST(AkimaSpline, IdentityRampOver256KnotsIsReproduced) {
  Vec x, y;
  for (int i = 0; i < 256; ++i) {
    x.push_back(i / 255.0);
    y.push_back(257.0 * i / 65535.0);
  }
  AkimaSplineInterpolation a;
  a.Fit(x, y);
  for (int i = 0; i < 256; ++i) {
    EXPECT_NEAR(a.Evaluate(i / 255.0), i / 255.0, 1e-12) << i;
    EXPECT_NEAR(a.Evaluate((i + 0.5) / 255.0), (i + 0.5) / 255.0, 1e-12) << i;
  }
}

TEST(AkimaSpline, EveryOperationDispatchesThroughTheInterface) {
  AkimaSplineInterpolation akima(false, true);
  akima.Fit({0, 1, 2, 3, 4}, {0, 1, 4, 9, 16});
  const ISpline& s = akima;
  EXPECT_FALSE(s.CanDifferentiate());
  EXPECT_TRUE(s.CanIntegrate());
  // The data is x^2; Akima matches it at the knots and follows its shape.
  EXPECT_NEAR(s.Evaluate(3), 9, 1e-12);
  EXPECT_NEAR(s.EvaluateDerivative(0), 0, 1e-12);
  double value = 0;
  double second = 0;
  EXPECT_NEAR(s.EvaluateDerivatives(4, &value, &second), 8, 1e-12);
  EXPECT_NEAR(value, 16, 1e-12);
  EXPECT_NEAR(s.EvaluateIntegral(4), 64.0 / 3, 1e-9);
}

TEST(AkimaSpline, NaNInputGivesNaNWithoutFailing) {
  AkimaSplineInterpolation a;
  a.Fit({0, 1, 2, 3, 4, 5}, {0, 1, kNaN, 3, 4, 5});
  EXPECT_TRUE(std::isnan(a.Evaluate(2.5)));
  EXPECT_TRUE(std::isnan(a.Evaluate(kNaN)));

  AkimaSplineInterpolation clean;
  clean.Fit({0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});
  EXPECT_TRUE(std::isnan(clean.Evaluate(kNaN)));
  EXPECT_TRUE(std::isnan(clean.EvaluateIntegral(kNaN)));
}

TEST(AkimaSpline, EqualNeighbouringKnotsGiveNonFiniteValuesNotAFault) {
  AkimaSplineInterpolation a;
  a.Fit({0, 1, 1, 2, 3}, {0, 1, 2, 3, 4});
  EXPECT_FALSE(std::isfinite(a.Evaluate(1.5)));
}

TEST(AlmostEqualTest, ComparesWithZeroAbsolutelyAndOtherwiseRelatively) {
  const struct {
    double a, b;
    bool equal;
  } cases[] = {
      {0, 0, true},        {1e-15, 0, true},     {-1e-15, 0, true},    {2e-15, 0, false},
      {kInf, 0, false},    {kInf, kInf, true},   {-kInf, kInf, false}, {kNaN, 0, false},
      {kNaN, kNaN, false}, {1, 1 + 2e-16, true}, {1, 1.001, false},    {1e20, 1e20 + 1e4, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AlmostEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  }
}

}  // namespace
