#include "app/calibrator/measure_meter_check_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include "app/app_exit_code.h"
#include "app/app_registry_win.h"
#include "app/app_state_win.h"
#include "app/meters/sensor_models_win.h"

namespace {

std::wstring StoredExitCodeString() {
  wchar_t text[256] = {};
  DWORD size = sizeof text - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Halvern Optics\\JX", L"ExitCodeString",
                   RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
    return L"<none>";
  }
  return text;
}

TEST(MeasureMeterCheck, WithoutAMeterUnderTheKeyTheRunIsRefusedWithCode7) {
  struct Case {
    const char* key;
  };
  ReadOrCreateAppValue(DefaultAppKey(), L"ExitCode");  // the dialog has made the key by now
  for (const Case& c : {Case{""}, Case{"#vid_0765&pid_5020#"}}) {
    g_sensors.clear();
    g_exitCode = EC_METER_FOUND;
    g_exitCodeString = L"left over";
    EXPECT_TRUE(RefuseMeasurementWithoutMeter(c.key)) << c.key;
    EXPECT_EQ(g_exitCode, EC_READING_FAILED);
    EXPECT_EQ(g_exitCodeString, L"Meter not found or connected");
    EXPECT_EQ(StoredExitCodeString(), L"Meter not found or connected");
  }
}

TEST(MeasureMeterCheck, AMeterUnderTheKeyLetsTheRunGoOn) {
  g_sensors.clear();
  g_sensors["#vid_0765&pid_5020#"] = std::make_shared<R7Sensor>("1");
  g_exitCode = EC_METER_FOUND;
  g_exitCodeString.clear();
  EXPECT_FALSE(RefuseMeasurementWithoutMeter("#vid_0765&pid_5020#"));
  EXPECT_EQ(g_exitCode, EC_METER_FOUND);
  EXPECT_TRUE(g_exitCodeString.empty());
  EXPECT_TRUE(RefuseMeasurementWithoutMeter("#vid_0765&pid_6003#"))
      << "a meter under another key does not count";
  g_sensors.clear();
}

}  // namespace
