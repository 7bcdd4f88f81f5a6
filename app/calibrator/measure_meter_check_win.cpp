/*
 * Refuses a measurement when no meter is registered under the key, recording a reading failure and
 * the meter SDK's not-found text for the exit report.
 */
#include "app/calibrator/measure_meter_check_win.h"

#include "app/app_exit_code.h"
#include "app/app_log_win.h"
#include "app/app_state_win.h"
#include "app/meters/meter_error_text.h"
#include "app/test_system/test_system_win.h"

namespace {

// The meter SDK's code for a meter that is not there.
constexpr int kMeterNotFoundCode = 5;

}  // namespace

bool RefuseMeasurementWithoutMeter(const std::string& key) {
  // A meter is there: return at once, leaving the exit code and its text untouched.
  if (g_sensors.find(key) != g_sensors.end()) return false;
  AppLog(0, L"CjxDlg::MeasureThreadProc(): no meter to read; nothing measured.\r\n");
  g_exitCode = EC_READING_FAILED;
  MeterErrorText(kMeterNotFoundCode, g_exitCodeString);
  CTestSystem::AddRegistryValue(L"ExitCodeString");
  return true;
}
