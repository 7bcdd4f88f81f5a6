/*
 * Tests RefuseMeasurementWithoutMeter, which looks in g_sensors for a meter under the given key.
 * When none is there, it returns true, sets EC_READING_FAILED and a fixed text, and stores that
 * text under the application key. When a meter is found, it returns false and changes neither. The
 * fixture swaps in an empty sensor map, fresh exit globals and a test key for each test.
 */
#include "app/calibrator/measure_meter_check_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include "app/app_exit_code.h"
#include "app/app_registry_win.h"
#include "app/app_state_win.h"
#include "app/meters/sensor_models_win.h"
#include "tests/app/test_app_key_win.h"
#include "tests/support/scoped_replacement.h"

namespace {

// No meter, the start values of a collect run, and a key of the test's own as the application
// key (which the dialog has made by the time the check runs).
class MeasureMeterCheck : public ::testing::Test {
 protected:
  // The key starts with a zeroed ExitCode, as the dialog leaves it before the check runs.
  MeasureMeterCheck() { key_.SetValue(L"ExitCode", REG_DWORD, "\0\0\0\0", 4); }

  ScopedAppKey key_{L"JX meter check test"};
  ScopedReplacement<decltype(g_sensors)> sensors_{g_sensors, {}};
  ScopedReplacement<int> exitCode_{g_exitCode, EC_METER_FOUND};
  ScopedReplacement<std::wstring> exitCodeString_{g_exitCodeString, L""};
};

TEST_F(MeasureMeterCheck, WithoutAMeterUnderTheKeyTheRunIsRefusedWithCode7) {
  // An empty key is refused in the same way.
  for (const char* key : {"", "#vid_0765&pid_5020#"}) {
    g_exitCode = EC_METER_FOUND;
    g_exitCodeString = L"left over";
    EXPECT_TRUE(RefuseMeasurementWithoutMeter(key)) << key;
    EXPECT_EQ(g_exitCode, EC_READING_FAILED);
    EXPECT_EQ(g_exitCodeString, L"Meter not found or connected");
    EXPECT_EQ(key_.Text(L"ExitCodeString"), L"Meter not found or connected");
  }
}

TEST_F(MeasureMeterCheck, AMeterUnderTheKeyLetsTheRunGoOn) {
  g_sensors["#vid_0765&pid_5020#"] = std::make_shared<R7Sensor>("1");
  EXPECT_FALSE(RefuseMeasurementWithoutMeter("#vid_0765&pid_5020#"));
  EXPECT_EQ(g_exitCode, EC_METER_FOUND);
  EXPECT_TRUE(g_exitCodeString.empty());
  // A meter being present leaves ExitCodeString unwritten.
  EXPECT_EQ(key_.Text(L"ExitCodeString"), L"<absent>");
  // Only the exact key counts.
  EXPECT_TRUE(RefuseMeasurementWithoutMeter("#vid_0765&pid_6003#"))
      << "a meter under another key does not count";
}

}  // namespace
