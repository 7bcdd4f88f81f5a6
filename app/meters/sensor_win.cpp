/*
 * Implements the meter operations shared by the concrete models, all through the MeterSdk table.
 * OpenMeter creates the SDK meter into m_handle, ReadMeter reads X, Y and Z and caches them,
 * SetMeterMode forwards the mode, and the destructor releases the handle. Reading and mode setting
 * pass m_handle as it is, and it stays 0 until OpenMeter has run.
 */
#include "app/meters/sensor_win.h"

#include <cstdlib>

#include "app/meters/meter_sdk_win.h"

namespace {

// The meter-error table's "Read error": a reading the SDK refused without naming an error.
constexpr int kReadErrorCode = 6;

}  // namespace

CXSensor::CXSensor(const std::string& serialNumber, int meterType, const std::string& modelPrefix)
    : m_modelPrefix(modelPrefix), m_serialNumber(serialNumber), m_meterType(meterType) {}

CXSensor::~CXSensor() {
  // A meter that was never created has nothing to release in the SDK.
  if (m_handle != 0) MeterSdk().destroy(&m_handle);
}

void CXSensor::SetMode(int calibrationType) { m_mode = calibrationType; }

int CXSensor::GetState() { return m_state; }

int CXSensor::GetMeterType() { return m_meterType; }

int CXSensor::OpenMeter(bool crt, double exposure) {
  const MeterSdkEntries& sdk = MeterSdk();
  // atoi reads the leading digits only: "12AB" gives 12, and a serial without leading digits gives
  // 0.
  const int serial = std::atoi(m_serialNumber.c_str());
  const int created = sdk.createWithSerialNumber(&m_handle, m_meterType, serial);
  // The CRT answer is not kept. The exposure is set whatever the create call returned.
  if (crt) {
    int32_t isCrt = 1;
    sdk.isCrt(&m_handle, &isCrt);
  }
  sdk.setHighExposure(m_handle, exposure);
  return created;
}

int CXSensor::ReadMeter(double xyz[3]) {
  const MeterSdkEntries& sdk = MeterSdk();
  // On a refusal, neither xyz nor m_lastReading changes.
  if (sdk.readXyz(m_handle, 0) == 0) {
    const int error = sdk.getError();
    return error != 0 ? error : kReadErrorCode;
  }
  double x = 0.0, y = 0.0, z = 0.0;
  sdk.getX(m_handle, &x);
  sdk.getY(m_handle, &y);
  sdk.getZ(m_handle, &z);
  xyz[0] = m_lastReading[0] = x;
  xyz[1] = m_lastReading[1] = y;
  xyz[2] = m_lastReading[2] = z;
  return 0;
}

void CXSensor::SetMeterMode(int calibrationType) {
  m_mode = calibrationType;
  MeterSdk().mode(m_handle, calibrationType);
}
