/*
 * Creates the process-wide meter factory. Its constructor points the SDK at its start file and
 * initialises it with the log and decrypt callbacks. FindSensors lists the attached meters, parses
 * the list into the factory's port map and stores a meter object for the requested type in
 * g_sensors. GetSensorFactory creates the factory lazily and registers DestroySensorFactory with
 * atexit only on the first creation; g_factoryDestroyed and g_exitHandlerSkipped keep a factory
 * created again after destruction from registering the handler a second time.
 */
#include "app/meters/sensor_factory_win.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "app/app_log_win.h"
#include "app/executable_folder_win.h"
#include "app/meters/meter_callbacks_win.h"
#include "app/meters/meter_sdk_win.h"
#include "app/meters/port_list/sensor_port_list.h"
#include "app/meters/sensor_models_win.h"

CXSensorFactory* g_sensorFactory = nullptr;
// The SDK is handed this buffer's address, so the path lives in static storage. ToLoaderCodePage
// rejects any text that would not fit it together with its NUL.
char g_loaderPath[4096] = {};

namespace {

// Set when the factory is deleted. The next GetSensorFactory clears it and sets
// g_exitHandlerSkipped instead.
bool g_factoryDestroyed = false;
bool g_exitHandlerSkipped = false;

void LogFactoryError(const wchar_t* text) {
  AppLog(0, L"[CXSensorFactory::CXSensorFactory] %ls\r\n", text);
}

// `text` in the system (ANSI) code page, in which the SDK opens its files: false when a
// character does not come back unchanged from it or the text does not fit g_loaderPath.
bool ToLoaderCodePage(const std::wstring& text, std::string* narrow) {
  // With length -1, n counts the terminating NUL. That is why the size check includes it and the
  // resize below drops it. The round trip back to UTF-16 detects characters the code page could
  // only replace.
  const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0 || static_cast<size_t>(n) > sizeof g_loaderPath) return false;
  narrow->assign(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &(*narrow)[0], n, nullptr, nullptr);
  narrow->resize(static_cast<size_t>(n) - 1);
  const int m = MultiByteToWideChar(CP_ACP, 0, narrow->c_str(), -1, nullptr, 0);
  if (m <= 0) return false;
  std::wstring back(static_cast<size_t>(m), L'\0');
  MultiByteToWideChar(CP_ACP, 0, narrow->c_str(), -1, &back[0], m);
  back.resize(static_cast<size_t>(m) - 1);
  return back == text;
}

// Copies the path the SDK is to get into g_loaderPath (it fits: see LoaderPathFor).
void SetLoaderPath(const std::string& path) {
  // Paths from LoaderPathFor always fit, and the NUL is always written inside the buffer.
  const size_t n = path.size() < sizeof g_loaderPath ? path.size() : sizeof g_loaderPath - 1;
  path.copy(g_loaderPath, n);
  g_loaderPath[n] = '\0';
}

}  // namespace

// Example: folder C:\Tools gives "C:\Tools\Loader.lmcx" in the ANSI code page. A folder the code
// page cannot hold gives the bare name, but only when it is the current directory; otherwise the
// result is "".
std::string LoaderPathFor(const std::wstring& folder, bool folderIsCurrent) {
  std::string path;
  if (!folder.empty() && ToLoaderCodePage(folder + L"\\" LM_SDK_LOADER_FILE_NAME_W, &path))
    return path;
  if (folder.empty() || !folderIsCurrent) return std::string();
  AppLog(
      5,
      L"[CXSensorFactory::CXSensorFactory] the executable's folder has no form in the system code "
      L"page; the SDK gets " LM_SDK_LOADER_FILE_NAME_W L" in the current directory\r\n");
  return LM_SDK_LOADER_FILE_NAME;
}

CXSensorFactory::CXSensorFactory() {
  g_sensors.clear();
  const std::wstring folder = ExecutableFolder();
  // A bare start-file name is opened in the current directory, which must be that folder.
  const bool folderIsCurrent = !folder.empty() && SetCurrentDirectoryW(folder.c_str()) != FALSE;
  if (folder.empty()) {
    LogFactoryError(L"the executable's folder is unknown");
  } else if (!folderIsCurrent) {
    LogFactoryError(L"the executable's folder cannot be made the current directory");
  }
  SetLoaderPath(LoaderPathFor(folder, folderIsCurrent));
  // Initialisation still runs with an empty path.
  if (g_loaderPath[0] == '\0') LogFactoryError(L"the meter SDK gets no path of its start file");
  MeterSdk().initialize(g_loaderPath, &MeterLogCallback, &MeterDecryptCallback);
}

CXSensorFactory::~CXSensorFactory() = default;

// Replaces m_portList as a whole; nothing from the previous list is kept.
void CXSensorFactory::ParsePortList(const char* listText) {
  m_portList = ParseSensorPortList(listText, kLmPortListBytes);
}

bool MakeSensor(int type, const std::string& serial, std::string* key,
                std::shared_ptr<CXSensor>* sensor) {
  // Type 67 gets the R4 key, while 59, 61 and 58 share the i1 key. Only one meter of those three
  // types can be under that key at a time.
  switch (type) {
    case R4Sensor::kType:
      *key = SENSOR_KEY_R4;
      sensor->reset(new R4Sensor(serial));
      return true;
    case R7Sensor::kType:
      *key = SENSOR_KEY_I1;
      sensor->reset(new R7Sensor(serial));
      return true;
    case i1ProSensor::kType:
      *key = SENSOR_KEY_I1;
      sensor->reset(new i1ProSensor(serial));
      return true;
    case i1ProOEMSensor::kType:
      *key = SENSOR_KEY_I1;
      sensor->reset(new i1ProOEMSensor(serial));
      return true;
    default:
      return false;
  }
}

// The list is parsed even when listing fails. The zero-filled buffer then gives an empty or
// partial map, and the SDK's error is fetched but not returned.
int CXSensorFactory::FindSensors(int type, int listFlags, int reserved, int /*ignored*/) {
  const MeterSdkEntries& sdk = MeterSdk();
  std::vector<char> buffer(kLmPortListBytes, '\0');
  int32_t size = kLmPortListBytes;
  const int listed = sdk.listSerialPort(buffer.data(), &size, 0, listFlags, reserved);
  ParsePortList(buffer.data());
  if (listed == 0) {
    sdk.getError();
    return 0;
  }
  const auto port = m_portList.find(type);
  std::string key;
  std::shared_ptr<CXSensor> sensor;
  // With no listed serial for the type, or an unsupported type, g_sensors is left untouched.
  if (port == m_portList.end() || !MakeSensor(type, port->second, &key, &sensor)) return 0;
  g_sensors.emplace(key, sensor);
  return 0;
}

int CXSensorFactory::RefreshPortList() {
  std::vector<char> buffer(kLmPortListBytes, '\0');
  int32_t size = kLmPortListBytes;
  // The result and the buffer are both dropped; m_portList is not updated here.
  MeterSdk().listSerialPort(buffer.data(), &size, 0, kLmListUsbMeters, 0);
  return 0;
}

void DestroySensorFactory() {
  delete g_sensorFactory;
  g_sensorFactory = nullptr;
  g_factoryDestroyed = true;
}

void GetSensorFactory() {
  // An existing factory is kept, so the constructor runs at most once per creation.
  if (g_sensorFactory != nullptr) return;
  if (g_factoryDestroyed) {
    g_factoryDestroyed = false;
    g_exitHandlerSkipped = true;
  }
  g_sensorFactory = new CXSensorFactory();
  if (!g_exitHandlerSkipped) std::atexit(&DestroySensorFactory);
}
