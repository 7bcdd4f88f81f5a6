// RGB -> XYZ matrix of a set of chromaticities, normalised to white luminance 1.
#pragma once

#include "colormath/color_types.h"

// Builds the matrix whose columns are the XYZ of red, green and blue scaled so that
// out * (1, 1, 1) is the white (wx/wy, 1, (1-wx-wy)/wy), which is written to white.
// False with out and white set to zeros when an input is not finite, wy is 0 or the primaries
// are collinear (their matrix cannot be inverted). Also false, with the scaled matrix in out,
// when the scale factors are too small to invert.
bool BuildRgbToXyzMatrix(ColorMatrix& out, const double red[2], double gx, double gy, double bx,
                         double by, double wx, double wy, double white[3]);
