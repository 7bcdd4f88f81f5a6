/*
 * Carries DDC/CI traffic for Intel displays over the driver's I2C transfer block. Each send or
 * read takes the driver lock and reads the display's port record to get its monitor id. It then
 * checks the size against the intel_ddc rules, fills one I2cTransferRequest and turns a COM
 * failure into a logged 0. The probe sends a version request and reads the reply up to three
 * times. On success it marks the display; otherwise it falls back to the MCCS path.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "backends/intel/intel_cui.h"
#include "backends/intel/intel_ddc_driver.h"
#include "backends/intel/rules/intel_ddc_frame.h"
#include "platform/igfx/igfx_records.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/display.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

namespace {

// A Get VCP request for code 0xDF: source 0x51, length byte 0x82 (0x80 plus two bytes), opcode
// 0x01, then the code.
const std::string kVersionRequest = {'\x51', '\x82', '\x01', '\xDF'};
constexpr uint32_t kConstantWord = 1;
constexpr uint8_t kFramedConstant = 2;
constexpr uint8_t kUnframedConstant = 1;

igfx::I2cTransferRequest Request(uint32_t monitorId, uint32_t direction, uint32_t address,
                                 uint32_t reg, uint8_t constant) {
  igfx::I2cTransferRequest request{};
  request.monitorId = monitorId;
  request.direction = direction;
  request.deviceAddress = address;
  request.registerAddress = reg;
  request.constantWord = kConstantWord;
  request.constantByte = constant;
  return request;
}

// Writes the request with CUI method 44: 1 when the driver accepted it (S_OK), else 0; a COM
// failure is logged under the operation's name with the driver's error code.
int Write(ICUIExternal8* cui, igfx::I2cTransferRequest* request, const char* operation) {
  // error starts at 0, so the log shows 0 when the driver set no code.
  ULONG error = 0;
  try {
    const HRESULT hr =
        CheckCui(cui->WriteBlock(&igfx::kI2cTransferGuid, sizeof(*request), request, &error), cui);
    // Any other success code, S_FALSE for one, also gives 0, but without a log line.
    return hr == S_OK ? 1 : 0;
  } catch (const CuiComError&) {
    SdkPrint("[IntelDDCDriver::%s] %s failed with error %d.\n", operation, operation,
             static_cast<int>(error));
    return 0;
  }
}

// The probe's reply buffer: the read address, then the layout of a Get VCP reply of 0xDF.
std::string ProbeReplyBuffer(size_t size) {
  std::string reply(size, '\0');
  // GetData takes the reply's first byte as the device address to read from, so that byte must be
  // the read address.
  reply[0] = static_cast<char>(intel_ddc::kReadAddress);
  reply[3] = '\xDF';
  return reply;
}

}  // namespace

CIntelDDCDriver::CIntelDDCDriver() {
  SetApiName("INTEL DDC API");
  CreateGlobalCache();
  SetDisplayOwner(static_cast<CIntelEnumDriver*>(this));
}

CIntelDDCDriver::~CIntelDDCDriver() {
  CloseGlobalCache();
  RevokeRegistration();
}

int CIntelDDCDriver::SendCommand(CDisplay* display, std::string* message) {
  return SendCommandRaw(display, message);
}

int CIntelDDCDriver::SendCommandRaw(CDisplay* display, std::string* message) {
  if (cui_ == nullptr) {
    SdkPrint("[IntelDDCDriver::SendCommandRaw] SendCommandRaw is not supported.\n");
    return 0;
  }
  // The lock is taken only after the interface check, so an unsupported call logs without waiting
  // for the lock.
  CScopedLock lock(this);
  IntelPortInfo port;
  if (message == nullptr || !ReadPortInfo(display, &port, "IntelDDCDriver::SendCommandRaw"))
    return 0;
  std::vector<uint8_t> data;
  if (!intel_ddc::FrameRaw(*message, &data)) {
    SdkPrint("[IntelDDCDriver::SendCommandRaw] message of %u bytes refused: %u fit\n",
             static_cast<unsigned>(message->size()), static_cast<unsigned>(intel_ddc::kDataSize));
    return 0;
  }
  igfx::I2cTransferRequest request =
      Request(port.monitorId, igfx::I2cTransferRequest::kWrite, intel_ddc::kWriteAddress,
              intel_ddc::kHostAddress, kFramedConstant);
  // dataLength is one less than the number of bytes copied: a 6-byte frame sends length 5 with all
  // 6 bytes in data.
  request.dataLength = static_cast<uint32_t>(data.size() - 1);
  std::memcpy(request.data, data.data(), data.size());
  return Write(cui_, &request, "SendCommandRaw");
}

int CIntelDDCDriver::SendCommandNoCrc(CDisplay* display, std::string* message) {
  CScopedLock lock(this);
  if (cui_ == nullptr) {
    SdkPrint("[IntelDriver::SendCommandNoCrc] SendCommandNoCrc is not supported.\n");
    return 0;
  }
  IntelPortInfo port;
  if (message == nullptr || !ReadPortInfo(display, &port, "IntelDDCDriver::SendCommandNoCrc"))
    return 0;
  if (!intel_ddc::NoCrcFits(message->size())) {
    SdkPrint("[IntelDDCDriver::SendCommandNoCrc] message of %u bytes refused: 1 to %u fit\n",
             static_cast<unsigned>(message->size()),
             static_cast<unsigned>(intel_ddc::kDataSize + 1));
    return 0;
  }
  // The message's first byte is the device address and the rest is the data: 6E 51 81 goes to 0x6E
  // as the two bytes 51 81.
  igfx::I2cTransferRequest request =
      Request(port.monitorId, igfx::I2cTransferRequest::kWrite, static_cast<uint8_t>((*message)[0]),
              0, kUnframedConstant);
  request.dataLength = static_cast<uint32_t>(message->size() - 1);
  std::memcpy(request.data, message->data() + 1, message->size() - 1);
  return Write(cui_, &request, "SendCommandNoCrc");
}

int CIntelDDCDriver::GetData(CDisplay* display, std::string* reply) {
  if (cui_ == nullptr) {
    std::printf("[IntelDDCDriver::GetData] GetData is not supported.\n");
    std::fflush(stdout);
    return 0;
  }
  CScopedLock lock(this);
  IntelPortInfo port;
  if (reply == nullptr || !ReadPortInfo(display, &port, "IntelDDCDriver::GetData")) return 0;
  // The reply's current size is the number of bytes asked for, so the caller must size it before
  // the call.
  if (!intel_ddc::ReadFits(reply->size())) {
    SdkPrint("[IntelDDCDriver::GetData] read of %u bytes refused: 1 to %u fit\n",
             static_cast<unsigned>(reply->size()), static_cast<unsigned>(intel_ddc::kDataSize));
    return 0;
  }
  igfx::I2cTransferRequest request = Request(port.monitorId, igfx::I2cTransferRequest::kRead,
                                             static_cast<uint8_t>((*reply)[0]), 0, kFramedConstant);
  request.dataLength = static_cast<uint32_t>(reply->size());
  ULONG error = 0;
  HRESULT hr = S_OK;
  try {
    hr =
        CheckCui(cui_->ReadBlock(&igfx::kI2cTransferGuid, sizeof(request), &request, &error), cui_);
  } catch (const CuiComError&) {
    SdkPrint("[IntelDDCDriver::GetData] GetData Failed with error %d.\n", static_cast<int>(error));
    return 0;
  }
  // The reply is replaced by k bytes of the returned data even when hr is a success code other
  // than S_OK, which still returns 0.
  const size_t k = intel_ddc::ReceivedCount(request.dataLength, reply->size());
  reply->assign(reinterpret_cast<const char*>(request.data), k);
  return hr == S_OK ? 1 : 0;
}

void CIntelDDCDriver::MarkDdcCi(CDisplay* display) {
  // A display without a cache slot still gets its flag set.
  uint8_t* slot = CacheSlot(display->GetCacheIndex());
  if (slot != nullptr) slot[cache_layout::kDdcCiFlag] = 1;
  display->SetDdcCiSupported(1);
}

// Every attempt starts from a fresh request and reply buffer: a reply left in the buffer would
// make the next read start at the address and with the length the monitor sent back.
int CIntelDDCDriver::ProbeDdcCi(CDisplay* display) {
  if (display == nullptr) return 0;
  for (int attempt = 0; attempt < kProbeTries; ++attempt) {
    std::string request = kVersionRequest;
    std::string reply = ProbeReplyBuffer(kProbeReplySize);
    // Neither result is checked; only the reply's content decides. A failed read leaves the
    // prepared buffer for ProbeReplyShowsDdcCi.
    SendCommandRaw(display, &request);
    SdkSleep(kProbePauseMs);
    GetData(display, &reply);
    if (intel_ddc::ProbeReplyShowsDdcCi(reply)) {
      MarkDdcCi(display);
      return 1;
    }
  }
  // After three failed tries, the MCCS methods get one more chance.
  return ProbeDdcCiViaMccs(display);
}
