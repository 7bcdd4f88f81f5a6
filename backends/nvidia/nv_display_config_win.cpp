/*
 * Reads NVAPI's display configuration in three GetDisplayConfig calls: the path count, then the
 * paths to learn each target count, then the paths again with target, detail and source-mode
 * arrays attached that this object owns. Each call must report the same count, counts must stay
 * within the bounds, and every filled path must still point to its own array; any other outcome
 * gives kError and a log line.
 */
#include <cstdarg>
#include <cstdio>
#include <new>

#include "backends/nvidia/nv_display_config.h"
#include "backends/nvidia/nvapi_library.h"
#include "sdk/sdk_log.h"

namespace {

// The log line of a refused configuration, `why` formatted as printf does; kError.
nvapi::Status Refused(const char* why, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

nvapi::Status Refused(const char* why, ...) {
  // vsnprintf truncates a longer message to 159 characters and keeps the buffer terminated.
  char text[160];
  va_list args;
  va_start(args, why);
  std::vsnprintf(text, sizeof(text), why, args);
  va_end(args);
  SdkPrint("[CNVNODDCDriver::GetViewClone] the display configuration is refused: %s\n", text);
  return nvapi::kError;
}

}  // namespace

nvapi::Status NvDisplayConfig::Read(CNvapiLibrary& nvapi) {
  // Cleared first, so a read that fails before the arrays are attached reports no paths.
  paths_.clear();
  targets_.clear();
  try {
    uint32_t count = 0;
    nvapi::Status status = nvapi.GetDisplayConfig(&count, nullptr);
    if (status != nvapi::kOk) return status;
    if (count > maxPaths_) return Refused("%u paths, at most %u", count, maxPaths_);
    status = ReadTargetCounts(nvapi, count);
    if (status != nvapi::kOk) return status;
    AttachArrays();
    uint32_t again = count;
    status = nvapi.GetDisplayConfig(&again, paths_.data());
    if (status != nvapi::kOk) return status;
    if (again != count) return Refused("the path count changed from %u to %u", count, again);
    return CheckFilledPaths(count);
  } catch (const std::bad_alloc&) {
    return nvapi::kOutOfMemory;
  }
}

nvapi::Status NvDisplayConfig::ReadTargetCounts(CNvapiLibrary& nvapi, uint32_t count) {
  paths_.assign(count, nvapi::DisplayConfigPath{});
  // The version is set in every path before the second call, whose targetCount values then size
  // the arrays.
  for (nvapi::DisplayConfigPath& path : paths_) path.version = nvapi::kDisplayConfigPathVersion;
  uint32_t again = count;
  const nvapi::Status status = nvapi.GetDisplayConfig(&again, paths_.data());
  if (status != nvapi::kOk) return status;
  if (again != count) return Refused("the path count changed from %u to %u", count, again);
  for (size_t i = 0; i < paths_.size(); ++i) {
    if (paths_[i].targetCount > maxTargets_) {
      return Refused("path %u has %u targets, at most %u", static_cast<unsigned>(i),
                     paths_[i].targetCount, maxTargets_);
    }
  }
  return nvapi::kOk;
}

void NvDisplayConfig::AttachArrays() {
  const size_t n = paths_.size();
  // Each vector is sized in full before any pointer into it is taken, and none is resized
  // afterwards, so the pointers stored in the paths stay valid until the next Read.
  targets_.assign(n, {});
  details_.assign(n, {});
  sourceModes_.assign(n, nvapi::DisplayConfigSourceMode{});
  for (size_t i = 0; i < n; ++i) {
    nvapi::DisplayConfigPath& path = paths_[i];
    targets_[i].assign(path.targetCount, nvapi::DisplayConfigTarget{});
    details_[i].assign(path.targetCount, nvapi::DisplayConfigTargetDetails{});
    for (size_t t = 0; t < path.targetCount; ++t) {
      details_[i][t].version = nvapi::kTargetDetailsVersion;
      targets_[i][t].details = &details_[i][t];
    }
    // A path with no targets gets a null pointer, which CheckFilledPaths expects back.
    path.targets = targets_[i].empty() ? nullptr : targets_[i].data();
    path.sourceMode = &sourceModes_[i];
  }
}

// After the call that fills the targets: each path still points to the array it was given and
// keeps its target count. A driver that handed back another pointer would have the back-end
// read its memory, of a size nobody vouches for.
nvapi::Status NvDisplayConfig::CheckFilledPaths(uint32_t count) const {
  for (uint32_t i = 0; i < count; ++i) {
    const nvapi::DisplayConfigPath& path = paths_[i];
    const nvapi::DisplayConfigTarget* given = targets_[i].empty() ? nullptr : targets_[i].data();
    // A path given 2 targets that comes back reporting 3, or pointing at another array, is
    // refused.
    if (path.targets != given) return Refused("NVAPI changed the target pointer of path %u", i);
    if (path.targetCount != targets_[i].size()) {
      return Refused("path %u reports %u targets in an array of %u", i, path.targetCount,
                     static_cast<unsigned>(targets_[i].size()));
    }
  }
  return nvapi::kOk;
}
