// The NVAPI stand-in's state: the lab's NVIDIA GPUs, their outputs (lab output id = output bit)
// and the simulated monitor on each. The exported query function hands out the entries below;
// each checks its record's version word, plays the lab and writes one trace line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/nvapi/nvapi_interface.h"
#include "sim/lab/lab_file.h"
#include "sim/lab/sim_monitor.h"
#include "sim/lab/trace.h"

struct nvapi::PhysicalGpu {
  uint32_t number = 0;      // 1-based, in lab order among the NVIDIA GPUs
  uint32_t outputMask = 0;  // bits of the outputs that carry a monitor
  std::unique_ptr<SimMonitor> monitors[32];
};

// The display id the stand-in gives output bit `bit` of GPU `gpuNumber`.
constexpr nvapi::DisplayId SimNvapiDisplayId(uint32_t gpuNumber, uint32_t bit) {
  return 0x80000000u | gpuNumber << 8 | bit;
}

class SimNvapi {
 public:
  // Where complaints go (the process's standard error in the DLL); one line each.
  using Complain = void (*)(const std::string& line);
  explicit SimNvapi(Complain complain);

  // Loads the lab file and builds the GPUs. Every call starts from the file again. A lab may
  // have more NVIDIA GPUs than NVAPI's handle array holds: the enumeration then reports them
  // all and fills the 64 handles the array has room for.
  nvapi::Status Initialize(const std::string& labPath);
  nvapi::Status Unload();
  nvapi::Status GetErrorMessage(nvapi::Status status, char* text);
  nvapi::Status EnumPhysicalGPUs(nvapi::PhysicalGpuHandle* handles, uint32_t* count);
  nvapi::Status GetEdid(nvapi::PhysicalGpuHandle gpu, uint32_t outputMask, nvapi::EdidV3* edid);
  nvapi::Status I2CWrite(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV3* request);
  nvapi::Status I2CRead(nvapi::PhysicalGpuHandle gpu, nvapi::I2cInfoV3* request);
  // The colour and view side. A colour record is kept per display id (table pointers left
  // out); a write reads both tables it points to; a read the lab fails still writes the kept
  // record into the caller's before it reports the failure. The display configuration has one
  // path per clone group of the lab's outputs with monitors (one per output outside any group);
  // a lab that says so gets back, in each path filled, a pointer to the stand-in's own copy of
  // the targets in place of its own array, or a target count one above the array's, or loses
  // the last path after a number of calls.
  nvapi::Status GetDisplayIdFromGpuAndOutputId(nvapi::PhysicalGpuHandle gpu, uint32_t outputMask,
                                               nvapi::DisplayId* id);
  nvapi::Status GetColorRecord(nvapi::DisplayId id, nvapi::ColorRecord* record);
  nvapi::Status SetColorRecord(nvapi::DisplayId id, nvapi::ColorRecord* record);
  nvapi::Status GetDisplayConfig(uint32_t* count, nvapi::DisplayConfigPath* paths);
  // An id the stand-in knows by name but does not play, or does not know at all.
  void Unsupported(uint32_t id);

 private:
  struct Transfer;
  nvapi::Status Finish(const std::string& call, const std::string& detail, nvapi::Status status);
  nvapi::Status Refuse(const std::string& call, const std::string& why, nvapi::Status status);
  nvapi::PhysicalGpu* FindGpu(nvapi::PhysicalGpuHandle handle) const;
  nvapi::Status CheckTransfer(const char* call, nvapi::PhysicalGpuHandle gpu,
                              const nvapi::I2cInfoV3* request, Transfer* transfer);
  bool BuildGpus(const LabFile& lab);
  void BuildPaths(const LabFile& lab);
  // Whether the lab fails this call of interface `id` (each call of it counted).
  bool FailsThisCall(uint32_t id);
  // The lab's status for interface `id`, traced as the failure of `call`.
  nvapi::Status FailedByLab(uint32_t id, const std::string& call);
  // True (and *status the lab's) when the lab makes this call of interface `id` fail; traced.
  bool LabFails(uint32_t id, const std::string& call, nvapi::Status* status);
  bool KnownDisplay(nvapi::DisplayId id) const;
  nvapi::Status CheckColorCall(const char* call, nvapi::DisplayId id,
                               const nvapi::ColorRecord* record, std::string* head);
  nvapi::Status FillPaths(uint32_t count, nvapi::DisplayConfigPath* paths, std::string* detail);
  // Loses the last path when the lab's number of configuration calls answered in full is
  // reached; the trace's note of it, or "".
  std::string LosePathOnCue();
  // The record kept for display `id` into `record`, its version word and table pointers kept.
  void PutStoredRecord(nvapi::DisplayId id, nvapi::ColorRecord* record) const;

  Complain complain_;
  std::mutex mutex_;
  bool initialised_ = false;
  std::unique_ptr<TraceWriter> trace_;
  std::vector<std::unique_ptr<nvapi::PhysicalGpu>> gpus_;
  std::map<uint32_t, LabNvapiFailure> failures_;
  std::map<uint32_t, uint32_t> callsSeen_;  // by interface id, of those the lab fails
  std::vector<std::vector<nvapi::DisplayId>> paths_;
  std::map<nvapi::DisplayId, nvapi::ColorRecord> colorRecords_;
  bool movesTargets_ = false;
  std::vector<std::vector<nvapi::DisplayConfigTarget>> movedTargets_;
  bool changesTargetCount_ = false;
  int64_t losesPathAfter_ = -1;
  int64_t configCalls_ = 0;
  bool pathLost_ = false;
};

// "0x" and eight hex digits.
std::string SimNvapiWord(uint32_t value);
// A mask with exactly one bit set, and the index of its lowest set bit.
bool SimNvapiOneBit(uint32_t mask);
int SimNvapiBitIndex(uint32_t mask);
// Hex bytes separated by blanks ("82 01 10"); at most `limit` bytes, then "..".
std::string SimNvapiHex(const uint8_t* bytes, size_t n, size_t limit = 64);
