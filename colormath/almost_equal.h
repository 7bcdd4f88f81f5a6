// The almost-equal test of the spline builders.
#pragma once

// 2^-53 and ten times it.
constexpr double kSplinePrecision = 1.1102230246251565e-16;
constexpr double kSplineTolerance = 10 * kSplinePrecision;

// Identical values (an infinity only to itself) are equal; NaN and infinities otherwise never.
// When either value is below kSplinePrecision in magnitude the test is |a - b| < kSplineTolerance
// (always so against 0), else |a - b| is taken relative to the larger magnitude.
bool AlmostEqual(double a, double b);
