#include <new>

#include "backends/nvidia/nv_display_config.h"
#include "backends/nvidia/nvapi_library.h"

nvapi::Status NvDisplayConfig::Read(CNvapiLibrary& nvapi) {
  try {
    uint32_t count = 0;
    nvapi::Status status = nvapi.GetDisplayConfig(&count, nullptr);
    if (status != nvapi::kOk) return status;
    if (count > maxPaths_) return nvapi::kError;
    status = ReadTargetCounts(nvapi, count);
    if (status != nvapi::kOk) return status;
    AttachArrays();
    uint32_t again = count;
    status = nvapi.GetDisplayConfig(&again, paths_.data());
    if (status != nvapi::kOk) return status;
    if (again != count) return nvapi::kError;
    for (size_t i = 0; i < paths_.size(); ++i) {
      if (paths_[i].targetCount != targets_[i].size()) return nvapi::kError;
    }
    return nvapi::kOk;
  } catch (const std::bad_alloc&) {
    return nvapi::kOutOfMemory;
  }
}

nvapi::Status NvDisplayConfig::ReadTargetCounts(CNvapiLibrary& nvapi, uint32_t count) {
  paths_.assign(count, nvapi::DisplayConfigPath{});
  for (nvapi::DisplayConfigPath& path : paths_) path.version = nvapi::kDisplayConfigPathVersion;
  uint32_t again = count;
  const nvapi::Status status = nvapi.GetDisplayConfig(&again, paths_.data());
  if (status != nvapi::kOk) return status;
  if (again != count) return nvapi::kError;
  for (const nvapi::DisplayConfigPath& path : paths_) {
    if (path.targetCount > maxTargets_) return nvapi::kError;
  }
  return nvapi::kOk;
}

void NvDisplayConfig::AttachArrays() {
  const size_t n = paths_.size();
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
    path.targets = targets_[i].empty() ? nullptr : targets_[i].data();
    path.sourceMode = &sourceModes_[i];
  }
}
