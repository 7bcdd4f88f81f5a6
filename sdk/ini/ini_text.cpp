/*
 * Both directions use the classic locale, so the decimal point is always "." whatever the user's
 * locale; writing uses the stream's default of six significant digits.
 */
#include "sdk/ini/ini_text.h"

#include <locale>
#include <sstream>

namespace HVOSDK {

namespace {

template <typename T>
std::string Format(T value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::dec << value;
  return out.str();
}

}  // namespace

std::string ToString(float value) { return Format(value); }

std::string ToString(int value) { return Format(value); }

bool FromString(float& value, const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  float read = 0.0f;
  // A failed read sets `value` to 0 rather than leaving it untouched.
  if (!(in >> std::dec >> read)) {
    value = 0.0f;
    return false;
  }
  value = read;
  return true;
}

}  // namespace HVOSDK
