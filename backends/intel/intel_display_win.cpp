/*
 * Answers one Intel display's queries from the port record kept in port_, and forwards DDC/CI
 * commands, reads, view-clone requests and gamut resets to the back-end set with SetDriver.
 * SetPortInfo copies a record into port_ and GetPortInfo copies it out. The PnP id, descriptor
 * bytes and serial number are all taken from the EDID copy inside that record, so they reflect
 * whatever EDID was last stored there. Calls that need the back-end return 0 when none is set.
 */
#include <cstring>

#include "backends/gpu_display_ops.h"
#include "backends/intel/intel_display.h"
#include "sdk/driver.h"
#include "sdk/edid/pnp_id.h"
#include "sdk/system_utils.h"

namespace {

// The descriptor starts at EDID offset 95; five bytes are copied, a u32 followed by one byte.
constexpr size_t kDescriptorBytes = 95;
constexpr size_t kDescriptorByteCount = 5;  // a u32 and one byte

}  // namespace

CIntelDisplay::CIntelDisplay() = default;

CIntelDisplay::~CIntelDisplay() = default;

int CIntelDisplay::IsDdcCiSupported() {
  // A nonzero flag stored by SetDdcCiSupported is returned as it is. Only while the flag is 0 is
  // the back-end probed, on every call, and the probe's result is not stored.
  if (DdcCiFlag() != 0) return DdcCiFlag();
  return GetDriver() != nullptr ? GetDriver()->ProbeDdcCi(this) : 0;
}

int CIntelDisplay::SetDdcCiSupported(int flag) {
  DdcCiFlag() = flag;
  return 1;
}

int CIntelDisplay::GetPnPID(char* buffer) {
  if (buffer == nullptr) return 0;
  char pnpId[kPnpIdSize];
  PnpIdFromEdid(port_.edid, pnpId);
  char area[kPnpIdBufferSize] = {};
  // The length is capped at 49 so the zero-initialised area keeps a terminator; the caller's
  // buffer always receives all 50 bytes of the area.
  std::memcpy(area, pnpId, strnlen(pnpId, kPnpIdBufferSize - 1));
  std::memcpy(buffer, area, sizeof(area));
  return 1;
}

int CIntelDisplay::GetEdidDescriptorBytes(void* out) {
  if (out == nullptr) return 0;
  std::memcpy(out, port_.edid + kDescriptorBytes, kDescriptorByteCount);
  return 1;
}

int CIntelDisplay::GetSerialNumber(char* buffer) {
  if (buffer == nullptr) return 0;
  char serial[kSerialBufferSize] = {};
  const int result = GetEdidSerialString(port_.edid, serial, kSerialBufferSize);
  // The whole 100-byte area is copied out even when the lookup fails, and the caller receives the
  // lookup's result.
  std::memcpy(buffer, serial, sizeof(serial));
  return result;
}

// The work buffer holds two EDID blocks; a longer request is cut to it before the back-end
// fills it, and the caller gets the zeros of a failed read up to that length.
int CIntelDisplay::GetEdid(uint8_t* buffer, int* length) {
  if (buffer == nullptr || length == nullptr || *length < 0 || GetDriver() == nullptr) return 0;
  uint8_t edid[kEdidBufferSize] = {};
  // For example, a request of 300 becomes 256. The driver is told that capacity through filled.
  const int asked = *length < kEdidBufferSize ? *length : kEdidBufferSize;
  int filled = asked;
  GetDriver()->GetEdid(this, edid, &filled);
  // A negative count from the driver, or one larger than the request, is treated as the full
  // request. The driver's return value is not checked, and the call still returns 1.
  if (filled < 0 || filled > asked) filled = asked;
  std::memcpy(buffer, edid, static_cast<size_t>(filled));
  *length = filled;
  return 1;
}

int CIntelDisplay::SendCommand(uint8_t* buffer, int* length) {
  return ForwardBytes(this, &CDriver::SendCommand, buffer, length);
}

int CIntelDisplay::SendCommandNoCrc(uint8_t* buffer, int* length) {
  return ForwardBytes(this, &CDriver::SendCommand, buffer, length);
}

int CIntelDisplay::SendCommandRaw(uint8_t* buffer, int* length) {
  return ForwardBytes(this, &CDriver::SendCommandRaw, buffer, length);
}

int CIntelDisplay::GetData(uint8_t* buffer, int* length) {
  if (buffer == nullptr || length == nullptr || *length < 0 || GetDriver() == nullptr) return 0;
  // The first byte is overwritten with the read address before the request is sent, so the
  // caller's buffer changes even when the read fails.
  if (*length > 0) buffer[0] = kReadAddress;
  std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(*length));
  // A failed read delivers nothing; a short one only its bytes, so that the message layer
  // never judges what the caller's buffer held before.
  if (!GetDriver()->GetData(this, &bytes)) {
    *length = 0;
    return 1;
  }
  *length = static_cast<int>(CopyReplyBack(bytes, buffer, *length));
  return 1;
}

int CIntelDisplay::SetViewClone(uint8_t* buffer, int length) {
  return ForwardSetViewClone(this, buffer, length);
}

int CIntelDisplay::GetViewClone(uint8_t* buffer, int length) {
  return ForwardGetViewClone(this, buffer, length);
}

int CIntelDisplay::ResetDisplayGamut(int enable) {
  return GetDriver() != nullptr ? GetDriver()->ResetDisplayGamut(this, enable) : 0;
}

int CIntelDisplay::SetPortInfo(PortInfoHolder* holder) { return CopyPortRecordIn(holder, &port_); }

int CIntelDisplay::GetPortInfo(PortInfoHolder* holder) { return CopyPortRecordOut(port_, holder); }
