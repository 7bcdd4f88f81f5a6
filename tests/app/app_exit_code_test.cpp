/*
 * Checks the text ExitCodeText gives each exit code. Four codes have a message, while
 * EC_METER_FOUND, EC_READING_FAILED and the numbers 0 and 99 give an empty text.
 */
#include "app/app_exit_code.h"

#include <gtest/gtest.h>

#include <string>

TEST(AppExitCode, TextsOfTheCodes) {
  struct Case {
    int code;
    const wchar_t* text;
  } cases[] = {
      {EC_METER_FOUND, L""},
      {EC_MEASURE_OK,
       L"Success: Meter connection, Measurement and save data completed successfully"},
      {EC_NO_METER, L"Error: could not find a supported meter"},
      {EC_SAVE_FAILED, L"Error: could not save output file."},
      {EC_INVALID_DATA, L"Error: Measurement data is not valid."},
      {EC_UNDEFINED, L"Error: Undefined error."},
      {EC_READING_FAILED, L""},
      {0, L""},
      {99, L""},
  };
  // The code is streamed after the check so that a failing case names its code.
  for (const Case& c : cases) EXPECT_EQ(std::wstring(c.text), ExitCodeText(c.code)) << c.code;
}
