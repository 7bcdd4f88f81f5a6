// jx.exe's command line: mode keyword, target PnP id, calibration type.
#pragma once

#include <string>

#include "framework/command_line_info.h"

enum JxMode { kModeNone = -1, kModeEnum = 0, kModeCollect = 1, kModeTestWindow = 2 };

class CMyCommandLineInfo : public CCommandLineInfo {
 public:
  // `paramIndex` counts the arguments seen (the process-wide g_paramIndex in the tool).
  explicit CMyCommandLineInfo(int& paramIndex) : m_paramIndex(paramIndex) {}

  // A keyword ("enum", "collect", "testwindow", any case, "-" or "/" allowed) sets the mode at
  // any position. Otherwise by position: the first argument leaves the mode unset, the second
  // is the target PnP id, the third the calibration type as written but for a leading "/" (so
  // "-1" is -1 and "/3" is 3), later ones are ignored.
  void ParseParam(const wchar_t* param, bool flag, bool last) override;

  int m_mode = kModeNone;
  std::wstring m_targetPnpId;
  int m_calibrationType = -1;

 private:
  int& m_paramIndex;
};

// The mode a keyword names, or kModeNone.
int ModeFromKeyword(const wchar_t* text);
