// Number <-> text conversions used for ini values: decimal, the stream's default float format.
#pragma once

#include <string>

namespace HVOSDK {

// Six significant digits without trailing zeros: 0.6860f gives "0.686".
std::string ToString(float value);
std::string ToString(int value);

// Reads a decimal float from the start of `text` (trailing text is ignored). False, with
// `value` set to 0, when no number could be read.
bool FromString(float& value, const std::string& text);

}  // namespace HVOSDK
