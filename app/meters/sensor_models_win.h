// The four supported meter models, each derived from CXSensor with its SDK type code. They share
// one reading, one mode setting and, apart from the R4, one opening: the R4 runs the SDK's CRT
// step and a longer exposure.
#pragma once

#include <string>

#include "app/meters/sensor_win.h"

class R4Sensor final : public CXSensor {
 public:
  static constexpr int kType = 67;
  explicit R4Sensor(const std::string& serialNumber) : CXSensor(serialNumber, kType, "R4 ") {}
  int Open() override { return OpenMeter(true, 3.0); }
  int ReadXYZ(double xyz[3]) override { return ReadMeter(xyz); }
  int NotSupported() override { return 0; }
  void SetMode(int calibrationType) override { SetMeterMode(calibrationType); }
};

class R7Sensor final : public CXSensor {
 public:
  static constexpr int kType = 59;
  explicit R7Sensor(const std::string& serialNumber) : CXSensor(serialNumber, kType) {}
  int Open() override { return OpenMeter(false, 1.0); }
  int ReadXYZ(double xyz[3]) override { return ReadMeter(xyz); }
  int NotSupported() override { return 0; }
  void SetMode(int calibrationType) override { SetMeterMode(calibrationType); }
};

class i1ProSensor final : public CXSensor {
 public:
  static constexpr int kType = 61;
  explicit i1ProSensor(const std::string& serialNumber) : CXSensor(serialNumber, kType) {}
  int Open() override { return OpenMeter(false, 1.0); }
  int ReadXYZ(double xyz[3]) override { return ReadMeter(xyz); }
  int NotSupported() override { return 0; }
  void SetMode(int calibrationType) override { SetMeterMode(calibrationType); }
};

class i1ProOEMSensor final : public CXSensor {
 public:
  static constexpr int kType = 58;
  explicit i1ProOEMSensor(const std::string& serialNumber) : CXSensor(serialNumber, kType) {}
  int Open() override { return OpenMeter(false, 1.0); }
  int ReadXYZ(double xyz[3]) override { return ReadMeter(xyz); }
  int NotSupported() override { return 0; }
  void SetMode(int calibrationType) override { SetMeterMode(calibrationType); }
};
