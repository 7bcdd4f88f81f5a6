// The walk over the VCP list of a prepared capability string into the discrete and continuous
// records of a parse.
#pragma once

#include <cstddef>

#include "sdk/capstring/rules/cap_string_parse.h"

namespace capstring {

constexpr int kSkipLimit = 255;  // characters outside the digit range the walk passes over

// Walks the list from `start` (just inside the list's '(') with depth 1 until the ')' that closes
// the list, kSkipLimit skipped characters or the text's end. Each step consumes a '(' (deeper),
// then a ')' (shallower), then a blank; a character outside '0'..'F' after none of them is
// skipped and counted. A digit starts a two-character code: followed by '(' it is a discrete
// record with the values up to the matching ')'; otherwise a continuous record, or the code-00
// flag for code 0. Records beyond the tables' sizes are dropped.
void WalkVcpList(const CapText& text, size_t start, CapParse* out);

}  // namespace capstring
