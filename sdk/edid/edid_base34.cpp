/*
 * Turns a number into a one-digit base-34 string using a fixed 34-character table.
 */
#include "sdk/edid/edid_base34.h"

namespace {
constexpr char kDigits[] = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
static_assert(sizeof(kDigits) == 34 + 1, "34 digits");
}  // namespace

void Base34Digit(char* out, int number) {
  if (out == nullptr) return;
  out[0] = (number >= 0 && number < 34) ? kDigits[number] : '0';
  out[1] = '\0';
}
