/*
 * Implements the core of the simulated NVAPI: Initialize loads a lab file and builds one
 * PhysicalGpu per NVIDIA GPU, with a SimMonitor on each output bit that has a monitor, and the
 * other entries play enumeration, EDID reads and DDC/CI I2C transfers against those monitors. All
 * state sits behind mutex_, and each public entry takes the lock once and then calls the unlocked
 * private helpers. Every entry except Initialize and GetErrorMessage returns kApiNotInitialized
 * until Initialize succeeds. Each entry ends through Finish, which writes one trace line, or
 * Refuse, which also complains.
 */
#include "sim/nvapi/sim_nvapi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Caps the data buffer that CheckTransfer accepts for one I2C transfer.
constexpr uint32_t kMaxTransfer = 4096;
// Caps the register address that CheckTransfer accepts, in bytes.
constexpr uint32_t kMaxRegisterBytes = 16;

std::string Hex8(uint8_t value) {
  // "0xFF" plus the terminator needs 5 of the 8 bytes.
  char text[8];
  std::snprintf(text, sizeof(text), "0x%02X", value);
  return text;
}

}  // namespace

std::string SimNvapiWord(uint32_t value) {
  // "0xFFFFFFFF" plus the terminator needs 11 of the 16 bytes.
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

// Clearing the lowest set bit with mask & (mask - 1) leaves zero only for a single bit; for
// example 0x08 & 0x07 is 0, while 0x0C & 0x0B is 0x08.
bool SimNvapiOneBit(uint32_t mask) { return mask != 0 && (mask & (mask - 1)) == 0; }

// Needs a nonzero mask, because the loop stops only at a set bit; every caller here runs
// SimNvapiOneBit first. For example, 0x08 gives 3.
int SimNvapiBitIndex(uint32_t mask) {
  int bit = 0;
  while ((mask & 1u) == 0) {
    mask >>= 1;
    ++bit;
  }
  return bit;
}

std::string SimNvapiHex(const uint8_t* bytes, size_t n, size_t limit) {
  return TraceHex(bytes, n, limit);
}

struct SimNvapi::Transfer {
  nvapi::PhysicalGpu* gpu = nullptr;
  SimMonitor* monitor = nullptr;
  std::string head;  // the trace text that every line of this call starts with
};

SimNvapi::SimNvapi(Complain complain) : complain_(complain) {}

// Returns status unchanged so callers can write return Finish(...). Nothing is traced while trace_
// is null, that is, before Initialize has loaded a lab or after a failed load.
nvapi::Status SimNvapi::Finish(const std::string& call, const std::string& detail,
                               nvapi::Status status) {
  if (trace_)
    trace_->Write(
        "nvapi", call + (detail.empty() ? "" : " " + detail) + " status=" + std::to_string(status));
  return status;
}

// Keeps refusals apart from ordinary failures: only a refusal reaches complain_, and its trace
// line carries "REFUSED".
nvapi::Status SimNvapi::Refuse(const std::string& call, const std::string& why,
                               nvapi::Status status) {
  complain_("nvapi stand-in: " + call + " refused: " + why);
  return Finish(call, "REFUSED " + why, status);
}

// Numbers the GPUs 1, 2, … in lab order, skipping non-NVIDIA vendors. Outputs without a monitor
// get neither a SimMonitor nor a mask bit; for example, monitors on ids 0 and 3 give outputMask
// 0x00000009. An id of 32 or more aborts the whole build, and the GPU being built is dropped.
bool SimNvapi::BuildGpus(const LabFile& lab) {
  gpus_.clear();
  for (const LabGpu& g : lab.gpus) {
    if (g.vendor != "nvidia") continue;
    auto gpu = std::make_unique<nvapi::PhysicalGpu>();
    gpu->number = static_cast<uint32_t>(gpus_.size() + 1);
    for (const LabOutput& o : g.outputs) {
      if (o.id >= 32) {
        complain_("nvapi stand-in: output id " + std::to_string(o.id) + " of GPU " +
                  std::to_string(gpu->number) +
                  " is no output bit (0..31); the stand-in cannot play it");
        return false;
      }
      if (!o.hasMonitor) continue;
      gpu->monitors[o.id] = std::make_unique<SimMonitor>(o.monitor);
      gpu->outputMask |= 1u << o.id;
    }
    gpus_.push_back(std::move(gpu));
  }
  return true;
}

nvapi::Status SimNvapi::Initialize(const std::string& labPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Clears the old state first, so any failure below leaves the API uninitialised, with no GPUs
  // and no trace.
  initialised_ = false;
  gpus_.clear();
  trace_.reset();
  if (labPath.empty()) {
    complain_("nvapi stand-in: Initialize: no lab file (JX_LAB_FILE or JX_LAB is not set)");
    return nvapi::kLibraryNotFound;
  }
  LabFile lab;
  std::string error;
  if (!LoadLabFile(labPath, &lab, &error)) {
    complain_("nvapi stand-in: Initialize: " + error);
    return nvapi::kLibraryNotFound;
  }
  // The trace is created before BuildGpus so that a failed build is traced as well.
  trace_ = std::make_unique<TraceWriter>(lab.trace);
  if (!BuildGpus(lab)) return Finish("Initialize", "lab=" + lab.name, nvapi::kError);
  BuildPaths(lab);
  // Per-lab fault settings and their counters start again from the lab file on every Initialize.
  failures_ = lab.nvapiFailures;
  callsSeen_.clear();
  movesTargets_ = lab.nvapiMovesTargets;
  movedTargets_.clear();
  changesTargetCount_ = lab.nvapiChangesTargetCount;
  losesPathAfter_ = lab.nvapiLosesPathAfter;
  configCalls_ = 0;
  pathLost_ = false;
  colorRecords_.clear();
  initialised_ = true;
  return Finish("Initialize", "lab=" + lab.name + " gpus=" + std::to_string(gpus_.size()),
                nvapi::kOk);
}

nvapi::Status SimNvapi::Unload() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the flag is cleared; the GPUs stay built, but every entry that checks initialised_ now
  // answers kApiNotInitialized.
  if (!initialised_) return Finish("Unload", "", nvapi::kApiNotInitialized);
  initialised_ = false;
  return Finish("Unload", "", nvapi::kOk);
}

nvapi::Status SimNvapi::GetErrorMessage(nvapi::Status status, char* text) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Works without Initialize. The text is cut to kShortStringSize bytes, terminator included.
  if (text == nullptr) return Refuse("GetErrorMessage", "no text buffer", nvapi::kInvalidArgument);
  std::snprintf(text, nvapi::kShortStringSize, "NVAPI stand-in status %d",
                static_cast<int>(status));
  return Finish("GetErrorMessage", "of=" + std::to_string(status), nvapi::kOk);
}

nvapi::Status SimNvapi::EnumPhysicalGPUs(nvapi::PhysicalGpuHandle* handles, uint32_t* count) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!initialised_) return Finish("EnumPhysicalGPUs", "", nvapi::kApiNotInitialized);
  if (handles == nullptr || count == nullptr) {
    return Refuse("EnumPhysicalGPUs", "null handle array or count", nvapi::kInvalidArgument);
  }
  // With no GPUs, *count is left untouched.
  if (gpus_.empty()) return Finish("EnumPhysicalGPUs", "count=0", nvapi::kNvidiaDeviceNotFound);
  // The handle array has room for 64; the count tells of every GPU there is.
  const size_t filled = std::min<size_t>(gpus_.size(), nvapi::kMaxPhysicalGpus);
  // A handle is the address of a GPU owned by gpus_; FindGpu later maps it back.
  for (size_t i = 0; i < filled; ++i) handles[i] = gpus_[i].get();
  *count = static_cast<uint32_t>(gpus_.size());
  return Finish("EnumPhysicalGPUs",
                "count=" + std::to_string(*count) +
                    (filled < gpus_.size() ? " handles=" + std::to_string(filled) : ""),
                nvapi::kOk);
}

// Compares the handle with the owned pointers only, so an unknown handle gives nullptr without
// being dereferenced.
nvapi::PhysicalGpu* SimNvapi::FindGpu(nvapi::PhysicalGpuHandle handle) const {
  for (const auto& gpu : gpus_) {
    if (gpu.get() == handle) return gpu.get();
  }
  return nullptr;
}

nvapi::Status SimNvapi::GetEdid(nvapi::PhysicalGpuHandle handle, uint32_t outputMask,
                                nvapi::EdidV3* edid) {
  std::lock_guard<std::mutex> lock(mutex_);
  const char* call = "GPU_GetEDID";
  if (!initialised_) return Finish(call, "", nvapi::kApiNotInitialized);
  nvapi::PhysicalGpu* gpu = FindGpu(handle);
  if (gpu == nullptr) return Refuse(call, "unknown GPU handle", nvapi::kInvalidHandle);
  // The head is built before the record checks so that each refusal names the GPU and mask.
  std::string head = "gpu=" + std::to_string(gpu->number) + " mask=" + SimNvapiWord(outputMask);
  if (edid == nullptr) return Refuse(call, head + " no record", nvapi::kInvalidArgument);
  if (edid->version != nvapi::kEdidVersion3) {
    return Refuse(call,
                  head + " version word " + SimNvapiWord(edid->version) + " is not " +
                      SimNvapiWord(nvapi::kEdidVersion3),
                  nvapi::kIncompatibleStructVersion);
  }
  head += " version=" + SimNvapiWord(edid->version);
  if (!SimNvapiOneBit(outputMask))
    return Refuse(call, head + " the mask must have one bit", nvapi::kInvalidArgument);
  // An output bit without a monitor holds a null pointer, which ends in kDataNotFound rather than
  // a refusal.
  const SimMonitor* monitor = gpu->monitors[SimNvapiBitIndex(outputMask)].get();
  if (monitor == nullptr || monitor->Edid().empty())
    return Finish(call, head, nvapi::kDataNotFound);
  const std::vector<uint8_t>& bytes = monitor->Edid();
  const size_t n =
      bytes.size() < nvapi::EdidV3::kDataSize ? bytes.size() : nvapi::EdidV3::kDataSize;
  // The whole buffer is zeroed before the copy, so an EDID shorter than kDataSize leaves no stale
  // bytes.
  std::memset(edid->edidData, 0, sizeof(edid->edidData));
  std::memcpy(edid->edidData, bytes.data(), n);
  // Gives the full EDID size even when only kDataSize bytes were copied.
  edid->sizeOfEdid = static_cast<uint32_t>(bytes.size());
  // For example, GPU 2 and output bit 3 give edidId 0x00000203.
  edid->edidId = gpu->number << 8 | static_cast<uint32_t>(SimNvapiBitIndex(outputMask));
  edid->offset = 0;
  return Finish(call, head + " bytes=" + std::to_string(n), nvapi::kOk);
}

// Returns kOk with transfer->gpu and transfer->monitor set. Any other status has already been
// traced, and the caller returns it as it is.
nvapi::Status SimNvapi::CheckTransfer(const char* call, nvapi::PhysicalGpuHandle handle,
                                      const nvapi::I2cInfoV3* request, Transfer* transfer) {
  if (!initialised_) return Finish(call, "", nvapi::kApiNotInitialized);
  transfer->gpu = FindGpu(handle);
  if (transfer->gpu == nullptr) return Refuse(call, "unknown GPU handle", nvapi::kInvalidHandle);
  if (request == nullptr) return Refuse(call, "no request record", nvapi::kInvalidArgument);
  // Both version words are accepted. speedCode is read only for version 3.
  const bool v3 = request->version == nvapi::kI2cVersion3;
  if (!v3 && request->version != nvapi::kI2cVersion1) {
    return Refuse(call,
                  "version word " + SimNvapiWord(request->version) + " is neither " +
                      SimNvapiWord(nvapi::kI2cVersion3) + " nor " +
                      SimNvapiWord(nvapi::kI2cVersion1),
                  nvapi::kIncompatibleStructVersion);
  }
  std::string& head = transfer->head;
  head = "gpu=" + std::to_string(transfer->gpu->number) +
         " mask=" + SimNvapiWord(request->displayMask) +
         " version=" + SimNvapiWord(request->version) + " dev=" + Hex8(request->deviceAddress);
  head += " speed=" + SimNvapiWord(request->speed);
  if (v3) head += " speed_code=" + std::to_string(request->speedCode);
  if (!SimNvapiOneBit(request->displayMask))
    return Refuse(call, head + " the mask must have one bit", nvapi::kInvalidArgument);
  if (request->isDdcPort != 1)
    return Refuse(call, head + " only the DDC port is played", nvapi::kInvalidArgument);
  if (request->registerAddressSize > kMaxRegisterBytes ||
      (request->registerAddressSize > 0 && request->registerAddress == nullptr)) {
    return Refuse(call, head + " bad register address", nvapi::kInvalidArgument);
  }
  if (request->dataSize > kMaxTransfer || (request->dataSize > 0 && request->data == nullptr)) {
    return Refuse(call, head + " bad data buffer", nvapi::kInvalidArgument);
  }
  // A missing monitor is a plain I2C failure, not a refusal, so complain_ is not called.
  transfer->monitor = transfer->gpu->monitors[SimNvapiBitIndex(request->displayMask)].get();
  if (transfer->monitor == nullptr) return Finish(call, head + " no monitor", nvapi::kI2cFailed);
  return nvapi::kOk;
}

nvapi::Status SimNvapi::I2CWrite(nvapi::PhysicalGpuHandle handle, nvapi::I2cInfoV3* request) {
  std::lock_guard<std::mutex> lock(mutex_);
  const char* call = "I2CWrite";
  Transfer t;
  const nvapi::Status checked = CheckTransfer(call, handle, request, &t);
  if (checked != nvapi::kOk) return checked;
  // The bytes the monitor sees are the register address followed by the data, in one message.
  std::vector<uint8_t> message(request->registerAddress,
                               request->registerAddress + request->registerAddressSize);
  message.insert(message.end(), request->data, request->data + request->dataSize);
  const std::string detail =
      t.head + " reg=" + TraceHex(request->registerAddress, request->registerAddressSize) +
      " data=" + TraceHex(request->data, request->dataSize);
  // The trace detail is built before the device check, so a write to any other address is still
  // traced with its bytes.
  if (request->deviceAddress != ddcci::kMonitorWrite)
    return Finish(call, detail + " no device", nvapi::kI2cFailed);
  if (!t.monitor->HostWrite(message.data(), message.size()))
    return Finish(call, detail + " nak", nvapi::kI2cFailed);
  return Finish(call, detail, nvapi::kOk);
}

nvapi::Status SimNvapi::I2CRead(nvapi::PhysicalGpuHandle handle, nvapi::I2cInfoV3* request) {
  std::lock_guard<std::mutex> lock(mutex_);
  const char* call = "I2CRead";
  Transfer t;
  const nvapi::Status checked = CheckTransfer(call, handle, request, &t);
  if (checked != nvapi::kOk) return checked;
  // Only plain reads are played; a register address must go in a separate I2CWrite.
  if (request->registerAddressSize != 0) {
    return Refuse(call, t.head + " reads with a register address are not played",
                  nvapi::kInvalidArgument);
  }
  if (request->deviceAddress != ddcci::kMonitorRead)
    return Finish(call, t.head + " no device", nvapi::kI2cFailed);
  // A read of zero bytes succeeds whatever HostRead returns.
  if (t.monitor->HostRead(request->data, request->dataSize) == 0 && request->dataSize > 0) {
    return Finish(call, t.head + " size=" + std::to_string(request->dataSize) + " nak",
                  nvapi::kI2cFailed);
  }
  return Finish(call,
                t.head + " size=" + std::to_string(request->dataSize) +
                    " data=" + TraceHex(request->data, request->dataSize),
                nvapi::kOk);
}

void SimNvapi::Unsupported(uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  complain_("nvapi stand-in: interface " + SimNvapiWord(id) + " is not played by the stand-in");
  // The status is only traced; the function returns nothing.
  Finish("QueryInterface", "id=" + SimNvapiWord(id) + " UNSUPPORTED", nvapi::kNoImplementation);
}
