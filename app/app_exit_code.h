// The tool's results: the process exit code, also stored as "ExitCode".
#pragma once

enum AppExitCode {
  EC_METER_FOUND = 1,     // initial value; "enum" found a supported meter
  EC_MEASURE_OK = 2,      // the measurement ran to its end and passed the checks
  EC_NO_METER = 3,        // no supported meter was found
  EC_SAVE_FAILED = 4,     // "euc.dat" could not be opened for writing
  EC_INVALID_DATA = 5,    // black level too high, or luminance falling within a series
  EC_UNDEFINED = 6,       // never set by the tool
  EC_READING_FAILED = 7,  // a meter reading failed; the text is the meter error's
};

// The "ExitCodeString" text of a code; empty for codes that store none (1, 7 and unknown).
const wchar_t* ExitCodeText(int code);
