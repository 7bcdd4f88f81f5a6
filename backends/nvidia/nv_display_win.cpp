/*
 * Reads the display's EDID through its driver's GetEdid to derive the PnP id, the serial string
 * and five raw bytes. It forwards DDC/CI commands and reply reads to the driver. It also keeps the
 * port record that the enumeration gives it and that the driver reads back, so SetPortInfo must
 * come before any driver call for this display.
 */
#include <cstring>

#include "backends/gpu_display_ops.h"
#include "backends/nvidia/nv_display.h"
#include "sdk/driver.h"
#include "sdk/edid/pnp_id.h"
#include "sdk/system_utils.h"

namespace {

// Room for the EDID reads below; if the driver reports a length beyond it, GetEdid treats that as
// nothing read.
constexpr int kEdidBufferSize = 256;
// Offset in the EDID of the five bytes that GetEdidDescriptorBytes copies out.
constexpr size_t kDescriptorBytes = 95;
constexpr size_t kDescriptorByteCount = 5;

}  // namespace

CNVDisplay::CNVDisplay() {
  i2c_.version = nvapi::kI2cVersion3;
  // Identity gamma ramp for each of the three channels: entry i holds 257*i, so 1 becomes 257 and
  // 255 becomes 65535, spreading each 8-bit index over the 16-bit range.
  for (size_t c = 0; c < 3; ++c) {
    for (size_t i = 0; i < GammaRampRecord::kEntries; ++i)
      rampRecord_.ramp[c][i] = static_cast<uint16_t>(257 * i);
  }
}

CNVDisplay::~CNVDisplay() = default;

int CNVDisplay::IsDdcCiSupported() {
  // A stored nonzero flag wins; zero means unknown and sends each call to the driver's probe,
  // whose answer is not stored here.
  if (DdcCiFlag() != 0) return DdcCiFlag();
  return GetDriver() != nullptr ? GetDriver()->ProbeDdcCi(this) : 0;
}

int CNVDisplay::SetDdcCiSupported(int flag) {
  DdcCiFlag() = flag;
  return 1;
}

bool CNVDisplay::ReadBaseBlock(uint8_t* edid) {
  if (GetDriver() == nullptr) return false;
  int length = kEdidBaseBlockSize;
  return GetDriver()->GetEdid(this, edid, &length) != 0;
}

int CNVDisplay::GetPnPID(char* buffer) {
  if (buffer == nullptr || GetDriver() == nullptr) return 0;
  uint8_t edid[kEdidBufferSize] = {};
  // The buffer starts zeroed, so any bytes the driver does not fill stay zero.
  ReadBaseBlock(edid);
  char pnpId[kPnpIdSize];
  PnpIdFromEdid(edid, pnpId);
  // The terminator comes from this clearing, so the id must be shorter than kPnpIdBufferSize.
  std::memset(buffer, 0, kPnpIdBufferSize);
  std::memcpy(buffer, pnpId, std::strlen(pnpId));
  return 1;
}

int CNVDisplay::GetEdidDescriptorBytes(void* out) {
  if (out == nullptr || GetDriver() == nullptr) return 0;
  uint8_t edid[kEdidBufferSize] = {};
  ReadBaseBlock(edid);
  std::memcpy(out, edid + kDescriptorBytes, kDescriptorByteCount);
  return 1;
}

int CNVDisplay::GetSerialNumber(char* buffer) {
  if (buffer == nullptr || GetDriver() == nullptr) return 0;
  uint8_t edid[kEdidBufferSize] = {};
  ReadBaseBlock(edid);
  return GetEdidSerialString(edid, buffer, kSerialBufferSize);
}

int CNVDisplay::GetEdid(uint8_t* buffer, int* length) {
  if (buffer == nullptr || length == nullptr || *length < 0 || GetDriver() == nullptr) return 0;
  uint8_t edid[kEdidBufferSize] = {};
  int copied = *length;
  GetDriver()->GetEdid(this, edid, &copied);
  // The driver's length is kept only if it fits both the local buffer and the caller's request; a
  // caller asking for 128 bytes whose driver reports 256 gets *length 0 and no bytes, and still a
  // return of 1.
  if (copied < 0 || copied > kEdidBufferSize || copied > *length) copied = 0;
  std::memcpy(buffer, edid, static_cast<size_t>(copied));
  *length = copied;
  return 1;
}

int CNVDisplay::SendCommand(uint8_t* buffer, int* length) {
  return ForwardBytes(this, &CDriver::SendCommand, buffer, length);
}

int CNVDisplay::SendCommandNoCrc(uint8_t* buffer, int* length) {
  return ForwardBytes(this, &CDriver::SendCommandNoCrc, buffer, length);
}

int CNVDisplay::SendCommandRaw(uint8_t* buffer, int* length) { return SendCommand(buffer, length); }

int CNVDisplay::GetData(uint8_t* buffer, int* length) {
  if (buffer == nullptr || length == nullptr || *length < 0 || GetDriver() == nullptr) return 0;
  // The driver gets a string seeded with the caller's bytes, so it sees the requested length.
  std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(*length));
  // A failed read leaves the caller's bytes as they were and delivers nothing; the message
  // layer judges them.
  if (!GetDriver()->GetData(this, &bytes)) {
    *length = 0;
    return 1;
  }
  // A reply can be up to three bytes longer than asked for; the caller's buffer holds only
  // what it asked for, and the length says how much of it the reply filled.
  *length = static_cast<int>(CopyReplyBack(bytes, buffer, *length));
  return 1;
}

int CNVDisplay::SetPortInfo(PortInfoHolder* holder) { return CopyPortRecordIn(holder, &port_); }

int CNVDisplay::GetPortInfo(PortInfoHolder* holder) { return CopyPortRecordOut(port_, holder); }
