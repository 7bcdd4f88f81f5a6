/*
 * Splits the SDK's list text into blank-separated tokens, then pairs each even token (the serial)
 * with the token after it (the type). Example: "1234 67 5678 59" gives 59 -> "5678" and 67 ->
 * "1234".
 */
#include "app/meters/port_list/sensor_port_list.h"

#include <climits>
#include <vector>

namespace {

bool IsListBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// atoi's reading of a token: blanks are already gone; optional sign, then leading digits.
int TypeCode(const std::string& token) {
  // Saturates instead of overflowing: once the digits pass INT_MAX, the value is pinned at INT_MAX
  // + 1. So "-99999999999" gives INT_MIN, "99999999999" gives INT_MAX, and "abc" gives 0.
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  long long value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;  // stays out of range
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

std::map<int, std::string> ParseSensorPortList(const char* text, size_t capacity) {
  std::vector<std::string> tokens;
  std::string token;
  for (size_t i = 0; text != nullptr && i < capacity && text[i] != '\0'; ++i) {
    if (IsListBlank(text[i])) {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token.push_back(text[i]);
    }
  }
  if (!token.empty()) tokens.push_back(token);

  std::map<int, std::string> ports;
  // The loop stops at i + 1 < size, so an odd token count leaves the last token unpaired.
  for (size_t i = 0; i + 1 < tokens.size(); i += 2)
    ports.emplace(TypeCode(tokens[i + 1]), tokens[i]);
  return ports;
}
