// The Intel display's ramp resampler: each channel of a GDI ramp (3 x 256 unsigned 16-bit
// values) through an Akima spline over its 256 entries at i / 255, read off again at the same
// places. A 16-bit value survives the single-precision steps unchanged, so the result repeats
// the input (the last entry is the end value of the last segment).
#pragma once

#include "sdk/gamma_ramp_record.h"

namespace intel_color {

// Entry i of channel c: the spline's value at i / 255 rounded to float, times 65535 in single
// precision, truncated toward zero and kept in 16 bits (no clamp). Only the ramps are read and
// written; the header of `out` stays as it was. Returns 1.
int ResampleRampThroughSplines(const GammaRampRecord& in, GammaRampRecord* out);

}  // namespace intel_color
