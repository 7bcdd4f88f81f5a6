/*
 * Keeps one process-wide CXSensorFactory that loads the meter SDK and turns SDK port listings into
 * CXSensor objects stored in g_sensors. GetSensorFactory creates the factory on first use. Its
 * constructor clears g_sensors, makes the executable's folder the working directory and
 * initializes the SDK with the loader path built from that folder. FindSensors asks the SDK for
 * the attached ports and parses the listing into portList_; when the requested type is listed,
 * MakeSensor builds a sensor that is stored under its key. DestroySensorFactory deletes the
 * factory at exit and records that it did.
 */
#include "app/sensor_factory_win.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "app/app_log_win.h"
#include "app/meter_callbacks_win.h"
#include "app/meter_sdk_win.h"
#include "app/sensor_models_win.h"
#include "app/sensor_port_list.h"

CXSensorFactory* g_sensorFactory = nullptr;
// Narrow copy of the loader path handed to the SDK; it stays empty when the folder is unknown or
// the path does not convert.
char g_loaderPath[4096] = {};

namespace {

bool g_factoryDestroyed = false;
// Set once a factory is rebuilt after destruction, so std::atexit is registered only for the first
// factory.
bool g_exitHandlerSkipped = false;

void LogFactoryError(const wchar_t* text) {
  if (CAppLog* log = GetAppLog()) log->Print(0, L"[CXSensorFactory::CXSensorFactory] %ls\r\n", text);
}

// "Loader.lmcx" in `folder`, narrowed with the system code page into g_loaderPath; an empty path
// when it does not fit.
void SetLoaderPath(const std::wstring& folder) {
  g_loaderPath[0] = '\0';
  const std::wstring path = folder + L"\\" LM_SDK_LOADER_FILE_NAME_W;
  // A length of -1 makes the count include the terminator; a result of 0 means failure, such as a
  // path longer than the 4096-byte buffer.
  const int n = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, g_loaderPath, sizeof g_loaderPath, nullptr, nullptr);
  if (n == 0) {
    g_loaderPath[0] = '\0';
    LogFactoryError(L"the loader path does not fit or has no form in the system code page");
  }
}

}  // namespace

CXSensorFactory::CXSensorFactory() {
  g_sensors.clear();
  const std::wstring folder = ExecutableFolder();
  if (folder.empty()) {
    LogFactoryError(L"the executable's folder is unknown");
  } else {
    SetCurrentDirectoryW(folder.c_str());
    SetLoaderPath(folder);
  }
  // Runs even when the folder is unknown, in which case the loader path passed is empty.
  MeterSdk().initialize(g_loaderPath, &MeterLogCallback, &MeterDecryptCallback);
}

CXSensorFactory::~CXSensorFactory() = default;

void CXSensorFactory::ParsePortList(const char* listText) { portList_ = ParseSensorPortList(listText, kLmPortListBytes); }

bool MakeSensor(int type, const std::string& serial, std::string* key, std::shared_ptr<CXSensor>* sensor) {
  switch (type) {
    case R4Sensor::kType: *key = SENSOR_KEY_R4; sensor->reset(new R4Sensor(serial)); return true;
    case R7Sensor::kType: *key = SENSOR_KEY_I1; sensor->reset(new R7Sensor(serial)); return true;
    case i1ProSensor::kType: *key = SENSOR_KEY_I1; sensor->reset(new i1ProSensor(serial)); return true;
    case i1ProOEMSensor::kType: *key = SENSOR_KEY_I1; sensor->reset(new i1ProOEMSensor(serial)); return true;
    // An unknown type returns false and leaves both key and sensor untouched.
    default: return false;
  }
}

int CXSensorFactory::FindSensors(int type, int listFlags, int reserved, int /*ignored*/) {
  const MeterSdkEntries& sdk = MeterSdk();
  std::vector<char> buffer(kLmPortListBytes, '\0');
  int32_t size = kLmPortListBytes;
  const int listed = sdk.listSerialPort(buffer.data(), &size, 0, listFlags, reserved);
  // The listing is parsed on every call, even when it failed, so portList_ reflects the latest
  // buffer.
  ParsePortList(buffer.data());
  if (listed == 0) {
    sdk.getError();
    return 0;
  }
  const auto port = portList_.find(type);
  std::string key;
  std::shared_ptr<CXSensor> sensor;
  if (port == portList_.end() || !MakeSensor(type, port->second, &key, &sensor)) return 0;
  g_sensors.emplace(key, sensor);
  // The return value is 0 in every case; a found meter shows only as a new entry in g_sensors.
  return 0;
}

int CXSensorFactory::RefreshPortList() {
  std::vector<char> buffer(kLmPortListBytes, '\0');
  int32_t size = kLmPortListBytes;
  // The listing is not parsed here, so portList_ keeps the previous result.
  MeterSdk().listSerialPort(buffer.data(), &size, 0, kLmListUsbMeters, 0);
  return 0;
}

void DestroySensorFactory() {
  delete g_sensorFactory;
  g_sensorFactory = nullptr;
  g_factoryDestroyed = true;
}

void GetSensorFactory() {
  if (g_sensorFactory != nullptr) return;
  if (g_factoryDestroyed) {
    g_factoryDestroyed = false;
    // The flag stays set from here on, so a recreated factory never registers DestroySensorFactory
    // a second time.
    g_exitHandlerSkipped = true;
  }
  g_sensorFactory = new CXSensorFactory();
  if (!g_exitHandlerSkipped) std::atexit(&DestroySensorFactory);
}
