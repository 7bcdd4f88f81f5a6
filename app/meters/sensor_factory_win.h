// The meter factory: starts the meter SDK once, lists the attached meters and puts the meter of
// a searched type into g_sensors under its USB key.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/app_state_win.h"
#include "platform/meter_sdk.h"

class CXSensor;

// g_sensors (app/app_state_win.h) holds the meters found, by USB key.
// USB keys under which the meters are kept in g_sensors.
#define SENSOR_KEY_R4 "#vid_0765&pid_6003#"
#define SENSOR_KEY_I1 "#vid_0765&pid_5020#"

class CXSensorFactory {
 public:
  // Empties g_sensors, makes the executable's folder the current directory and initialises the
  // SDK with "Loader.lmcx" from that folder (LoaderPathFor) and the two callbacks.
  CXSensorFactory();
  CXSensorFactory(const CXSensorFactory&) = delete;
  CXSensorFactory& operator=(const CXSensorFactory&) = delete;
  virtual ~CXSensorFactory();

  // Lists the meters and inserts a meter object of `type` into g_sensors (never replacing one
  // already under the key). Always 0; the caller looks into g_sensors.
  virtual int FindSensors(int type, int listFlags, int reserved, int ignored);
  // Lists the meters and drops the list. 0.
  virtual int RefreshPortList();
  // Rebuilds the port list from the SDK's list text (a buffer of kLmPortListBytes).
  void ParsePortList(const char* listText);

  const std::map<int, std::string>& PortList() const { return m_portList; }

 private:
  std::map<int, std::string> m_portList;
};

// The USB key and a new meter object for `type` with `serial`; false for an unsupported type.
bool MakeSensor(int type, const std::string& serial, std::string* key,
                std::shared_ptr<CXSensor>* sensor);

// The path of "Loader.lmcx" in `folder` that the SDK can open: the full path in the system code
// page; when the folder has no form there (or the path is too long), the bare name, provided
// `folder` is the current directory; otherwise empty (the SDK then refuses to start).
std::string LoaderPathFor(const std::wstring& folder, bool folderIsCurrent);

// Creates the factory on first use (also after DestroySensorFactory).
void GetSensorFactory();
// The exit handler: deletes the factory.
void DestroySensorFactory();

extern CXSensorFactory* g_sensorFactory;
extern char g_loaderPath[4096];
