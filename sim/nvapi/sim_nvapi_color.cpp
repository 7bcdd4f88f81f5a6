// The NVAPI stand-in's colour and view side: display ids, colour records and the display
// configuration of the lab.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "sim/nvapi/sim_nvapi.h"

namespace {

// The record's bytes before its table pointers: the same offsets in every build.
constexpr size_t kRecordHead = offsetof(nvapi::ColorRecord, decodeTable);
// Only these three entries of each table go into a SetColorRecord trace line.
constexpr size_t kTracedEntries[] = {0, 511, 1023};

std::string Entry(const nvapi::ColorTableEntry& e) {
  char text[64];
  // %.6g keeps each component to six significant digits.
  std::snprintf(text, sizeof(text), "%.6g,%.6g,%.6g", e.rgb[0], e.rgb[1], e.rgb[2]);
  return text;
}

// Reads the whole table as the driver does during a write; false when an entry is no number.
bool ReadTable(const nvapi::ColorTableEntry* table, std::string* text) {
  // A null table is allowed and traced as "none".
  if (table == nullptr) {
    *text = "none";
    return true;
  }
  // Every entry is checked before anything is traced, so a NaN or infinity anywhere rejects the
  // table, not only one in a traced entry.
  for (size_t i = 0; i < nvapi::kColorTableEntries; ++i) {
    for (float v : table[i].rgb) {
      if (!std::isfinite(v)) return false;
    }
  }
  text->clear();
  for (size_t i : kTracedEntries) {
    if (!text->empty()) *text += ' ';
    *text += "[" + std::to_string(i) + "]" + Entry(table[i]);
  }
  return true;
}

std::string RecordBytes(const nvapi::ColorRecord& record) {
  // The limit equals the length, so every head byte is shown and no ".." is added.
  return SimNvapiHex(reinterpret_cast<const uint8_t*>(&record), kRecordHead, kRecordHead);
}

}  // namespace

// Numbers the NVIDIA GPUs as BuildGpus does, so the display ids match those from
// GetDisplayIdFromGpuAndOutputId. Clone group 0 means no group. The group map spans all GPUs, so a
// group shared by two GPUs becomes one path. For example, on GPU 1, outputs 0 and 2 in group 5 and
// output 1 in group 0 give the paths [0x80000100, 0x80000102] and [0x80000101].
void SimNvapi::BuildPaths(const LabFile& lab) {
  paths_.clear();
  std::map<uint32_t, size_t> groups;  // clone group -> path index
  uint32_t number = 0;
  for (const LabGpu& g : lab.gpus) {
    if (g.vendor != "nvidia") continue;
    ++number;
    for (const LabOutput& o : g.outputs) {
      if (!o.hasMonitor || o.id >= 32) continue;
      const nvapi::DisplayId id = SimNvapiDisplayId(number, o.id);
      const auto group = groups.find(o.cloneGroup);
      if (o.cloneGroup != 0 && group != groups.end()) {
        paths_[group->second].push_back(id);
        continue;
      }
      if (o.cloneGroup != 0) groups[o.cloneGroup] = paths_.size();
      paths_.push_back({id});
    }
  }
}

// Only ids listed in failures_ are counted. The post-increment compares the number of earlier
// calls with after; for example, with after = 2, calls 1 and 2 pass and every call from the third
// on fails.
bool SimNvapi::FailsThisCall(uint32_t id) {
  const auto it = failures_.find(id);
  if (it == failures_.end()) return false;
  return callsSeen_[id]++ >= it->second.after;
}

nvapi::Status SimNvapi::FailedByLab(uint32_t id, const std::string& call) {
  // at() relies on FailsThisCall having just found id in failures_.
  return Finish(call, "FAILED by the lab", failures_.at(id).status);
}

bool SimNvapi::LabFails(uint32_t id, const std::string& call, nvapi::Status* status) {
  if (!FailsThisCall(id)) return false;
  *status = FailedByLab(id, call);
  return true;
}

bool SimNvapi::KnownDisplay(nvapi::DisplayId id) const {
  for (const auto& path : paths_) {
    for (nvapi::DisplayId target : path) {
      if (target == id) return true;
    }
  }
  return false;
}

nvapi::Status SimNvapi::GetDisplayIdFromGpuAndOutputId(nvapi::PhysicalGpuHandle handle,
                                                       uint32_t outputMask, nvapi::DisplayId* id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const char* call = "GetDisplayIdFromGpuAndOutputId";
  if (!initialised_) return Finish(call, "", nvapi::kApiNotInitialized);
  nvapi::Status failed;
  // The lab failure is checked before the arguments, so every call counts towards it, even one
  // with a bad handle.
  if (LabFails(nvapi::kIdGetDisplayIdFromGpuAndOutputId, call, &failed)) return failed;
  nvapi::PhysicalGpu* gpu = FindGpu(handle);
  if (gpu == nullptr) return Refuse(call, "unknown GPU handle", nvapi::kInvalidHandle);
  const std::string head =
      "gpu=" + std::to_string(gpu->number) + " mask=" + SimNvapiWord(outputMask);
  if (id == nullptr) return Refuse(call, head + " no display id", nvapi::kInvalidArgument);
  if (!SimNvapiOneBit(outputMask))
    return Refuse(call, head + " the mask must have one bit", nvapi::kInvalidArgument);
  const uint32_t bit = static_cast<uint32_t>(SimNvapiBitIndex(outputMask));
  // An output bit without a monitor gives no display id.
  if (gpu->monitors[bit] == nullptr) return Finish(call, head, nvapi::kNvidiaDeviceNotFound);
  *id = SimNvapiDisplayId(gpu->number, bit);
  return Finish(call, head + " display=" + SimNvapiWord(*id), nvapi::kOk);
}

nvapi::Status SimNvapi::CheckColorCall(const char* call, nvapi::DisplayId id,
                                       const nvapi::ColorRecord* record, std::string* head) {
  if (!initialised_) return Finish(call, "", nvapi::kApiNotInitialized);
  *head = "display=" + SimNvapiWord(id);
  if (record == nullptr) return Refuse(call, *head + " no record", nvapi::kInvalidArgument);
  *head += " version=" + SimNvapiWord(record->version);
  if (record->version != nvapi::kColorRecordVersion) {
    return Refuse(call, *head + " is not " + SimNvapiWord(nvapi::kColorRecordVersion),
                  nvapi::kIncompatibleStructVersion);
  }
  // Only ids that appear in paths_ are known, so a display on a path lost through LosePathOnCue is
  // rejected from then on.
  if (!KnownDisplay(id)) return Finish(call, *head + " unknown display", nvapi::kInvalidArgument);
  return nvapi::kOk;
}

// A display never written reads as an all-zero record. The caller's version word and table
// pointers are put back, so the stored null pointers never replace them.
void SimNvapi::PutStoredRecord(nvapi::DisplayId id, nvapi::ColorRecord* record) const {
  nvapi::ColorRecord stored{};
  const auto it = colorRecords_.find(id);
  if (it != colorRecords_.end()) stored = it->second;
  stored.version = record->version;
  stored.decodeTable = record->decodeTable;
  stored.rampTable = record->rampTable;
  *record = stored;
}

nvapi::Status SimNvapi::GetColorRecord(nvapi::DisplayId id, nvapi::ColorRecord* record) {
  std::lock_guard<std::mutex> lock(mutex_);
  const char* call = "GetColorRecord";
  // A read that fails has still written the record, as a driver may that fails part way.
  const bool failing = initialised_ && FailsThisCall(nvapi::kIdGetColorRecord);
  if (failing && record != nullptr && record->version == nvapi::kColorRecordVersion)
    PutStoredRecord(id, record);
  if (failing) return FailedByLab(nvapi::kIdGetColorRecord, call);
  std::string head;
  const nvapi::Status checked = CheckColorCall(call, id, record, &head);
  if (checked != nvapi::kOk) return checked;
  PutStoredRecord(id, record);
  return Finish(call, head + " record=" + RecordBytes(*record), nvapi::kOk);
}

nvapi::Status SimNvapi::SetColorRecord(nvapi::DisplayId id, nvapi::ColorRecord* record) {
  std::lock_guard<std::mutex> lock(mutex_);
  const char* call = "SetColorRecord";
  nvapi::Status failed;
  // The lab failure is checked before the record, so a failing write leaves the stored record as
  // it was.
  if (initialised_ && LabFails(nvapi::kIdSetColorRecord, call, &failed)) return failed;
  std::string head;
  const nvapi::Status checked = CheckColorCall(call, id, record, &head);
  if (checked != nvapi::kOk) return checked;
  std::string decode, ramp;
  // A rejected table also leaves the stored record unchanged.
  if (!ReadTable(record->decodeTable, &decode) || !ReadTable(record->rampTable, &ramp))
    return Refuse(call, head + " a table entry is no number", nvapi::kInvalidArgument);
  nvapi::ColorRecord stored = *record;
  // Only the head is kept; later reads never hand out the caller's table pointers.
  stored.decodeTable = nullptr;
  stored.rampTable = nullptr;
  colorRecords_[id] = stored;
  return Finish(call,
                head + " record=" + RecordBytes(*record) + " decode=" + decode + " ramp=" + ramp,
                nvapi::kOk);
}

// Fills the first count caller paths from paths_, and the caller's array must hold at least that
// many. On an error, *detail is replaced by the reason, which GetDisplayConfig passes to Refuse.
nvapi::Status SimNvapi::FillPaths(uint32_t count, nvapi::DisplayConfigPath* paths,
                                  std::string* detail) {
  for (uint32_t p = 0; p < count; ++p) {
    nvapi::DisplayConfigPath& path = paths[p];
    const std::vector<nvapi::DisplayId>& ids = paths_[p];
    if (path.version != nvapi::kDisplayConfigPathVersion) {
      *detail = "path " + std::to_string(p) + " version word " + SimNvapiWord(path.version) +
                " is not " + SimNvapiWord(nvapi::kDisplayConfigPathVersion);
      return nvapi::kIncompatibleStructVersion;
    }
    *detail += p == 0 ? " targets=" : ";";
    // A path without targets is a sizing query: only targetCount is written, and sourceMode is not
    // needed.
    if (path.targets == nullptr) {
      path.targetCount = static_cast<uint32_t>(ids.size());
      *detail += std::to_string(ids.size());
      continue;
    }
    if (path.targetCount < ids.size() || path.sourceMode == nullptr) {
      *detail = "path " + std::to_string(p) + " has room for " + std::to_string(path.targetCount) +
                " targets or no source mode";
      return nvapi::kInvalidArgument;
    }
    for (size_t t = 0; t < ids.size(); ++t) {
      nvapi::DisplayConfigTarget& target = path.targets[t];
      if (target.details == nullptr || target.details->version != nvapi::kTargetDetailsVersion) {
        *detail = "path " + std::to_string(p) + " target " + std::to_string(t) +
                  " has no details of version " + SimNvapiWord(nvapi::kTargetDetailsVersion);
        return nvapi::kIncompatibleStructVersion;
      }
      target.displayId = ids[t];
      *detail += (t == 0 ? "" : ",") + SimNvapiWord(ids[t]);
    }
    path.targetCount = static_cast<uint32_t>(ids.size());
    if (changesTargetCount_) {
      // The reported count is then one above the number of targets written.
      ++path.targetCount;
      *detail += " (reported " + std::to_string(path.targetCount) + ")";
    }
    if (movesTargets_) {
      // The caller's path now points into movedTargets_[p], which stays valid until the next
      // GetDisplayConfig reassigns it or Initialize clears it.
      movedTargets_[p].assign(path.targets, path.targets + ids.size());
      path.targets = movedTargets_[p].data();
      *detail += " (moved)";
    }
  }
  return nvapi::kOk;
}

nvapi::Status SimNvapi::GetDisplayConfig(uint32_t* count, nvapi::DisplayConfigPath* paths) {
  std::lock_guard<std::mutex> lock(mutex_);
  const char* call = "GetDisplayConfig";
  if (!initialised_) return Finish(call, "", nvapi::kApiNotInitialized);
  nvapi::Status failed;
  if (LabFails(nvapi::kIdGetDisplayConfig, call, &failed)) return failed;
  if (count == nullptr) return Refuse(call, "no path count", nvapi::kInvalidArgument);
  // Called before the sizing branch, so sizing calls count towards losesPathAfter_ too.
  std::string detail = LosePathOnCue();
  const uint32_t n = static_cast<uint32_t>(paths_.size());
  if (paths == nullptr) {
    *count = n;
    return Finish(call, "count=" + std::to_string(n) + detail, nvapi::kOk);
  }
  // A caller that counted the paths before one was lost has room for one more.
  if (*count != n && !(pathLost_ && *count == n + 1)) {
    return Refuse(call, "asked for " + std::to_string(*count) + " paths of " + std::to_string(n),
                  nvapi::kInvalidArgument);
  }
  // Gives FillPaths one slot per path to move targets into.
  movedTargets_.resize(n);
  const nvapi::Status status = FillPaths(n, paths, &detail);
  if (status != nvapi::kOk) return Refuse(call, detail, status);
  *count = n;
  return Finish(call, "paths=" + std::to_string(n) + detail, nvapi::kOk);
}

std::string SimNvapi::LosePathOnCue() {
  // A negative setting turns this off without counting the call. Because the test is an exact
  // match, the loss happens once; for example, with losesPathAfter_ = 2 the third counted call
  // drops the last path. After that, pathLost_ stays true.
  if (losesPathAfter_ < 0 || configCalls_++ != losesPathAfter_ || paths_.empty()) return "";
  paths_.pop_back();
  pathLost_ = true;
  return " (lost a path)";
}
