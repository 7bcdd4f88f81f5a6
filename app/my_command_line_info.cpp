/*
 * Parses jx.exe's arguments one at a time. Keywords set the mode wherever they appear; other
 * arguments are assigned by a position counter held by reference. Every argument is then passed on
 * to the base CCommandLineInfo.
 */
#include "app/my_command_line_info.h"

#include "framework/text_convert.h"

namespace {

// The calibration type as written, but for one leading "/" ("/3" is 3; "-1" stays -1).
int CalibrationTypeOf(const std::wstring& raw) {
  const wchar_t* text = raw.c_str();
  if (*text == L'/') ++text;
  return LeadingInt(text);
}

// Only the text is lowered, and only A to Z, so keywords must be lowercase; both strings must also
// end together.
bool EqualsIgnoringAsciiCase(const wchar_t* text, const wchar_t* keyword) {
  for (; *text != L'\0' && *keyword != L'\0'; ++text, ++keyword) {
    wchar_t c = *text;
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != *keyword) return false;
  }
  return *text == L'\0' && *keyword == L'\0';
}

}  // namespace

int ModeFromKeyword(const wchar_t* text) {
  static const wchar_t* const kKeywords[] = {L"enum", L"collect", L"testwindow"};
  if (text == nullptr) return kModeNone;
  // The mode values 0 to 2 double as indexes into kKeywords.
  for (int mode = kModeEnum; mode <= kModeTestWindow; ++mode) {
    if (EqualsIgnoringAsciiCase(text, kKeywords[mode])) return mode;
  }
  return kModeNone;
}

void CMyCommandLineInfo::ParseParam(const wchar_t* param, bool flag, bool last) {
  if (param == nullptr) param = L"";
  const int mode = ModeFromKeyword(param);
  if (mode != kModeNone) {
    m_mode = mode;
  } else if (m_paramIndex == 0) {
    m_mode = kModeNone;
  } else if (m_paramIndex == 1) {
    m_targetPnpId = param;
  } else if (m_paramIndex == 2) {
    m_calibrationType = CalibrationTypeOf(RawParam().empty() ? std::wstring(param) : RawParam());
  }
  // Keywords advance the counter too. Example: "collect PNP 3" gives mode collect at position 0,
  // target "PNP" at 1 and calibration type 3 at 2.
  ++m_paramIndex;
  CCommandLineInfo::ParseParam(param, flag, last);
}
