/*
 * Maps meter SDK error codes to English text through a fixed table searched in order. Lookup first
 * folds four later codes onto the earlier codes whose text they share, then scans the table.
 * MeterErrorText widens the chosen text byte by byte into the caller's wide string, and uses
 * "Unknown" when the table has no entry.
 */
#include "app/meters/meter_error_text.h"

#include <cstddef>

namespace {

// One code and its text; the texts are string literals, so pointers returned by Lookup stay valid
// for the whole run.
struct MeterError {
  int code;
  const char* text;
};

// Codes rise but with gaps (13, 26, 27, 32, 43, 65, 79 to 999, and 1008 to 1010 and 1013, which
// Lookup remaps), and no code is listed twice. Codes 0 and 42 carry empty text, which yields an
// empty string rather than "Unknown".
const MeterError kMeterErrors[] = {
    {0, ""},
    {1, "Meter or Source is not supported"},
    {2, "Dll was not found"},
    {3, "Dll version is not supported"},
    {4, "Dll procedure address not found"},
    {5, "Meter not found or connected"},
    {6, "Read error"},
    {7, "Meter mode not supported"},
    {8, "Meter Dark Calibration failed"},
    {9, "Source not found, please reset the source device"},
    {10, "Source patten set failed"},
    {11, "Comm port failed"},
    {12, "Display not found"},
    {14, "XML file load error"},
    {15, "Missing a required argument"},
    {16, "A newer DLL is required"},
    {17, "Meter Dark Calibration Required"},
    {18, "Meter CRT Sync Required"},
    {19, "Device IO failed"},
    {20, "Object pointer NULL"},
    {21, "Missing Calibration Table"},
    {22, "Auto Sense Timeout"},
    {23, "Maximum light reading error"},
    {24, "Dead Battery"},
    {25, "Meter on Hold"},
    {28, "S3 Utility needs to be disabled"},
    {29, "USB comm failed, disconnect/reconnect"},
    {30, "Photo Research Cosine Receptor option not installed"},
    {31, "Error selecting Photo Research Primary Lens"},
    {33, "Konica Minolta CS-200 DLL missing"},
    {34, "Pointer light is on"},
    {35, "diffuser must be installed"},
    {36, "diffuser must be removed"},
    {37, "VideoPro firmware not sencore"},
    {38, "Cycle the power off/on"},
    {39, "Sencore source patten set failed"},
    {40, "Low Battery"},
    {41, "Remote file access error"},
    {42, ""},
    {44, "USB-UIRT device not found, please reset the USB-UIRT device"},
    {45, "Reading stopped because of user interrupt by holding down the ESC key"},
    {46, "Pattern update stopped because of user interrupt by holding down the ESC key"},
    {47, "Konica Minolta CA-210 DLL missing"},
    {48, "Pattern not supported by the VP403 in ATSC mode"},
    {49, "Missing Calibration Table, Contact Sencore"},
    {50, "Missing Calibration Table, Contact Halvern Optics"},
    {51, "ColorMunki Spectro dark calibrate error"},
    {52, "ColorMunki Spectro sensor selector position error"},
    {53, "Can't have more than one instance of the same meter"},
    {54, "Device firmware not up todate"},
    {55, "Socket failed"},
    {56, "Missing external calibration table get from server"},
    {57, "Model not supported"},
    {58, "Password update failed"},
    {59, "Display connection timed out"},
    {60, "Missing external calibration table from install"},
    {61, "Error - Source not found. Need to enable 'Remote Ctrl' mode."},
    {62, "Source frame set failed"},
    {63, "CRT scan rate sync error"},
    {64, "CRT scan rate sync"},
    {66, "Sync error"},
    {67, "In use by another app"},
    {68, "USB power error"},
    {69, "Locked"},
    {70, "Operation requires Administrator Privileges"},
    {71, "General file read/write issue"},
    {72, "LUT size mismatch"},
    {73, "LUT points mismatch"},
    {74, "LUT data error"},
    {75, "LUT header error"},
    {76, "LUT not found"},
    {77, "Serial port auto discovery is no longer supported"},
    {78, "Loader Error, could be profile, LUTs or DATA"},
    {1000, "First Warning"},
    {1001, "CRT scan rate sync warning"},
    {1002, "Low light reading warning"},
    {1003, "Maximum light reading warning"},
    {1004, "Meter Dark Calibration Has Expired"},
    {1005, "Values out of range"},
    {1006, "Should be in Nits or Foot Lamberts"},
    {1007, "Should be in Lux or Foot Candles"},
    {1011, "Sync lost"},
    {1012, "Adaptive exposure error"},
    {1014, "User sync prompt"},
};

// Later codes that repeat the text of an earlier one.
const MeterError* Lookup(int code) {
  // Example: 1009 becomes 9 and is then found as the "Source not found" entry; 1008 shares code
  // 5's text. Every other code is searched as given.
  switch (code) {
    case 1008:
      code = 5;
      break;
    case 1009:
      code = 9;
      break;
    case 1010:
      code = 40;
      break;
    case 1013:
      code = 34;
      break;
    default:
      break;
  }
  // A linear scan that returns the first match; with no duplicate codes, the table's order does
  // not change the result.
  for (const MeterError& e : kMeterErrors) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

}  // namespace

void MeterErrorText(int code, std::wstring& out) {
  const MeterError* e = Lookup(code);
  const char* text = e != nullptr ? e->text : "Unknown";
  // The output is cleared first, so earlier contents never survive, even for an empty or unknown
  // text.
  out.clear();
  // Each byte is zero-extended through unsigned char, so it maps to the same code point instead of
  // sign-extending. The table's texts are plain ASCII.
  for (const char* p = text; *p != '\0'; ++p)
    out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
}
