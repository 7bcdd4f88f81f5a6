/*
 * Carries DDC/CI traffic to a monitor over NVAPI's I2C calls. SendCommand frames a payload and
 * writes it, SendCommandNoCrc writes raw bytes to a caller-chosen device address, and GetData
 * reads a reply of the caller's length; each takes the driver's lock and first reads the display's
 * port record. Write and Read choose between a version-1 request built here, used when the port's
 * alternateI2C is set, and the display's own version-3 request. ProbeDdcCi tries a
 * request-and-reply exchange, first quickly, then on the alternate path with long waits, and
 * records success.
 */
#include <cstring>

#include "backends/nvidia/nv_ddc_driver.h"
#include "backends/nvidia/nv_display.h"
#include "backends/nvidia/rules/nv_ddc_frame.h"
#include "backends/nvidia/rules/nv_ddc_probe.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

namespace {

const std::string kVersionRequest = {'\x51', '\x82', '\x01', '\xDF'};

nvapi::PhysicalGpuHandle Gpu(const NVPortInfo& port) {
  return static_cast<nvapi::PhysicalGpuHandle>(port.gpuHandle);
}

// Builds the alternate path's version-1 request on the stack, with the port's per-direction speed
// instead of the default speed.
nvapi::I2cInfoV1 AlternateRequest(const NVPortInfo& port, uint8_t address, uint8_t* reg,
                                  uint32_t regSize, uint8_t* data, uint32_t size, int32_t speed) {
  nvapi::I2cInfoV1 request{};
  request.version = nvapi::kI2cVersion1;
  request.displayMask = port.outputMask;
  request.isDdcPort = 1;
  request.deviceAddress = address;
  request.registerAddress = reg;
  request.registerAddressSize = regSize;
  request.data = data;
  request.dataSize = size;
  request.speed = static_cast<uint32_t>(speed);
  return request;
}

// The display's own version-3 record, filled for one transfer.
nvapi::I2cInfoV3* DisplayRequest(CNVDisplay* display, const NVPortInfo& port, uint8_t address,
                                 uint8_t* reg, uint32_t regSize, uint8_t* data, uint32_t size) {
  // The record belongs to the display, so each call overwrites the previous transfer's fields; reg
  // and data point into the caller's locals and must stay valid until the NVAPI call returns.
  nvapi::I2cInfoV3* request = display->I2cRequest();
  request->displayMask = port.outputMask;
  request->isDdcPort = display->DdcPortFlag();
  request->deviceAddress = address;
  request->registerAddress = reg;
  request->registerAddressSize = regSize;
  request->data = data;
  request->dataSize = size;
  request->speed = nvapi::kDefaultI2cSpeed;
  request->speedCode = static_cast<uint32_t>(display->SpeedCode());
  request->portId = 0;
  request->isPortIdSet = 0;
  return request;
}

}  // namespace

CNVDDCDriver::CNVDDCDriver() { SetApiName("NV3 DDC API"); }

CNVDDCDriver::~CNVDDCDriver() = default;

int CNVDDCDriver::GetDriverInfo(DriverInfo* info) {
  FillDriverInfo(info, kCapabilityFlags);
  return 1;
}

nvapi::Status CNVDDCDriver::Write(CNVDisplay* display, const NVPortInfo& port,
                                  std::vector<uint8_t>* framed) {
  // A register size of 1 sends this host-address byte ahead of the framed message; Read passes
  // size 0, so no register byte goes out before a read.
  uint8_t reg = nv_ddc::kHostAddress;
  const auto size = static_cast<uint32_t>(framed->size());
  if (port.alternateI2C != 0) {
    nvapi::I2cInfoV1 request = AlternateRequest(port, nv_ddc::kWriteAddress, &reg, 1,
                                                framed->data(), size, port.writeSpeed);
    return Nvapi().I2CWriteV1(Gpu(port), &request);
  }
  return Nvapi().I2CWrite(Gpu(port), DisplayRequest(display, port, nv_ddc::kWriteAddress, &reg, 1,
                                                    framed->data(), size));
}

nvapi::Status CNVDDCDriver::Read(CNVDisplay* display, const NVPortInfo& port, uint8_t* buffer,
                                 uint32_t size) {
  uint8_t reg = 0x00;
  if (port.alternateI2C != 0) {
    nvapi::I2cInfoV1 request =
        AlternateRequest(port, nv_ddc::kReadAddress, &reg, 0, buffer, size, port.readSpeed);
    return Nvapi().I2CReadV1(Gpu(port), &request);
  }
  return Nvapi().I2CRead(
      Gpu(port), DisplayRequest(display, port, nv_ddc::kReadAddress, &reg, 0, buffer, size));
}

int CNVDDCDriver::SendCommand(CDisplay* display, std::string* payload) {
  CScopedLock lock(this);
  CNVDisplay* nv = nullptr;
  NVPortInfo port;
  // A display without port info and a null payload both give 0, with nothing written.
  if (!ReadPortInfo(display, &nv, &port, "CNVDDCDriver::SendCommand") || payload == nullptr)
    return 0;
  std::vector<uint8_t> framed;
  if (!nv_ddc::FrameMessage(*payload, &framed)) {
    SdkPrint("[%s][%s] message of %u bytes refused: at most %u fit\n", ApiName().c_str(),
             "CNVDDCDriver::SendCommand", static_cast<unsigned>(payload->size()),
             static_cast<unsigned>(nv_ddc::kMaxMessage));
    return 0;
  }
  // The pause comes before every framed write, so each SendCommand, including each probe's, takes
  // at least 100 ms.
  SdkSleep(kSendDelayMs);
  const nvapi::Status status = Write(nv, port, &framed);
  if (status != nvapi::kOk) {
    SdkPrint("[%s][%s] port = %x result = %x\n", ApiName().c_str(), "CNVDDCDriver::SendCommand",
             static_cast<unsigned>(port.portNo), static_cast<unsigned>(status));
    return 0;
  }
  return 1;
}

int CNVDDCDriver::SendCommandNoCrc(CDisplay* display, std::string* payload) {
  CScopedLock lock(this);
  CNVDisplay* nv = nullptr;
  NVPortInfo port;
  if (!ReadPortInfo(display, &nv, &port, "CNVDDCDriver::SendCommandNoCrc") || payload == nullptr)
    return 0;
  // The first byte is the device address and the rest is the data, so a payload needs at least one
  // byte; a single byte writes an empty data block.
  if (payload->empty() || payload->size() > nv_ddc::kBufferSize) {
    SdkPrint("[%s][%s] %u bytes refused: 1 to %u fit\n", ApiName().c_str(),
             "CNVDDCDriver::SendCommandNoCrc", static_cast<unsigned>(payload->size()),
             static_cast<unsigned>(nv_ddc::kBufferSize));
    return 0;
  }
  std::vector<uint8_t> data(payload->begin() + 1, payload->end());
  uint8_t reg = nv_ddc::kHostAddress;
  nvapi::I2cInfoV3 request{};
  request.version = nvapi::kI2cVersion3;
  request.displayMask = port.outputMask;
  // With the driver flag on, a value stored for this port number by SetDisplayValue replaces the
  // output mask as the display mask.
  const auto value = ValueMap().find(port.portNo);
  if (DriverFlag() && value != ValueMap().end())
    request.displayMask = static_cast<uint32_t>(value->second);
  request.isDdcPort = 1;
  request.deviceAddress = static_cast<uint8_t>((*payload)[0]);
  request.registerAddress = &reg;
  request.registerAddressSize = 0;
  request.data = data.data();
  request.dataSize = static_cast<uint32_t>(data.size());
  request.speed = nvapi::kDefaultI2cSpeed;
  request.speedCode = kSpeedCode;
  const nvapi::Status status = Nvapi().I2CWrite(Gpu(port), &request);
  if (status != nvapi::kOk) {
    SdkPrint("[%s][%s] port = %x result = %x\n", ApiName().c_str(),
             "CNVDDCDriver::SendCommandNoCrc", static_cast<unsigned>(port.portNo),
             static_cast<unsigned>(status));
    return 0;
  }
  return 1;
}

int CNVDDCDriver::GetData(CDisplay* display, std::string* data) {
  CScopedLock lock(this);
  CNVDisplay* nv = nullptr;
  NVPortInfo port;
  if (!ReadPortInfo(display, &nv, &port, "CNVDDCDriver::GetData") || data == nullptr) return 0;
  // The string's current size is the number of bytes to read, and its contents prefill the buffer;
  // a probe's 28-byte string, for example, reads 28 bytes.
  const size_t n = data->size();
  if (n > nv_ddc::kMaxRead) {
    SdkPrint("[%s][%s] read of %u bytes refused: at most %u fit\n", ApiName().c_str(),
             "CNVDDCDriver::GetData", static_cast<unsigned>(n),
             static_cast<unsigned>(nv_ddc::kMaxRead));
    return 0;
  }
  uint8_t buffer[nv_ddc::kBufferSize] = {};
  std::memcpy(buffer, data->data(), n);
  const nvapi::Status status = Read(nv, port, buffer, static_cast<uint32_t>(n));
  if (status != nvapi::kOk) {
    SdkPrint("[%s][%s] error code: %d\n", ApiName().c_str(), "CNVDDCDriver::GetData",
             static_cast<int>(status));
    return 0;
  }
  SdkHexDump(buffer, static_cast<int>(n));
  // The string is cut to the length nv_ddc::ReplyLength gives for the bytes read.
  data->assign(reinterpret_cast<const char*>(buffer), nv_ddc::ReplyLength(buffer, n));
  return 1;
}

bool CNVDDCDriver::ProbeOnce(CDisplay* display, uint32_t waitMs) {
  std::string request = kVersionRequest;
  // The results of the send and the read are ignored: a failed read leaves the preset reply, and
  // only the reply's contents decide.
  SendCommand(display, &request);
  SdkSleep(waitMs);
  std::string reply(kProbeReplySize, '\0');
  reply[3] = '\xDF';
  GetData(display, &reply);
  if (nv_ddc::ProbeReplyShowsDdcCi(reply)) return true;
  // A failed try pauses 100 ms more, so a fast try costs about 300 ms and a slow one about 5.2 s;
  // a silent monitor takes roughly 0.9 s plus 31.2 s.
  SdkSleep(kProbePauseMs);
  return false;
}

void CNVDDCDriver::MarkDdcCi(CDisplay* display) {
  display->SetDdcCiSupported(1);
  uint8_t* slot = CacheSlot(display->GetCacheIndex());
  // The cache flag is written only when a slot exists for the display's index.
  if (slot != nullptr) slot[cache_layout::kDdcCiFlag] = 1;
}

int CNVDDCDriver::ProbeDdcCi(CDisplay* display) {
  CNVDisplay* nv = nullptr;
  NVPortInfo port;
  if (!ReadPortInfo(display, &nv, &port, "CNVDDCDriver::ProbeDdcCi")) return 0;
  // Kept so that a failed probe can put back the port record it started with.
  const NVPortInfo original = port;
  for (int i = 0; i < kFastProbeTries; ++i) {
    if (ProbeOnce(display, kProbePauseMs)) {
      MarkDdcCi(display);
      return 1;
    }
  }
  for (int i = 0; i < kSlowProbeTries; ++i) {
    // Each slow try re-reads the port record and stores it back with alternateI2C set, so Write
    // and Read switch to the version-1 request; on success the display keeps that setting.
    ReadPortInfo(display, &nv, &port, "CNVDDCDriver::ProbeDdcCi");
    port.alternateI2C = 1;
    PortInfoHolder holder{&port};
    nv->SetPortInfo(&holder);
    if (ProbeOnce(display, kSlowProbeWaitMs)) {
      MarkDdcCi(display);
      return 1;
    }
  }
  // Heard in neither phase: the display keeps the request it had, not the second phase's.
  NVPortInfo restored = original;
  PortInfoHolder holder{&restored};
  nv->SetPortInfo(&holder);
  return 0;
}

bool CNVDDCDriver::PortKey(CDisplay* display, const char* where, int* key) {
  CNVDisplay* nv = nullptr;
  NVPortInfo port;
  if (!ReadPortInfo(display, &nv, &port, where)) return false;
  *key = port.portNo;
  return true;
}

// Only an existing entry keyed by the port number is updated; no key is added here, and without an
// entry the result is 0.
int CNVDDCDriver::SetDisplayValue(CDisplay* display, int value, int) {
  int key = 0;
  if (!PortKey(display, "CNVDDCDriver::SetDisplayValue", &key)) return 0;
  const auto it = ValueMap().find(key);
  if (it == ValueMap().end()) return 0;
  it->second = value;
  return 1;
}

int CNVDDCDriver::GetDisplayValue(CDisplay* display, int* value, int) {
  int key = 0;
  // Returns 1 even when the port cannot be read or no entry exists, leaving *value unchanged.
  if (!PortKey(display, "CNVDDCDriver::GetDisplayValue", &key)) return 1;
  const auto it = ValueMap().find(key);
  if (it != ValueMap().end() && value != nullptr) *value = it->second;
  return 1;
}

int CNVDDCDriver::SetDriverFlag(int flag) {
  SetDriverFlagValue(flag != 0);
  return 1;
}

int CNVDDCDriver::SetPortOption1(CDisplay* display, int value) {
  int key = 0;
  if (!PortKey(display, "CNVDDCDriver::SetPortOption1", &key)) return 0;
  const auto it = MutablePortMap().find(key);
  if (it == MutablePortMap().end()) return 0;
  // readSpeed is the speed Read passes on the alternate path; SetPortOption2 sets writeSpeed,
  // which Write uses there.
  it->second.readSpeed = value;
  return 1;
}

int CNVDDCDriver::SetPortOption2(CDisplay* display, int value) {
  int key = 0;
  if (!PortKey(display, "CNVDDCDriver::SetPortOption2", &key)) return 0;
  const auto it = MutablePortMap().find(key);
  if (it == MutablePortMap().end()) return 0;
  it->second.writeSpeed = value;
  return 1;
}
