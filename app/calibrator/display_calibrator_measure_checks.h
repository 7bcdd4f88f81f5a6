// The arithmetic of a native measurement: chromaticity from XYZ and the plausibility checks
// of the data (black below the first colour level, luminance rising within each series).
#pragma once

#include <vector>

struct XyYValue {
  double x = 0;
  double y = 0;
  double Y = 0;
};

// x = X / (X + Y + Z), y = Y / (X + Y + Z), Y unchanged. No guard: a zero sum gives NaN
// chromaticities.
XyYValue ConvertXYZToxyY(double X, double Y, double Z);

// True when `black` is above the level-17 luminance of red, green or blue. A NaN never fails.
bool BlackLevelTooHigh(double black, double red17, double green17, double blue17);

// The first k at which luminance k is above luminance k + 1 (k = 0 to size - 2), or -1.
int FirstFallingLuminance(const std::vector<XyYValue>& series);

// A luminance truncated toward zero for the log; values beyond the int range (or NaN) give 0
// rather than an undefined conversion.
int TruncatedLuminance(double luminance);
