/*
 * The driver side of CSMSCDriver. Construction names the driver, asks the service for its port
 * count and enumerates displays inside a service lock. Commands and reads for a display go to its
 * service port: Send appends a checksum and calls WriteToService, and Read calls ReadFromService,
 * each under the driver's scoped lock. ProbeDdcCi sends a version request, reads the reply and
 * marks a display that answers as DDC/CI capable, both on the display and in its cache slot.
 * RegisterServiceDriver gives the registry the singleton's Instance.
 */
#include <cstring>

#include "backends/nvidia/rules/nv_ddc_probe.h"
#include "backends/service/rules/service_wire.h"
#include "backends/service/smsc_driver.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/display.h"
#include "sdk/driver_registry.h"
#include "sdk/driver_singleton.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

namespace {

// Sent as it stands by ProbeDdcCi; SendCommand appends the checksum byte.
const std::string kVersionRequest = {'\x51', '\x82', '\x01', '\xDF'};

}  // namespace

CSMSCDriver::CSMSCDriver() {
  SetApiName("SMSC QUOKKA API");
  SetTypeId(driver_type::kService);
  LoadLib();
  // The wait comes after LoadLib has already talked to the service and enumerated displays.
  SdkSleep(kConstructionWaitMs);
}

CSMSCDriver::~CSMSCDriver() = default;

// portCount_ stays 0 when the "EnumDisplays" message fails. The reply is zero-initialised, so the
// log then prints an empty string. The count is parsed from at most sizeof(reply) - 1 bytes,
// keeping the terminator out. The result is always 1.
int CSMSCDriver::LoadLib() {
  portCount_ = 0;
  char reply[service_wire::kPortCountBuffer] = {};
  if (WriteMessageToService(reply, sizeof(reply)))
    portCount_ = service_wire::PortCountFromReply(reply, sizeof(reply) - 1);
  SdkPrint("[%s][%s] szResults %s\n", ApiName().c_str(), "CSMSCDriver::LoadLib", reply);
  SdkSleep(kLoadWaitMs);
  LockService();
  EnumerateDisplays();
  UnlockService();
  return 1;
}

void CSMSCDriver::UnloadLib() { WriteMessageToService("Close"); }

// CardCount is set to 1 even when the index is rejected. An accepted index (0 or 1) zeroes the
// whole struct, so CardCount has to be set again after the memset.
int CSMSCDriver::GetCardInfo(int cardIndex, CardInfo* info) {
  if (info == nullptr) return 0;
  info->CardCount = 1;
  if (cardIndex != 0 && cardIndex != 1) return 0;
  std::memset(info, 0, sizeof(*info));
  info->PciID = driver_pci::kService;
  info->ChipID = driver_pci::kChipId;
  info->CardCount = 1;
  return 1;
}

int CSMSCDriver::GetEdid(CDisplay*, uint8_t*, int*) { return 0; }

int CSMSCDriver::GetDriverInfo(DriverInfo* info) {
  if (info == nullptr) return 0;
  FillDriverInfo(info, ApiName().c_str(), driver_type::kService, kCapabilityFlags, false);
  return 1;
}

int CSMSCDriver::AssignDisplayName(CDisplay*, std::string) { return 0; }

bool CSMSCDriver::ServicePortOf(CDisplay* display, const char* where, ServicePortInfo* port) {
  *port = ServicePortInfo{};
  if (display == nullptr || !display->GetServicePortInfo(port) || port->valid != 1 ||
      port->servicePort < 1 || port->servicePort > service_wire::kMaxPorts) {
    SdkPrint("[%s][%s] the display has no service port\n", ApiName().c_str(), where);
    return false;
  }
  return true;
}

// The checksum covers the payload only and is appended as one byte. The reply is read into a local
// buffer and dropped; the result is WriteToService's 1 or 0.
int CSMSCDriver::Send(const ServicePortInfo& port, const std::string& payload) {
  std::string framed = payload;
  framed.push_back(static_cast<char>(
      service_wire::Checksum(reinterpret_cast<const uint8_t*>(payload.data()), payload.size())));
  uint8_t reply[kCommandReplySize] = {};
  size_t size = sizeof(reply);
  return WriteToService(port.servicePort, reinterpret_cast<const uint8_t*>(framed.data()),
                        framed.size(), reply, &size);
}

int CSMSCDriver::SendCommand(CDisplay* display, std::string* payload) {
  CScopedLock lock(this);
  ServicePortInfo port;
  if (payload == nullptr || !ServicePortOf(display, "CSMSCDriver::SendCommand", &port)) return 0;
  return Send(port, *payload);
}

// A leading kChecksumSeed byte is removed, then the rest goes through Send, which still appends a
// checksum. The send runs inside a service lock.
int CSMSCDriver::SendCommandNoCrc(CDisplay* display, std::string* payload) {
  CScopedLock lock(this);
  ServicePortInfo port;
  if (payload == nullptr || !ServicePortOf(display, "CSMSCDriver::SendCommandNoCrc", &port))
    return 0;
  std::string rest = *payload;
  if (!rest.empty() && static_cast<uint8_t>(rest[0]) == service_wire::kChecksumSeed)
    rest.erase(0, 1);
  LockService();
  const int result = Send(port, rest);
  UnlockService();
  return result;
}

int CSMSCDriver::SendCommandRaw(CDisplay* display, std::string* payload) {
  return SendCommand(display, payload);
}

// Only the size of *data reaches the read request, and the buffer takes the reply. Raw mode starts
// from zeroes with kReadAddress in the first byte, while the other mode starts from the caller's
// bytes. For example, an 8-byte *data with 5 bytes received becomes those 5 bytes.
int CSMSCDriver::Read(CDisplay* display, const char* where, std::string* data, bool raw) {
  CScopedLock lock(this);
  ServicePortInfo port;
  if (data == nullptr || !ServicePortOf(display, where, &port)) return 0;
  std::string buffer = raw ? std::string(data->size(), '\0') : *data;
  if (raw && !buffer.empty()) buffer[0] = static_cast<char>(service_wire::kReadAddress);
  size_t length = buffer.size();
  if (!ReadFromService(port.servicePort, reinterpret_cast<uint8_t*>(&buffer[0]), &length))
    return 0;  // the caller's bytes stay as they were
  buffer.resize(length);
  // The dump is capped at kMaxHexDump bytes, while *data receives the whole reply.
  SdkHexDump(reinterpret_cast<const unsigned char*>(buffer.data()),
             static_cast<int>(length < kMaxHexDump ? length : kMaxHexDump));
  *data = buffer;
  return 1;
}

int CSMSCDriver::GetData(CDisplay* display, std::string* data) {
  return Read(display, "CSMSCDriver::GetData", data, false);
}

int CSMSCDriver::GetDataRaw(CDisplay* display, std::string* data) {
  return Read(display, "CSMSCDriver::GetDataRaw", data, true);
}

int CSMSCDriver::ProbeDdcCi(CDisplay* display) {
  CScopedLock lock(this);
  if (display == nullptr) return 0;
  // Each try runs inside a service lock, with a kProbeWaitMs pause before the send and another
  // before the read. The send and read results are ignored, and only the reply bytes decide; they
  // stay zero when the read fails.
  for (int attempt = 0; attempt < kProbeTries; ++attempt) {
    LockService();
    SdkSleep(kProbeWaitMs);
    std::string request = kVersionRequest;
    SendCommand(display, &request);
    SdkSleep(kProbeWaitMs);
    std::string reply(kProbeReplySize, '\0');  // a fresh reply for every try
    GetData(display, &reply);
    UnlockService();
    if (nv_ddc::ProbeReplyShowsDdcCi(reply)) {
      display->SetDdcCiSupported(1);
      uint8_t* slot = CacheSlot(display->GetCacheIndex());
      // A missing cache slot only skips the cache flag; the probe still succeeds.
      if (slot != nullptr) slot[cache_layout::kDdcCiFlag] = 1;
      return 1;
    }
  }
  return 0;
}

void RegisterServiceDriver(CDriverRegistry& registry) {
  registry.RegisterService(&CDriverSingleton<CSMSCDriver>::Instance);
}
