// Bradford chromatic adaptation.
#pragma once

#include "colormath/color_types.h"

// Bradford cone matrix and its tabulated inverse, as single-precision values held as doubles.
const ColorMatrix& BradfordMatrix();
const ColorMatrix& BradfordInverse();

// Adapts xyz from srcWhite to dstWhite. A source white whose cone response has a zero or
// non-finite component gives NaN in every component.
void AdaptColor(const double srcWhite[3], const double xyz[3], const double dstWhite[3],
                double out[3]);

// AdaptColor on each column of in, written as the columns of out.
void AdaptPrimaries(const ColorMatrix& in, const double srcWhite[3], ColorMatrix& out,
                    const double dstWhite[3]);
