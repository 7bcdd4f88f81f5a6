// The MCCS value path of the Intel DDC/CI class: VCP values read and set through the driver's
// MCCS handles, and the DDC/CI Get VCP and Set VCP exchange emulated on top of them for the
// probe's second stage.
#include <cstring>

#include "backends/intel/intel_cui.h"
#include "backends/intel/intel_ddc_driver.h"
#include "platform/igfx/igfx_records.h"
#include "sdk/display.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

namespace {

constexpr uint8_t kGetVcp = 0x01;
constexpr uint8_t kCapabilitiesRequest = 0xF3;
constexpr uint8_t kCapabilitiesReply = 0xE3;

// Reads past the end give 0, so a short message or reply reads as zeros instead of failing.
uint8_t ByteAt(const std::string& bytes, size_t i) {
  return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0;
}

// Monitor ID goes in the upper bits, VCP code in the low 16: monitor 3 and code 0x10 give 0x30010,
// so each monitor keeps its own reply per code.
uint32_t ReplyKey(uint32_t monitorId, uint32_t code) { return (monitorId << 16) + code; }

}  // namespace

void CIntelDDCDriver::ReadMccsValues(uint32_t handle, uint32_t code, int* maximum, int* type,
                                     int* current, ULONG* error) {
  // The value size depends on the code; all three reads use the same size.
  const ULONG size = igfx::MccsValueSize(code);
  ULONG value = 0;
  // Each read throws through CheckCui on failure, so a failing type read leaves maximum written
  // and type and current as they were.
  CheckCui(cui_->GetMccsMaximum(handle, code, size, &value, error), cui_);
  *maximum = static_cast<int>(value);
  CheckCui(cui_->GetMccsType(handle, code, size, &value, error), cui_);
  *type = static_cast<int>(value);
  CheckCui(cui_->GetMccsCurrent(handle, code, size, &value, error), cui_);
  *current = static_cast<int>(value);
}

int CIntelDDCDriver::GetRange(CDisplay* display, int vcpCode, int* type, int* current,
                              int* maximum) {
  CScopedLock lock(this);
  if (cui_ == nullptr) {
    SdkPrint("[IntelDDCDriver::GetRange] MCCS is not supported.\n");
    return 0;
  }
  IntelPortInfo port;
  if (type == nullptr || current == nullptr || maximum == nullptr ||
      !ReadPortInfo(display, &port, "IntelDDCDriver::GetRange"))
    return 0;
  *type = *current = *maximum = 0;
  uint32_t handle = 0;
  if (!OpenMccs(port.displayNumber, &handle)) return 0;
  ULONG error = 0;
  try {
    ReadMccsValues(handle, static_cast<uint32_t>(vcpCode), maximum, type, current, &error);
  } catch (const CuiComError&) {
    SdkPrint("[CIntelDDCDriver::GetRange] failed to access Intel API. Error code: 0x%04X.\n",
             static_cast<unsigned>(error));
    // CloseMccs without force keeps the handle cached while the cache has users, so this ends the
    // call's use of the handle, not necessarily the handle.
    CloseMccs(port.displayNumber, handle, 0);
    return 0;
  }
  CloseMccs(port.displayNumber, handle, 0);
  return 1;
}

int CIntelDDCDriver::SendVCPCommand(CDisplay* display, uint32_t code, uint32_t value) {
  // The interface is checked before the lock is taken, unlike in GetRange.
  if (cui_ == nullptr) {
    SdkPrint("[IntelDDCDriver::SendVCPCommand] MCCS is not supported.\n");
    return 0;
  }
  CScopedLock lock(this);
  IntelPortInfo port;
  if (!ReadPortInfo(display, &port, "IntelDDCDriver::SendVCPCommand")) return 0;
  uint32_t handle = 0;
  if (!OpenMccs(port.displayNumber, &handle)) return 0;
  ULONG error = 0;
  try {
    // Only the low 16 bits are sent: 0x12345 goes as 0x2345.
    CheckCui(cui_->SetMccsValue(handle, code, igfx::MccsValueSize(code), value & 0xFFFF, &error),
             cui_);
  } catch (const CuiComError&) {
    SdkPrint("[CIntelDDCDriver::SendVCPCommand] failed to access Intel API. Error code: 0x%04X.\n",
             static_cast<unsigned>(error));
    CloseMccs(port.displayNumber, handle, 0);
    return 0;
  }
  CloseMccs(port.displayNumber, handle, 0);
  return 1;
}

int CIntelDDCDriver::EmulatedSendCommand(CDisplay* display, const std::string& message) {
  CScopedLock lock(this);
  // Layout read here: byte 2 the opcode, byte 3 the VCP code, bytes 4 and 5 the value's high and
  // low bytes.
  const uint8_t opcode = ByteAt(message, 2);
  if (opcode == kCapabilitiesRequest) {
    SdkPrint(
        "[CIntelDriver::SendCommand] Capability string is only supported through high level "
        "API.\n");
    return 0;
  }
  // Messages shorter than four bytes are accepted with 1 and nothing is sent.
  if (message.size() < 4) return 1;
  const uint8_t code = ByteAt(message, 3);
  // Any opcode other than Get VCP is taken as a set: value bytes 0x01, 0x2C set 300.
  if (opcode != kGetVcp)
    return SendVCPCommand(display, code, ByteAt(message, 4) * 256u + ByteAt(message, 5));
  IntelPortInfo port;
  if (!ReadPortInfo(display, &port, "IntelDDCDriver::EmulatedSendCommand")) return 0;
  int type = 0, current = 0, maximum = 0;
  const int result = GetRange(display, code, &type, &current, &maximum);
  // Only a successful read is cached; EmulatedGetData takes it under the same key.
  if (result) CacheVcpReply(ReplyKey(port.monitorId, code), maximum, type, current);
  return result;
}

int CIntelDDCDriver::EmulatedGetData(CDisplay* display, std::string* reply) {
  CScopedLock lock(this);
  if (reply == nullptr) return 0;
  // Byte 2 of the caller's buffer marks a capabilities reply; byte 3 carries the code to answer.
  if (ByteAt(*reply, 2) == kCapabilitiesReply) {
    SdkPrint(
        "[CIntelDriver::GetData] Capability string is only supported through high level API.\n");
    return 0;
  }
  IntelPortInfo port;
  if (!ReadPortInfo(display, &port, "IntelDDCDriver::EmulatedGetData")) return 0;
  const uint8_t code = ByteAt(*reply, 3);
  int32_t maximum = 0, type = 0, current = 0;
  // The reading left by EmulatedSendCommand is used first; without one the values are read live.
  int obtained = TakeCachedVcpReply(ReplyKey(port.monitorId, code), &maximum, &type, &current);
  if (!obtained) obtained = GetRange(display, code, &type, &current, &maximum);
  std::string out(reply->begin(), reply->end());
  // The caller's bytes are kept and the copy is padded with zeros to the emulated reply size.
  out.resize(kEmulatedReplySize, '\0');
  if (obtained) {
    // The fixed header, code and type are written only on success; otherwise the caller's leading
    // bytes stay.
    const uint8_t head[] = {0x6E, 0x88, 0x02, 0x00, code, static_cast<uint8_t>(type)};
    std::memcpy(&out[0], head, sizeof(head));
  }
  // Maximum and current go big-endian into bytes 6 to 9 on every path: a maximum of 100 gives
  // 0x00, 0x64.
  out[6] = static_cast<char>((maximum >> 8) & 0xFF);
  out[7] = static_cast<char>(maximum & 0xFF);
  out[8] = static_cast<char>((current >> 8) & 0xFF);
  out[9] = static_cast<char>(current & 0xFF);
  *reply = out;
  return obtained ? 1 : 0;
}

// Every attempt starts from a fresh request and reply buffer, so each asks for 0xDF: the reply
// an attempt leaves in the buffer carries 0x00 where the code was, and a later read on it would
// ask for VCP 0x00 and leave the value the send put in the reply cache behind.
int CIntelDDCDriver::ProbeDdcCiViaMccs(CDisplay* display) {
  if (display == nullptr) return 0;
  for (int attempt = 0; attempt < kProbeTries; ++attempt) {
    // A Get VCP request for 0xDF: opcode at byte 2, code at byte 3.
    const std::string request = {'\x51', '\x82', '\x01', '\xDF'};
    std::string reply(kProbeReplySize, '\0');
    reply[0] = '\x6F';
    // Byte 3 of the reply names the code EmulatedGetData answers.
    reply[3] = '\xDF';
    // The send's result is not checked; if it cached nothing, EmulatedGetData reads the value
    // itself.
    EmulatedSendCommand(display, request);
    SdkSleep(kProbePauseMs);
    EmulatedGetData(display, &reply);
    // Byte 8 is the high byte of the current 0xDF value; 1 to 3 marks the display as DDC/CI,
    // anything else, zero included, leads to another attempt.
    const uint8_t major = ByteAt(reply, 8);
    if (major >= 1 && major <= 3) {
      MarkDdcCi(display);
      SetHighLevelOnly(1);
      return 1;
    }
  }
  return 0;
}
