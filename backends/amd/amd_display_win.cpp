/*
 * Per-display operations for AMD displays. The display keeps its port record and answers identity
 * queries (PnP ID, serial number, descriptor bytes) from the EDID stored in that record. DDC/CI,
 * I2C, EDID, data and colour-temperature calls are forwarded to the driver the display was given,
 * and each returns 0 when there is no driver. SetPortInfo must run before any driver call, because
 * the driver finds the adapter and display index by reading that record back from this display.
 */
#include <cstring>

#include "backends/amd/amd_display.h"
#include "backends/gpu_display_ops.h"
#include "sdk/driver.h"
#include "sdk/edid/pnp_id.h"
#include "sdk/system_utils.h"

namespace {

constexpr size_t kDescriptorBytes = 95;
constexpr size_t kDescriptorWordBytes = 4;

}  // namespace

CAMDDisplay::CAMDDisplay() = default;

CAMDDisplay::~CAMDDisplay() = default;

// A non-zero cached flag is returned as it is. Otherwise the driver probes, and the probe's answer
// is not stored, so every call made while the flag is 0 probes again.
int CAMDDisplay::IsDdcCiSupported() {
  if (DdcCiFlag() != 0) return DdcCiFlag();
  return GetDriver() != nullptr ? GetDriver()->ProbeDdcCi(this) : 0;
}

int CAMDDisplay::SetDdcCiSupported(int flag) {
  DdcCiFlag() = flag;
  return 1;
}

int CAMDDisplay::GetPnPID(char* buffer) {
  if (buffer == nullptr) return 0;
  char pnpId[kPnpIdSize];
  PnpIdFromEdid(port_.edid, pnpId);
  std::memset(buffer, 0, kPnpIdBufferSize);
  std::memcpy(buffer, pnpId, std::strlen(pnpId));
  return 1;
}

// Packs the EDID bytes at kDescriptorBytes into two 32-bit words: the first four bytes
// little-endian, the fifth on its own. For example, bytes 01 02 03 04 05 give {0x04030201, 5}.
int CAMDDisplay::GetEdidDescriptorBytes(void* out) {
  if (out == nullptr) return 0;
  const uint8_t* bytes = port_.edid + kDescriptorBytes;
  const int32_t words[2] = {
      static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24),
      bytes[kDescriptorWordBytes]};
  std::memcpy(out, words, sizeof(words));
  return 1;
}

int CAMDDisplay::GetSerialNumber(char* buffer) {
  if (buffer == nullptr) return 0;
  return GetEdidSerialString(port_.edid, buffer, kSerialBufferSize);
}

int CAMDDisplay::GetEdid(uint8_t* buffer, int* length) {
  if (buffer == nullptr || length == nullptr || *length < 0 || GetDriver() == nullptr) return 0;
  uint8_t edid[kEdidBufferSize] = {};
  // The driver is asked for no more than both the caller's length and the local buffer hold. A
  // count it reports outside those bounds is taken as nothing read, and *length becomes the count
  // actually copied.
  int copied = *length < kEdidBufferSize ? *length : kEdidBufferSize;
  GetDriver()->GetEdid(this, edid, &copied);
  if (copied < 0 || copied > kEdidBufferSize || copied > *length) copied = 0;
  std::memcpy(buffer, edid, static_cast<size_t>(copied));
  *length = copied;
  return 1;
}

int CAMDDisplay::SendCommand(uint8_t* buffer, int* length) {
  return ForwardBytes(this, &CDriver::SendCommand, buffer, length);
}

int CAMDDisplay::SendCommandNoCrc(uint8_t* buffer, int* length) {
  return ForwardBytes(this, &CDriver::SendCommandNoCrc, buffer, length);
}

int CAMDDisplay::SendCommandRaw(uint8_t* buffer, int* length) {
  return ForwardBytes(this, &CDriver::SendCommand, buffer, length);
}

int CAMDDisplay::GetData(uint8_t* buffer, int* length) {
  if (buffer == nullptr || length == nullptr || *length < 0 || GetDriver() == nullptr) return 0;
  std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(*length));
  GetDriver()->GetData(this, &bytes);
  // A reply can be up to three bytes longer than asked for; the caller's buffer holds only
  // what it asked for.
  CopyReplyBack(bytes, buffer, *length);
  return 1;
}

int CAMDDisplay::WriteHWI2C(uint8_t* buffer, int* length) {
  if (GetDriver() == nullptr) return 0;
  return GetDriver()->WriteHWI2C(this, buffer, length, kHardwareI2CLine, 1);
}

int CAMDDisplay::ReadHWI2C(uint8_t* buffer, int* length) {
  if (GetDriver() == nullptr) return 0;
  return GetDriver()->ReadHWI2C(this, buffer, length, kHardwareI2CLine);
}

int CAMDDisplay::GetColorTemperatureSource(int which, int* value) {
  if (GetDriver() == nullptr) return 0;
  return GetDriver()->GetColorTemperatureSource(this, which, value);
}

int CAMDDisplay::SetColorTemperatureSource(int which, int* value) {
  if (GetDriver() == nullptr) return 0;
  return GetDriver()->SetColorTemperatureSource(this, which, value);
}

int CAMDDisplay::SetPortInfo(PortInfoHolder* holder) {
  if (!CopyPortRecordIn(holder, &port_)) return 0;
  // The source is reset on every port change and sent through the driver with `which` 0. This
  // happens after port_ is updated, so the driver's call addresses the new adapter and display.
  ColorTemperatureSource() = kInitialColorTemperatureSource;
  if (GetDriver() != nullptr) {
    int source = ColorTemperatureSource();
    GetDriver()->SetColorTemperatureSource(this, 0, &source);
  }
  return 1;
}

int CAMDDisplay::GetPortInfo(PortInfoHolder* holder) { return CopyPortRecordOut(port_, holder); }
