// NvDisplayConfig: one read of NVAPI's display configuration in its three calls (the number
// of paths; each path's target count; then the paths with their targets, target details and
// source modes, in arrays this object owns). Counts above the bounds are refused.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/nvapi/nvapi_interface.h"

class CNvapiLibrary;

class NvDisplayConfig {
 public:
  NvDisplayConfig(uint32_t maxPaths, uint32_t maxTargets)
      : maxPaths_(maxPaths), maxTargets_(maxTargets) {}

  // kOk with the configuration read; NVAPI's status of the call that failed, kOutOfMemory
  // when the arrays could not be had, kError for counts out of bounds or changed between calls.
  nvapi::Status Read(CNvapiLibrary& nvapi);

  const std::vector<nvapi::DisplayConfigPath>& Paths() const { return paths_; }

 private:
  nvapi::Status ReadTargetCounts(CNvapiLibrary& nvapi, uint32_t count);
  void AttachArrays();

  uint32_t maxPaths_;
  uint32_t maxTargets_;
  std::vector<nvapi::DisplayConfigPath> paths_;
  std::vector<std::vector<nvapi::DisplayConfigTarget>> targets_;
  std::vector<std::vector<nvapi::DisplayConfigTargetDetails>> details_;
  std::vector<nvapi::DisplayConfigSourceMode> sourceModes_;
};
