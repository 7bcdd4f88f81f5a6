/*
 * Converts between the double-NUL list format and string vectors, as CIniFile's section calls
 * need.
 */
#include "sdk/ini/ini_profile_list.h"

#include <algorithm>

namespace HVOSDK {

std::vector<std::string> SplitProfileList(const char* buffer, size_t length, size_t size) {
  std::vector<std::string> strings;
  if (buffer == nullptr) return strings;
  const size_t end = std::min(length, size);
  size_t pos = 0;
  while (pos < end) {
    size_t stop = pos;
    while (stop < end && buffer[stop] != '\0') ++stop;
    // Consecutive NULs give no string, so a list's closing NUL adds nothing.
    if (stop > pos) strings.emplace_back(buffer + pos, stop - pos);
    pos = stop + 1;
  }
  return strings;
}

bool JoinProfileList(const std::vector<std::string>& lines, std::string* list) {
  std::string joined;
  for (const std::string& line : lines) {
    if (line.empty() || line.find('\0') != std::string::npos) return false;
    joined += line;
    joined += '\0';
  }
  // This is the closing NUL: an empty `lines` gives a list of that single NUL.
  joined += '\0';
  *list = joined;
  return true;
}

}  // namespace HVOSDK
