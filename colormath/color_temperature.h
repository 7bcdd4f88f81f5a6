// Correlated colour temperature by Robertson's method.
#pragma once

// One isotemperature line of the CIE 1960 UCS: reciprocal temperature (1/K), u, v and slope t.
struct RobertsonLine {
  double reciprocal;
  double u;
  double v;
  double t;
};

constexpr int kRobertsonLineCount = 31;
const RobertsonLine* RobertsonLines();

// 0 and the temperature in kelvin, or -1 (kelvin unchanged) for black, for a colour that no pair
// of neighbouring lines brackets and for input that is not a number.
int ComputeColorTemperature(const double xyz[3], double* kelvin);
