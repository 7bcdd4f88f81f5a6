/*
 * Implements the shared CXSensor behavior over the meter SDK. The destructor releases the handle.
 * OpenMeter creates the SDK meter from the numeric serial and applies the CRT and exposure
 * settings. ReadMeter takes one XYZ sample and caches it in lastReading_, and the mode setters
 * record the calibration type.
 */
#include "app/sensor_win.h"

#include <cstdlib>

#include "app/meter_sdk_win.h"

namespace {

// The meter-error table's "Read error": a reading the SDK refused without naming an error.
constexpr int kReadErrorCode = 6;

}  // namespace

CXSensor::CXSensor(const std::string& serialNumber, int meterType, const std::string& modelPrefix)
    : modelPrefix_(modelPrefix), serialNumber_(serialNumber), meterType_(meterType) {}

CXSensor::~CXSensor() {
  // A meter that was never created has nothing to release in the SDK.
  if (handle_ != 0) MeterSdk().destroy(&handle_);
}

void CXSensor::SetMode(int calibrationType) { mode_ = calibrationType; }

int CXSensor::GetState() { return state_; }

int CXSensor::GetMeterType() { return meterType_; }

int CXSensor::OpenMeter(bool crt, double exposure) {
  const MeterSdkEntries& sdk = MeterSdk();
  // atoi yields 0 for a serial that is not a number, and the SDK is then asked for serial 0.
  const int serial = std::atoi(serialNumber_.c_str());
  const int created = sdk.createWithSerialNumber(&handle_, meterType_, serial);
  if (crt) {
    int32_t isCrt = 1;
    sdk.isCrt(&handle_, &isCrt);
  }
  sdk.setHighExposure(handle_, exposure);
  // The create result is returned, but the CRT and exposure calls run whatever that result is.
  return created;
}

int CXSensor::ReadMeter(double xyz[3]) {
  const MeterSdkEntries& sdk = MeterSdk();
  if (sdk.readXyz(handle_, 0) == 0) {
    const int error = sdk.getError();
    // On this path xyz and lastReading_ are left unchanged.
    return error != 0 ? error : kReadErrorCode;
  }
  double x = 0.0, y = 0.0, z = 0.0;
  sdk.getX(handle_, &x);
  sdk.getY(handle_, &y);
  sdk.getZ(handle_, &z);
  // The caller's array and the cached last reading receive the same three values.
  xyz[0] = lastReading_[0] = x;
  xyz[1] = lastReading_[1] = y;
  xyz[2] = lastReading_[2] = z;
  return 0;
}

void CXSensor::SetMeterMode(int calibrationType) {
  // Unlike SetMode, this also passes the type to the SDK meter.
  mode_ = calibrationType;
  MeterSdk().mode(handle_, calibrationType);
}
