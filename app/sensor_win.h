// CXSensor: one colorimeter reached through the meter SDK.
#pragma once

#include <string>

#include "platform/meter_sdk.h"

class CXSensor {
 public:
  CXSensor(const std::string& serialNumber, int meterType, const std::string& modelPrefix = std::string());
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

  const std::string& SerialNumber() const { return serialNumber_; }
  const std::string& ModelPrefix() const { return modelPrefix_; }
  int Mode() const { return mode_; }
  LmMeterHandle Handle() const { return handle_; }
  const double* LastReading() const { return lastReading_; }

 protected:
  // The bodies the concrete meters share.
  int OpenMeter(bool crt, double exposure);
  int ReadMeter(double xyz[3]);
  // Keeps the mode and passes it to the SDK meter.
  void SetMeterMode(int calibrationType);

 private:
  int state_ = 0;
  std::string modelPrefix_;
  std::string serialNumber_;
  double lastReading_[3] = {0, 0, 0};
  int mode_ = 0;
  LmMeterHandle handle_ = 0;
  int meterType_ = 0;
};
