// The re-gamma records the AMD display sends, made from a GDI ramp (3 x 256 unsigned 16-bit
// values). Copied, the ramp goes into the R1 record unchanged. Resampled, it is re-indexed on an
// encoded input axis: entry i holds the ramp's value at encode(i / 255), read off an Akima spline
// per channel through the ramp's 256 entries at m / 255.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/adl/adl_records.h"

using EncodeCurve = std::function<double(double)>;
using RampChannels = uint16_t[3][adl::kRampEntries];

// 1 above 1, 0 for a value not above 0 (NaN as well), the value otherwise.
double ClampRegammaValue(double v);
// The clamped value times 65535, truncated toward zero.
uint16_t RegammaEntry(double v);

// Feature word 16, the resampled ramp, the rest zero. The input positions are single-precision
// (i / 255 and its encoding both rounded to float).
adl::RegammaR1 BuildRegammaFromRamp(const RampChannels& ramp, const EncodeCurve& encode);
// The ramp copied as it stands; feature word and tail zero.
adl::RegammaR1 RegammaR1OfRamp(const RampChannels& ramp);
