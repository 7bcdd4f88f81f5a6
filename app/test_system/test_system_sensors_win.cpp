// The meter search and the registry writer.
#include <windows.h>

#include "app/app_exit_code.h"
#include "app/app_state_win.h"
#include "app/meters/meter_search.h"
#include "app/meters/sensor_factory_win.h"
#include "app/meters/sensor_win.h"
#include "app/test_system/test_system_log_win.h"
#include "app/test_system/test_system_win.h"

namespace {

// List flag passed to the SDK's port listing for every search in this file.
constexpr int kListUsbMeters = 0x20000;

}  // namespace

bool CTestSystem::FindSensors() {
  TestSystemLog(5, L"Entering CTestSystem::FindSensors.\r\n");
  GetSensorFactory();
  // Entries from earlier searches stay in g_sensors, so found can be true because of a previous
  // call.
  for (int type : kSearchedMeterTypes) g_sensorFactory->FindSensors(type, kListUsbMeters, 0, 0);
  const bool found = !g_sensors.empty();
  g_exitCode = found ? EC_METER_FOUND : EC_NO_METER;
  TestSystemLog(5, L"Leaving CTestSystem::FindSensors.\r\n");
  return found;
}

int CTestSystem::CreateSensor(int meterType) {
  TestSystemLog(5, L"Entering CTestSystem::CreateSensor.\r\n");
  int result = 0;
  // A type outside the searched list returns 0 without touching the factory.
  if (IsSearchedMeterType(meterType)) {
    GetSensorFactory();
    g_sensorFactory->FindSensors(meterType, kListUsbMeters, 0, 0);
    const auto found = g_sensors.find(SensorKeyForMeterType(meterType));
    // Open's result is returned unchanged; the result is 0 when no sensor is stored under the
    // type's key.
    if (found != g_sensors.end() && found->second) result = found->second->Open();
  }
  TestSystemLog(5, L"Leaving CTestSystem::CreateSensor.\r\n");
  return result;
}
