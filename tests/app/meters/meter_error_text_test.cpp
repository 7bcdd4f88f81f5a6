/*
 * Checks MeterErrorText over a table of codes: known codes map to fixed texts, 0 and 42 give an
 * empty string, and gaps in the numbering and negative codes give "Unknown".
 */
#include "app/meters/meter_error_text.h"

#include <gtest/gtest.h>

namespace {

struct ErrorCase {
  int code;
  const wchar_t* text;
};

TEST(MeterErrorText, GivesTheTextOfEachKindOfCode) {
  const ErrorCase cases[] = {
      {0, L""},
      {42, L""},
      {1, L"Meter or Source is not supported"},
      {5, L"Meter not found or connected"},
      {1008, L"Meter not found or connected"},
      {1009, L"Source not found, please reset the source device"},
      {1010, L"Low Battery"},
      {1013, L"Pointer light is on"},
      {61, L"Error - Source not found. Need to enable 'Remote Ctrl' mode."},
      {78, L"Loader Error, could be profile, LUTs or DATA"},
      {1014, L"User sync prompt"},
      {13, L"Unknown"},  // gaps in the numbering
      {65, L"Unknown"},
      {1015, L"Unknown"},
      {-1, L"Unknown"},
      {-5, L"Unknown"},
  };
  for (const ErrorCase& c : cases) {
    // Pre-filled, so an empty expectation proves the function overwrites the output instead of
    // leaving it untouched.
    std::wstring out = L"left over";
    MeterErrorText(c.code, out);
    EXPECT_EQ(out, c.text) << "code " << c.code;
  }
}

}  // namespace
