// CXSensor: one colorimeter reached through the meter SDK.
#pragma once

#include <string>

#include "platform/meter_sdk.h"

class CXSensor {
 public:
  CXSensor(const std::string& serialNumber, int meterType,
           const std::string& modelPrefix = std::string());
  CXSensor(const CXSensor&) = delete;
  CXSensor& operator=(const CXSensor&) = delete;
  // Releases the SDK meter when one was created.
  virtual ~CXSensor();

  // Creates the SDK meter from the serial number and sets its exposure; the create call's result.
  virtual int Open() = 0;
  // One reading into xyz (X, Y, Z): 0, or with xyz untouched the SDK's error code (6, "Read
  // error", when the SDK refuses the reading with error code 0).
  virtual int ReadXYZ(double xyz[3]) = 0;
  virtual int NotSupported() = 0;
  virtual void SetMode(int calibrationType);
  virtual int GetState();
  virtual int GetMeterType();

  const std::string& SerialNumber() const { return m_serialNumber; }
  const std::string& ModelPrefix() const { return m_modelPrefix; }
  int Mode() const { return m_mode; }
  LmMeterHandle Handle() const { return m_handle; }
  const double* LastReading() const { return m_lastReading; }

 protected:
  // The bodies the concrete meters share.
  int OpenMeter(bool crt, double exposure);
  int ReadMeter(double xyz[3]);
  // Keeps the mode and passes it to the SDK meter.
  void SetMeterMode(int calibrationType);

 private:
  int m_state = 0;
  std::string m_modelPrefix;
  std::string m_serialNumber;
  double m_lastReading[3] = {0, 0, 0};
  int m_mode = 0;
  LmMeterHandle m_handle = 0;
  int m_meterType = 0;
};
