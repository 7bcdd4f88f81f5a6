/*
 * Implements the DDC/CI request functions on top of each display's cache slot and the display's
 * own transport operations. The VCP functions check code and value ranges and build the request
 * with the payload helpers. They then consult the slot's DDC/CI and enumeration flags and send
 * through the display. Finally they wait the display's delays and read and judge replies until one
 * is accepted, one says unsupported, or attempts run out. Send and Receive sit below them and use
 * either a hardware-I2C transfer record or the driver's string-based SendCommand and GetData. Slot
 * state is read from the cache again at each use, never kept.
 */
#include <cstring>
#include <string>
#include <vector>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/ddcci/ddcci_messages.h"
#include "sdk/ddcci/rules/ddcci_payload.h"
#include "sdk/display.h"
#include "sdk/display_info_codes.h"
#include "sdk/driver.h"
#include "sdk/power_table.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

namespace ddcci {

namespace {

constexpr int kPowerPointerCode = 0xEF;
constexpr int kPowerEntryCode = 0xF0;
// Only printed as the number in the "Sending Command" log line.
constexpr uint32_t kSendingCommandTag = 2236440;
constexpr int kPnpIdBufferSize = 100;

// What the enumeration recorded about the display in its cache slot. A display without a slot
// reads as one that never answered.
struct SlotState {
  bool ddcCi = false;
  bool enumerated = false;
  int32_t portNo = 0;
};

// Read fresh on each call, so a flag changed between attempts is seen by the next one.
SlotState SlotOf(CDisplay& display) {
  SlotState state;
  const uint8_t* slot = CacheSlot(display.GetCacheIndex());
  if (slot == nullptr) return state;
  state.ddcCi = slot[cache_layout::kDdcCiFlag] != 0;
  state.enumerated = slot[cache_layout::kEnumeratedFlag] != 0;
  state.portNo = ReadCacheInt32(slot, cache_layout::kPortNo);
  return state;
}

void DdcDump(const uint8_t* bytes, int length) {
  if (g_ddcLog != nullptr && bytes != nullptr && length > 0) g_ddcLog->Dump(length, bytes);
}

void Wait(int milliseconds) { SdkSleep(static_cast<uint32_t>(milliseconds)); }

bool IsPowerCode(int code) { return code == kPowerPointerCode || code == kPowerEntryCode; }

// Panels whose PnP id starts with "QXR" keep VCP 0xEF and 0xF0 in the power table unless their
// capability string lists both codes.
bool StoresPowerValuesLocally(CDisplay& display, std::string* pnpId) {
  char buffer[kPnpIdBufferSize] = {};
  int size = kPnpIdBufferSize;
  // The size returned is ignored; forcing the last byte to NUL keeps the copy into pnpId bounded.
  display.GetDisplayInfo(static_cast<int>(display_info::kPnpId), buffer, &size);
  buffer[kPnpIdBufferSize - 1] = '\0';
  *pnpId = buffer;
  // An id shorter than three characters compares unequal and never matches.
  if (pnpId->compare(0, 3, "QXR") != 0) return false;
  // Local storage applies only when at least one of the two codes is missing from the capability
  // string.
  return !(display.CapsIsCapSupported(kPowerEntryCode) &&
           display.CapsIsCapSupported(kPowerPointerCode));
}

int SendSetVcp(CDisplay& display, uint8_t* buffer, int* length) {
  DDC_LOG(5, "DisplayNumber is:%d\n", display.GetCacheIndex());
  DDC_LOG(5, "Send Data Port:0x%x\n", SlotOf(display).portNo);
  return display.SendCommand(buffer, length);
}

// One read of getRange: true when it produced a verdict, false when the read itself failed.
bool ReadRangeReply(CDisplay& display, int code, int attempt, uint8_t* reply, int replyLength,
                    ReplyVerdict* verdict) {
  // The base wait precedes every read; from the second read on an extra wait grows, e.g. attempt 2
  // adds 2 × DdcRetryStepMs.
  Wait(display.DdcWaitMs());
  std::memset(reply, 0, static_cast<size_t>(replyLength));
  reply[3] = static_cast<uint8_t>(code);
  if (attempt > 0) Wait(attempt * display.DdcRetryStepMs());
  int length = replyLength;
  if (!display.GetData(reply, &length)) {
    SDK_LOG(0, IsPowerCode(code) ? "deviceIOControl GETDATA failed\n" : "GETDATA failed\n");
    return false;
  }
  *verdict = JudgeGetVcpReply(reply, code);
  DDC_LOG(5, "Get Range Command 0x%X : Port 0x%x;\n", code, SlotOf(display).portNo);
  return true;
}

bool HardwareI2cOpen(CDriver* driver, bool gate) {
  DriverInfo info{};
  info.version = 100;
  driver->GetDriverInfo(&info);
  // Both the driver's capability bit and the caller's gate are required; the driver is queried
  // even when the gate is false.
  return (info.capabilityFlags & driver_caps::kHardwareI2C) != 0 && gate;
}

// The hardware-I2C transfer record: int32 1, byte 1, then the data.
std::vector<uint8_t> TransferRecord(const uint8_t* data, int length) {
  std::vector<uint8_t> record(kHwI2cTransferSize, 0);
  record[0] = 1;
  record[4] = 1;
  // room is 4999 bytes; longer data is cut to fit.
  const int room = kHwI2cTransferSize - 5;
  std::memcpy(record.data() + 5, data, static_cast<size_t>(length < room ? length : room));
  return record;
}

}  // namespace

int GetVcp(CDisplay& display, int code) {
  if (!VcpCodeFits(code)) {
    SDK_LOG(0, "[CDisplay::GetVCP] VCP code 0x%x refused: codes are 0 to 0xFF\n",
            static_cast<unsigned>(code));
    return 0;
  }
  uint8_t buffer[256];
  static_assert(kGetVcpReplyLength <= sizeof buffer, "a reply fits the buffer");
  bool sent = false;
  for (int attempt = 0; attempt < kGetVcpAttempts; ++attempt) {
    // Each retry first waits 2 × DdcRetryStepMs.
    if (attempt > 0) Wait(2 * display.DdcRetryStepMs());
    std::memset(buffer, 0, sizeof buffer);
    // Rebuilt on each attempt because the reply read overwrites the same buffer.
    BuildGetVcpRequest(buffer, code);
    int length = kGetVcpRequestLength;
    const SlotState slot = SlotOf(display);
    if (slot.ddcCi) {
      DDC_LOG(0, "Get VCP Control:0x%x Port No:0x%x\n", code, slot.portNo);
      DdcDump(buffer, length);
      if (display.SendCommand(buffer, &length)) {
        Wait(kGetVcpSettleMs);
        sent = true;
      }
    }
    // sent is never cleared, so once one attempt has sent, later attempts read even when their own
    // send failed; with no DDC/CI nothing is ever sent and the result is 0.
    if (!sent) continue;
    // Each attempt reads a whole reply, whatever the last read reported.
    int replyLength = kGetVcpReplyLength;
    if (!display.GetVCPReply(buffer, &replyLength)) continue;
    // A reply that is not one for this code counts as a failed attempt.
    const ReplyVerdict verdict = JudgeGetVcpReply(buffer, code);
    // Example: maximum 100 and current 50 give 0x00640032.
    if (verdict == ReplyVerdict::kAccepted) return static_cast<int>(PackedReplyValue(buffer));
    // Unsupported ends at once; only a rejected reply moves on to the next attempt.
    if (verdict == ReplyVerdict::kUnsupported) return 0;
  }
  return 0;
}

int SetVcp(CDisplay& display, int code, int value, uint8_t* buffer, int* length) {
  if (display.GetDriver() == nullptr || buffer == nullptr || length == nullptr) return 0;
  if (!VcpCodeFits(code) || !VcpValueFits(value)) {
    SDK_LOG(0,
            "[CDisplay::SetVCP] VCP code 0x%x value 0x%x refused: codes are 0 to 0xFF, values 0 to "
            "0xFFFF\n",
            static_cast<unsigned>(code), static_cast<unsigned>(value));
    return 0;
  }
  // Built before the power-code branch because the power table takes bytes 4 and 5 of this
  // request.
  BuildSetVcpRequest(buffer, code, value);
  *length = kSetVcpRequestLength;
  if (IsPowerCode(code)) {
    std::string pnpId;
    if (!StoresPowerValuesLocally(display, &pnpId)) return SendSetVcp(display, buffer, length);
    if (code == kPowerPointerCode) return SetPowerTablePointer(pnpId.c_str(), buffer[4], buffer[5]);
    return SetPowerTableEntry(pnpId.c_str(), buffer[4], buffer[5]);
  }
  // For other codes, a display without DDC/CI reports success with nothing sent.
  if (!SlotOf(display).ddcCi) return 1;
  return SendSetVcp(display, buffer, length);
}

int GetRange(CDisplay& display, int displayFlag, int code, int* type, int* maximum, int* current,
             uint8_t* request, int* requestLength, uint8_t* reply, int* replyLength) {
  if (display.GetDriver() == nullptr) return 0;
  SDK_LOG(5, "Function getRange, Command 0x%x\n", code);
  if (type == nullptr || maximum == nullptr || current == nullptr || !VcpCodeFits(code) ||
      request == nullptr || requestLength == nullptr || reply == nullptr ||
      replyLength == nullptr || *replyLength < kGetVcpReplySize) {
    SDK_LOG(0, "Leaving getRange with Err Bad args\n");
    return 0;
  }
  const SlotState slot = SlotOf(display);
  BuildGetVcpRequest(request, code);
  *requestLength = kGetVcpRequestLength;
  SDK_LOG(5, "Using PortNo: 0x%x Command: 0x%x\n", slot.portNo, code);
  // Without either DDC/CI flag the monitor is not asked; ReplyValues reads the caller's reply
  // buffer with byte 5 set to 0xFF. Power codes always go to the monitor.
  if (!IsPowerCode(code) && displayFlag == 0 && !slot.ddcCi) {
    reply[5] = 0xFF;
  } else {
    if (!display.SendCommand(request, requestLength)) {
      SDK_LOG(0, "SENDCOMMAND failed\n");
      SDK_LOG(5, "Leaving getRange with Error\n");
      return 0;
    }
    Wait(display.DdcWaitMs());
    ReplyVerdict verdict = ReplyVerdict::kRejected;
    for (int attempt = 0; attempt < kGetRangeReads; ++attempt) {
      // A failed read stops the loop with the verdict still rejected, since earlier reads could
      // only have been rejected to get here.
      if (!ReadRangeReply(display, code, attempt, reply, *replyLength, &verdict)) break;
      if (verdict != ReplyVerdict::kRejected) break;
    }
    if (verdict != ReplyVerdict::kAccepted) {
      *type = *maximum = *current = 0;
      return 0;
    }
  }
  const VcpValues values = ReplyValues(reply);
  *type = values.type;
  *maximum = values.maximum;
  *current = values.current;
  return 1;
}

int GetVcpRange(CDisplay& display, int code, int* type, int* maximum, int* current) {
  uint8_t request[kGetVcpRangeBufferSize] = {};
  uint8_t reply[kGetVcpRangeBufferSize] = {};
  int requestLength = 10, replyLength = 12;
  const int result =
      display.getRange(code, type, maximum, current, request, &requestLength, reply, &replyLength);
  // Only the low byte of the display's result is returned, e.g. 0x101 becomes 1.
  return result & 0xFF;
}

int SendVcpRequest(CDisplay& display, uint8_t* buffer, int* length) {
  if (display.GetDriver() == nullptr || buffer == nullptr || length == nullptr || *length < 0)
    return 0;
  // Enumeration is checked before the wait and DDC/CI after it, each from a fresh slot read.
  if (!SlotOf(display).enumerated) return 0;
  Wait(2 * display.DdcRetryStepMs());
  const SlotState slot = SlotOf(display);
  if (!slot.ddcCi) return 0;
  DDC_LOG(0, "Sending Command: %d, Port: 0x%x\n", static_cast<int>(kSendingCommandTag),
          slot.portNo);
  DdcDump(buffer, *length);
  return display.SendCommand(buffer, length) ? 1 : 0;
}

int GetVcpReply(CDisplay& display, uint8_t* buffer, int* length) {
  if (buffer == nullptr || length == nullptr || *length < 0) return 0;
  // The caller's length is put back before each of the six reads, since a failed read may have
  // changed it.
  const int remembered = *length;
  if (display.GetDriver() == nullptr) return 0;
  SDK_LOG(5, "Entering GetVCPReply\n");
  const SlotState slot = SlotOf(display);
  // Without DDC/CI nothing is read, yet the call reports 1.
  if (slot.ddcCi) {
    DDC_LOG(0, "Get Data Port:0x%x\n", slot.portNo);
    DDC_LOG(0, "Received Data\n");
    bool read = false;
    for (int attempt = 0; attempt < kReceiveAttempts && !read; ++attempt) {
      *length = remembered;
      read = display.GetData(buffer, length) != 0;
      if (!read) SDK_LOG(5, "Leaving GetVCPReply with Error\n");
    }
    if (!read) return 0;
    // Only the caller's length is known to lie within the buffer.
    DdcDump(buffer, remembered);
  }
  SDK_LOG(5, "Leaving GetVCPReply\n");
  return 1;
}

int Receive(CDisplay& display, uint8_t* buffer, int* length) {
  CDriver* driver = display.GetDriver();
  if (driver == nullptr || buffer == nullptr || length == nullptr || *length < 0) return 0;
  const int wanted = *length;
  // Receive gates hardware I2C on the display's UseHWI2C, Send on the driver's.
  if (HardwareI2cOpen(driver, display.UseHWI2C() != 0)) {
    std::vector<uint8_t> record = TransferRecord(buffer, wanted);
    int recordLength = kHwI2cTransferSize;
    const int result = driver->ReadHWI2C(&display, record.data(), &recordLength, 1);
    DDC_LOG(0, "Read_HWI2C:0x%x\n", result);
    // The record is built from the buffer's current contents and is not copied back; the dump
    // shows the record's first bytes, header included.
    DdcDump(record.data(), wanted < kHwI2cTransferSize ? wanted : kHwI2cTransferSize);
    return result;
  }
  const int32_t portNo = SlotOf(display).portNo;
  DDC_LOG(0, "Get Data Port:0x%x\n", portNo);
  DDC_LOG(0, "Received Data\n");
  for (int attempt = 0; attempt < kReceiveAttempts; ++attempt) {
    // Each attempt starts from the buffer's bytes; on success at most `wanted` bytes come back,
    // e.g. a 30-byte answer to 20 wanted leaves 20 and *length = 20.
    std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(wanted));
    if (driver->GetData(&display, &bytes)) {
      const size_t copied =
          bytes.size() < static_cast<size_t>(wanted) ? bytes.size() : size_t(wanted);
      std::memcpy(buffer, bytes.data(), copied);
      *length = static_cast<int>(copied);
      DdcDump(buffer, *length);
      return 1;
    }
    SDK_LOG(5, "Leaving recv with Error\n");
  }
  return 0;
}

int Send(CDisplay& display, uint8_t* buffer, int* length) {
  // A zero length is refused here, while Receive accepts 0.
  if (buffer == nullptr || length == nullptr || *length <= 0) return 0;
  CDriver* driver = display.GetDriver();
  if (driver == nullptr) return 0;
  if (HardwareI2cOpen(driver, driver->UseHWI2C() != 0)) {
    std::vector<uint8_t> record = TransferRecord(buffer, *length);
    int recordLength = kHwI2cTransferSize;
    const int result = driver->WriteHWI2C(&display, record.data(), &recordLength, 1, 1);
    DDC_LOG(0, "Write_HWI2C:0x%x\n", result);
    DdcDump(buffer, *length);
    return result;
  }
  std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(*length));
  // The driver's result is returned unchanged; the port is logged after the send.
  const int result = driver->SendCommand(&display, &bytes);
  DDC_LOG(0, "Send Data Port:0x%x\n", SlotOf(display).portNo);
  DdcDump(buffer, *length);
  return result;
}

}  // namespace ddcci
