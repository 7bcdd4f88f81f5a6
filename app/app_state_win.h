// The application's process-wide state. All of it exists before the main dialog runs and
// lives until the process ends; it is defined, in its order of construction, with the
// application object in jx_app_win.cpp.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class ZPDisplay;
class CXSensor;

extern int g_exitCode;  // the process exit code and "ExitCode"; starts as EC_METER_FOUND
extern std::wstring g_exitCodeString;  // stored as "ExitCodeString"
extern int g_meterType;                // the meter type last stored as "Meter"
extern CRITICAL_SECTION g_lock;        // serialises the measurement and the registry writer
extern HWND g_mainWnd;                 // the main dialog
extern int g_paramIndex;               // command-line arguments seen so far
extern std::vector<std::shared_ptr<ZPDisplay>> g_displays;          // one per SDK display
extern std::map<std::string, std::shared_ptr<CXSensor>> g_sensors;  // meters by USB key
