// NvDisplayConfig: one read of NVAPI's display configuration in its three calls (the number
// of paths; each path's target count; then the paths with their targets, target details and
// source modes, in arrays this object owns). Counts above the bounds are refused, and so is a
// configuration whose paths no longer point to the target arrays this object gave them: the
// targets are read from those arrays only, never through a pointer the driver handed back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/nvapi/nvapi_interface.h"

class CNvapiLibrary;

class NvDisplayConfig {
 public:
  using Targets = std::vector<nvapi::DisplayConfigTarget>;

  NvDisplayConfig(uint32_t maxPaths, uint32_t maxTargets)
      : maxPaths_(maxPaths), maxTargets_(maxTargets) {}

  // kOk with the configuration read; NVAPI's status of the call that failed, kOutOfMemory
  // when the arrays could not be had, kError (with a log line) for counts out of bounds or
  // changed between calls, or a path whose target pointer NVAPI changed.
  nvapi::Status Read(CNvapiLibrary& nvapi);

  size_t PathCount() const { return targets_.size(); }
  // The targets NVAPI filled for path `path` (< PathCount()), in this object's own array.
  const Targets& TargetsOf(size_t path) const { return targets_[path]; }

 private:
  nvapi::Status ReadTargetCounts(CNvapiLibrary& nvapi, uint32_t count);
  void AttachArrays();
  nvapi::Status CheckFilledPaths(uint32_t count) const;

  uint32_t maxPaths_;
  uint32_t maxTargets_;
  std::vector<nvapi::DisplayConfigPath> paths_;
  std::vector<Targets> targets_;
  std::vector<std::vector<nvapi::DisplayConfigTargetDetails>> details_;
  std::vector<nvapi::DisplayConfigSourceMode> sourceModes_;
};
