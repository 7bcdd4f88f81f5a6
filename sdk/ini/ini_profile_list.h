// The list format of the private-profile section calls: strings each ended by a NUL, the list
// ended by one more NUL.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace HVOSDK {

// Splits the first `length` bytes of `buffer` (which holds `size` bytes) into its strings, leaving
// out empty ones. Never reads past `size`, whatever `length` says or whether a terminator is
// missing; a string cut by the end of the buffer is kept as far as it goes.
std::vector<std::string> SplitProfileList(const char* buffer, size_t length, size_t size);

// Joins `lines` into that format. False when a line is empty or holds a NUL: either would end
// the list early and lose the lines after it.
bool JoinProfileList(const std::vector<std::string>& lines, std::string* list);

}  // namespace HVOSDK
