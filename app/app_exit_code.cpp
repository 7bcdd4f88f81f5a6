/*
 * Maps the tool's exit codes to the texts stored as "ExitCodeString".
 */
#include "app/app_exit_code.h"

const wchar_t* ExitCodeText(int code) {
  switch (code) {
    case EC_MEASURE_OK:
      return L"Success: Meter connection, Measurement and save data completed successfully";
    case EC_NO_METER:
      return L"Error: could not find a supported meter";
    case EC_SAVE_FAILED:
      return L"Error: could not save output file.";
    case EC_INVALID_DATA:
      return L"Error: Measurement data is not valid.";
    case EC_UNDEFINED:
      return L"Error: Undefined error.";
    // EC_METER_FOUND and EC_READING_FAILED have no case of their own and land here with any
    // unlisted value.
    default:
      return L"";
  }
}
