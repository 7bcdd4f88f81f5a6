/*
 * Finds the NVIDIA displays. LoadLib opens and initialises NVAPI and then enumerates. Under the
 * driver lock, EnumerateDisplays clears every map and display, takes fresh system EDIDs from the
 * seam, lists the GPUs and probes 32 output bits per GPU. Each output that returns an EDID becomes
 * a port record keyed by port key, a zero entry in the value map, and a CNVDisplay whose EDID is
 * read back and filed under its PnP id. Later calls find a display's record through ReadPortInfo.
 */
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

#include "backends/nvidia/nv_display.h"
#include "backends/nvidia/nv_edid_header.h"
#include "backends/nvidia/nv_enum_driver.h"
#include "sdk/edid/pnp_id.h"
#include "sdk/sdk_log.h"
#include "sdk/system_monitor_list.h"

namespace {

static_assert(sizeof(NVEdidRecord) == sizeof(nvapi::EdidV3),
              "the port record keeps NVAPI's EDID record");

// Length of NVAPI's EDID data; the 128-byte copy in AddOutput needs it to be at least 128.
constexpr int kEdidBytes = static_cast<int>(nvapi::EdidV3::kDataSize);

static_assert(std::is_same<NvEdidMap, decltype(CSystemMonitorList::edidsByModel)>::value,
              "the system EDID map is a copy of the monitor list's EDIDs by model");

// A snapshot of the monitors Windows knows, taken for this enumeration only: its registry
// EDIDs by model (the model is the monitor's PnP id) outlive it.
NvEdidMap ProductSystemEdids() {
  // The list lives only for this call; its EDID map leaves as the returned copy.
  const CSystemMonitorList list;
  return list.edidsByModel;
}

}  // namespace

Seam<NvSystemEdidSource>& NvSystemEdidSourceSeam() {
  // Created on first use with the product source; tests swap the current value.
  static Seam<NvSystemEdidSource> seam(&ProductSystemEdids);
  return seam;
}

CNVEnumDriver::CNVEnumDriver() {
  SetTypeId(kTypeId);
  // Displays created later get this object as their driver through DisplayOwner().
  SetDisplayOwner(this);
}

CNVEnumDriver::~CNVEnumDriver() { UnloadLib(); }

int CNVEnumDriver::LoadLib() {
  // Reloading first unloads NVAPI if it was initialised; initialised_ becomes true only after a
  // successful enumeration pass, and LoadLib returns 1 even when no display was found.
  UnloadLib();
  if (!nvapi_.Open()) return 0;
  const nvapi::Status status = nvapi_.Initialize();
  if (status != nvapi::kOk) {
    StatusText(status);
    return 0;
  }
  EnumerateDisplays();
  initialised_ = true;
  return 1;
}

void CNVEnumDriver::UnloadLib() {
  if (!initialised_) return;
  nvapi_.Unload();
  initialised_ = false;
}

std::string CNVEnumDriver::StatusText(nvapi::Status status) {
  char text[nvapi::kShortStringSize];
  nvapi_.GetErrorMessage(status, text);
  return text;
}

nvapi::PhysicalGpuHandle CNVEnumDriver::GpuOfCard(int card) const {
  if (card < 1) return nullptr;
  // For example, card 1 maps to index 0; card 3 with two GPUs maps to index 2, which is not below
  // gpuCount_, so the result is null.
  const uint32_t index = static_cast<uint32_t>(card - 1) < nvapi::kMaxPhysicalGpus - 1
                             ? static_cast<uint32_t>(card - 1)
                             : nvapi::kMaxPhysicalGpus - 1;
  return index < gpuCount_ ? gpus_[index] : nullptr;
}

void CNVEnumDriver::ClearMaps() {
  valueMap_.clear();
  portMap_.clear();
  systemEdids_.clear();
  enumeratedEdids_.clear();
}

int CNVEnumDriver::EnumerateDisplays() {
  CScopedLock lock(this);
  ClearMaps();
  // Everything is cleared before the GPUs are listed, so a failed listing leaves no displays; the
  // system EDIDs are still refreshed.
  ClearDisplays();
  systemEdids_ = NvSystemEdidSourceSeam().Current()();
  if (!EnumerateGpus()) return 0;
  int result = 0;
  // Stays 0 unless some output on some GPU returned an EDID.
  for (uint32_t gpu = 0; gpu < gpuCount_; ++gpu) EnumerateOutputs(gpu, &result);
  return result;
}

bool CNVEnumDriver::EnumerateGpus() {
  // Handles beyond the count NVAPI reports stay null.
  std::memset(gpus_, 0, sizeof(gpus_));
  uint32_t count = 0;
  const nvapi::Status status = nvapi_.EnumPhysicalGPUs(gpus_, &count);
  if (status != nvapi::kOk) {
    gpuCount_ = 0;
    std::printf("[%s][%s] NvAPI_Initialize return %s \n\n", "NV2 API",
                "CNVEnumDriver::EnumerateDisplays", StatusText(status).c_str());
    std::fflush(stdout);
    return false;
  }
  // gpuCount_ bounds every index into gpus_, so a count beyond the array is refused.
  if (count > nvapi::kMaxPhysicalGpus) {
    SdkPrint(
        "[CNVEnumDriver::EnumerateDisplays] NVAPI reported %u GPUs, more than %u; enumeration "
        "refused\n",
        static_cast<unsigned>(count), static_cast<unsigned>(nvapi::kMaxPhysicalGpus));
    gpuCount_ = 0;
    return false;
  }
  gpuCount_ = count;
  return true;
}

void CNVEnumDriver::EnumerateOutputs(uint32_t gpu, int* result) {
  int number = 1;
  // Key = card + display step: GPU 0 starts at 0x10001 and its next display gets 0x20001. The low
  // 16 bits stay gpu+1, which DisplayIdOf uses to find the GPU again.
  int key = static_cast<int>(gpu + 1) + kFirstKey;
  for (uint32_t bit = 0; bit <= kLastOutputBit; ++bit) {
    // Bit 31 is probed only when some display found so far, on any GPU in this pass, is unknown to
    // Windows or differs from its registry EDID.
    if (bit == kLastOutputBit && AllDisplaysKnownToWindows(enumeratedEdids_, systemEdids_))
      continue;
    const uint32_t mask = 1u << bit;
    nvapi::EdidV3 edid{};
    edid.version = nvapi::kEdidVersion3;
    // Number and key advance only for outputs that answer, so both stay dense.
    if (nvapi_.GpuGetEdid(gpus_[gpu], mask, &edid) != nvapi::kOk) continue;
    AddOutput(gpu, mask, key, number, edid);
    ++number;
    key += kDisplayStep;
    *result = 1;
  }
}

void CNVEnumDriver::AddOutput(uint32_t gpu, uint32_t mask, int key, int number,
                              const nvapi::EdidV3& edid) {
  NVPortInfo port{};
  port.gpuHandle = gpus_[gpu];
  port.outputMask = mask;
  std::memcpy(&port.edid, &edid, sizeof(port.edid));
  port.readSpeed = kInitialSpeed;
  port.writeSpeed = kInitialSpeed;
  port.portNo = key;
  portMap_[key] = port;
  valueMap_[key] = 0;

  auto display = std::make_shared<CNVDisplay>();
  // The record goes in before the EDID read below, because GetEdid finds it through ReadPortInfo.
  PortInfoHolder holder{&port};
  display->SetPortInfo(&holder);
  display->SetDriver(DisplayOwner());

  uint8_t bytes[kEdidBytes] = {};
  int length = kEdidBytes;
  // The result is not checked: an invalid header leaves bytes zeroed.
  GetEdid(display.get(), bytes, &length);
  char pnpId[kPnpIdSize];
  PnpIdFromEdid(bytes, pnpId);
  NvEdidBlock block;
  std::memcpy(block.data(), bytes, block.size());
  // emplace keeps the first EDID when two displays share a PnP id.
  enumeratedEdids_.emplace(pnpId, block);

  display->SetDisplayNumber(number);
  AddDisplay(key, display);
}

int CNVEnumDriver::GetCardInfo(int, CardInfo* info) {
  if (info == nullptr) return 0;
  // CardCount is written even when there is no GPU and the call returns 0.
  info->CardCount = static_cast<int32_t>(gpuCount_);
  if (gpuCount_ == 0) return 0;
  info->PciID = driver_pci::kNvidia;
  info->ChipID = driver_pci::kChipId;
  return 1;
}

int CNVEnumDriver::GetEdid(CDisplay* display, uint8_t* buffer, int* length) {
  CNVDisplay* nv = nullptr;
  NVPortInfo port;
  if (!ReadPortInfo(display, &nv, &port, "CNVEnumDriver::GetEdid")) return 0;
  if (buffer == nullptr || length == nullptr || *length < 0) {
    SdkPrint("[CNVEnumDriver::GetEdid] no buffer or a negative length\n");
    return 0;
  }
  uint8_t bytes[kEdidBytes];
  std::memcpy(bytes, port.edid.edid, sizeof(bytes));
  // An invalid header returns 0 with the caller's buffer untouched; a repaired one is hex-dumped.
  if (ClassifyNvEdidHeader(bytes) == NvEdidHeader::kInvalid) return 0;
  if (RepairNvEdidHeader(bytes)) SdkHexDump(bytes, kEdidBytes);
  // A request beyond kEdidBytes is cut down, and *length reports the size actually copied.
  if (*length > kEdidBytes) *length = kEdidBytes;
  std::memcpy(buffer, bytes, static_cast<size_t>(*length));
  return 1;
}

int CNVEnumDriver::AssignDisplayName(CDisplay* display, std::string name) {
  CNVDisplay* nv = nullptr;
  NVPortInfo port;
  if (!ReadPortInfo(display, &nv, &port, "CNVEnumDriver::AssignDisplayName")) return 0;
  // The name goes into the back-end's copy of the record, not the display's own.
  const auto it = portMap_.find(port.portNo);
  if (it == portMap_.end()) return 0;
  char* field = it->second.name;
  const size_t room = sizeof(it->second.name) - 1;
  // The name is truncated to one byte less than the field, and the field is cleared first, so it
  // always ends in zero.
  const size_t n = name.size() < room ? name.size() : room;
  std::memset(field, 0, sizeof(it->second.name));
  std::memcpy(field, name.data(), n);
  return 1;
}

bool CNVEnumDriver::ReadPortInfo(CDisplay* display, CNVDisplay** nvDisplay, NVPortInfo* port,
                                 const char* where) {
  // A null or non-NVIDIA display fails the cast.
  CNVDisplay* nv = dynamic_cast<CNVDisplay*>(display);
  if (nv == nullptr) {
    SdkPrint("[%s] not an NVIDIA display\n", where);
    return false;
  }
  PortInfoHolder holder{port};
  nv->GetPortInfo(&holder);
  *nvDisplay = nv;
  return true;
}

int CNVEnumDriver::FillDriverInfo(DriverInfo* info, int32_t flags) const {
  if (info == nullptr) return 0;
  std::memset(info->name, 0, sizeof(info->name));
  const std::string& name = ApiName();
  std::memcpy(info->name, name.data(),
              name.size() < sizeof(info->name) ? name.size() : sizeof(info->name));
  info->typeId = kTypeId;
  info->capabilityFlags = flags;
  return 1;
}
