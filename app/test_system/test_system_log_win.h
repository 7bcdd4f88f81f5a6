// The test system's trace and error lines in the application log.
#pragma once

#include "app/app_log_win.h"

inline void TestSystemLog(int level, const wchar_t* text) { AppLogText(level, text); }
