/*
 * Carries DDC/CI and raw I2C traffic for the AMD back-end through the library entries in the
 * shared table. Each public operation takes the driver's lock, reads the display's port record
 * through ReadPortInfo and gives 1 on success or 0 on any refusal. DDC/CI writes are framed by
 * amd_ddc::FrameMessage, with or without checksum, and sent through the DDC block-access entry;
 * GetData sends the read address through that same entry and trims the reply with
 * amd_ddc::ReplyLength. ProbeDdcCi repeats a fixed request and read until a reply shows DDC/CI,
 * then marks the display and its cache slot. The hardware-I2C pair shares StartHardwareTransfer's
 * checks and uses the large-payload entry.
 */
#include <cstdio>
#include <cstring>

#include "backends/amd/amd_ddc_driver.h"
#include "backends/amd/amd_display.h"
#include "backends/amd/rules/amd_ddc_frame.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

namespace {

// The request ProbeDdcCi sends on each try; it is copied into a fresh string each time because
// SendCommand takes it through a non-const pointer.
const std::string kVersionRequest = {'\x51', '\x82', '\x01', '\xDF'};

}  // namespace

// The log line of a transfer the library refused; the operation's result, 0.
int CAMDDDCDriver::Refusal(const char* where, const AMDPortInfo& port, adl::Status status) {
  LogRefusal(where, port, status);
  return 0;
}

CAMDDDCDriver::CAMDDDCDriver() { SetApiName("ATI3 DDC API"); }

CAMDDDCDriver::~CAMDDDCDriver() = default;

int CAMDDDCDriver::GetDriverInfo(DriverInfo* info) {
  if (info == nullptr) return 0;
  FillDriverInfo(info, ApiName().c_str(), kTypeId, driver_caps::kAmdDdc, false);
  return 1;
}

adl::Status CAMDDDCDriver::Send(const AMDPortInfo& port, const std::string& message, bool checksum,
                                const char* where) {
  std::vector<uint8_t> frame;
  // A message too large for the send frame is refused as kInvalidParameter before any library
  // call.
  if (!amd_ddc::FrameMessage(message, checksum, &frame)) {
    SdkPrint("[%s] message of %u bytes refused: the frame holds %u\n", where,
             static_cast<unsigned>(message.size()),
             static_cast<unsigned>(amd_ddc::kSendBufferSize));
    return adl::kInvalidParameter;
  }
  auto access = Adl<adl::DDCBlockAccessGetFunction>(adl::kDisplayDDCBlockAccessGet);
  // kNotSupported when no library is loaded or the loaded one lacks the entry.
  if (access == nullptr) return adl::kNotSupported;
  int32_t received = 0;
  // The frame goes out as a write: the reply buffer is null and the received count is not read
  // afterwards.
  return access(port.adapterIndex, port.displayIndex, 0, 0, static_cast<int32_t>(frame.size()),
                reinterpret_cast<char*>(frame.data()), &received, nullptr);
}

int CAMDDDCDriver::SendCommand(CDisplay* display, std::string* message) {
  CScopedLock lock(this);
  AMDPortInfo port;
  // When the port record can't be read, or the message is null, the result is 0 and nothing is
  // sent.
  if (!ReadPortInfo(display, &port, "CAMDDDCDriver::SendCommand") || message == nullptr) return 0;
  const adl::Status status = Send(port, *message, true, "CAMDDDCDriver::SendCommand");
  if (status != adl::kOk) {
    std::printf("[CAti3Driver::SendCommand] DrvID= %d, DispIndex= %d, result= %d.\n",
                static_cast<int>(port.adapterIndex), static_cast<int>(port.displayIndex),
                static_cast<int>(status));
    std::fflush(stdout);
    return 0;
  }
  return 1;
}

int CAMDDDCDriver::SendCommandNoCrc(CDisplay* display, std::string* message) {
  CScopedLock lock(this);
  AMDPortInfo port;
  if (!ReadPortInfo(display, &port, "CAMDDDCDriver::SendCommandNoCrc") || message == nullptr)
    return 0;
  const adl::Status status = Send(port, *message, false, "CAMDDDCDriver::SendCommandNoCrc");
  if (status != adl::kOk) return Refusal("CAMDDDCDriver::SendCommandNoCrc", port, status);
  return 1;
}

int CAMDDDCDriver::GetData(CDisplay* display, std::string* reply) {
  CScopedLock lock(this);
  AMDPortInfo port;
  if (!ReadPortInfo(display, &port, "CAMDDDCDriver::GetData") || reply == nullptr) return 0;
  // The reply's current size is the number of bytes asked for; more than kMaxRead is refused
  // before the wait and the library call.
  if (reply->size() > amd_ddc::kMaxRead) {
    SdkPrint("[CAMDDDCDriver::GetData] read of %u bytes refused: at most %u fit\n",
             static_cast<unsigned>(reply->size()), static_cast<unsigned>(amd_ddc::kMaxRead));
    return 0;
  }
  auto access = Adl<adl::DDCBlockAccessGetFunction>(adl::kDisplayDDCBlockAccessGet);
  if (access == nullptr) return 0;
  // kReadDelayMs (100 ms) passes before every read that reaches the library; a missing entry
  // returns before the wait.
  SdkSleep(kReadDelayMs);
  char send = static_cast<char>(amd_ddc::kReadAddress);
  uint8_t buffer[amd_ddc::kReceiveBufferSize] = {};
  // The requested size goes to the library as the read length; the reply is then rebuilt from the
  // buffer with the length ReplyLength gives for that requested size.
  auto received = static_cast<int32_t>(reply->size());
  const adl::Status status = access(port.adapterIndex, port.displayIndex, 0, 0, 1, &send, &received,
                                    reinterpret_cast<char*>(buffer));
  if (status != adl::kOk) return Refusal("CAMDDDCDriver::GetData", port, status);
  reply->assign(reinterpret_cast<const char*>(buffer), amd_ddc::ReplyLength(buffer, reply->size()));
  return 1;
}

int CAMDDDCDriver::ProbeDdcCi(CDisplay* display) {
  if (display == nullptr) return 0;
  // Up to kProbeTries (3) rounds, each a send, a kProbePauseMs (20 ms) pause and a read of
  // kProbeReplySize (10) bytes; the send's result is not checked, and the first reply
  // ProbeReplyShowsDdcCi accepts ends the probe with 1.
  for (int i = 0; i < kProbeTries; ++i) {
    std::string request = kVersionRequest;
    SendCommand(display, &request);
    SdkSleep(kProbePauseMs);
    std::string reply(kProbeReplySize, '\0');
    reply[3] = '\xDF';
    if (GetData(display, &reply) && amd_ddc::ProbeReplyShowsDdcCi(reply)) {
      display->SetDdcCiSupported(1);
      // The flag also goes into the display's cache slot, when one exists, so the cached state
      // matches the display's.
      uint8_t* slot = CacheSlot(display->GetCacheIndex());
      if (slot != nullptr) slot[cache_layout::kDdcCiFlag] = 1;
      return 1;
    }
  }
  return 0;
}

adl::Status CAMDDDCDriver::Transfer(const AMDPortInfo& port, int32_t line, int32_t address,
                                    int32_t action, int32_t speed, char* data, int32_t size) {
  auto transfer =
      Adl<adl::WriteAndReadI2CLargePayloadFunction>(adl::kDisplayWriteAndReadI2CLargePayload);
  if (transfer == nullptr) return adl::kNotSupported;
  adl::I2cLargePayload payload{};
  payload.size = sizeof(payload);
  payload.line = line;
  payload.address = address;
  payload.offset = 0;
  payload.action = action;
  payload.speed = speed;
  payload.flags = 0;
  payload.dataSize = size;
  payload.data = data;
  return transfer(port.adapterIndex, &payload);
}

bool CAMDDDCDriver::StartHardwareTransfer(CDisplay* display, const uint8_t* buffer, int length,
                                          const char* where, AMDPortInfo* port) {
  // The module test comes first, so with no library loaded both hardware-I2C operations log and
  // give 0 before the port record is read.
  if (g_adlTable.module == nullptr) {
    SdkPrint("[%s] ATI2 ADL Library is not installed.\n", where);
    return false;
  }
  if (!ReadPortInfo(display, port, where) || buffer == nullptr) return false;
  // Lengths outside 0 to kMaxHardwareTransfer (4200) are refused, which keeps ReadHWI2C's local
  // array of that size large enough for any accepted length.
  if (length < 0 || length > kMaxHardwareTransfer) {
    SdkPrint("[%s] a length of %d refused: 0 to %d fit\n", where, length,
             static_cast<int>(kMaxHardwareTransfer));
    return false;
  }
  SdkPrint("[%s] DrvID= %d, DispIndex= %d :\n", where, static_cast<int>(port->adapterIndex),
           static_cast<int>(port->displayIndex));
  // Every accepted transfer's buffer is dumped to the log, the read's included, before it is
  // filled.
  SdkHexDump(buffer, length);
  return true;
}

int CAMDDDCDriver::ReadHWI2C(CDisplay* display, uint8_t* buffer, int* length, int line) {
  CScopedLock lock(this);
  const char* where = "CAti3Driver::ReadHWI2C";
  AMDPortInfo port;
  if (length == nullptr || !StartHardwareTransfer(display, buffer, *length, where, &port)) return 0;
  // The local array holds the read address in byte 0; after the transfer, *length bytes are copied
  // back to the caller whatever the status, and only then does a refusal give 0.
  char data[kMaxHardwareTransfer] = {};
  data[0] = static_cast<char>(amd_ddc::kReadAddress);
  const adl::Status status =
      Transfer(port, line, amd_ddc::kReadAddress, adl::kI2cRead, port.readSpeed, data, *length);
  std::memcpy(buffer, data, static_cast<size_t>(*length));
  if (status != adl::kOk) return Refusal(where, port, status);
  return 1;
}

int CAMDDDCDriver::WriteHWI2C(CDisplay* display, uint8_t* buffer, int* length, int line,
                              int frame) {
  CScopedLock lock(this);
  const char* where = "CAti3Driver::WriteHWI2C";
  AMDPortInfo port;
  if (length == nullptr || !StartHardwareTransfer(display, buffer, *length, where, &port)) return 0;
  std::vector<uint8_t> bytes(buffer, buffer + *length);
  // A nonzero frame wraps the bytes as a checksummed DDC/CI message, as SendCommand does; a
  // message too long for the frame gives 0 with nothing sent.
  if (frame != 0) {
    std::vector<uint8_t> framed;
    const std::string message(bytes.begin(), bytes.end());
    if (!amd_ddc::FrameMessage(message, true, &framed)) {
      SdkPrint("[%s] message of %d bytes refused: the frame holds %u\n", where, *length,
               static_cast<unsigned>(amd_ddc::kSendBufferSize));
      return 0;
    }
    bytes.assign(framed.begin() + 1, framed.end());  // the device address goes on its own
  }
  const adl::Status status =
      Transfer(port, line, amd_ddc::kWriteAddress, adl::kI2cWrite, port.writeSpeed,
               reinterpret_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  if (status != adl::kOk) return Refusal(where, port, status);
  return 1;
}
