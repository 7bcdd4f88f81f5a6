// CCapstring: the SDK's one capability-string object. It reads a monitor's MCCS capability
// string over DDC/CI and parses it into the monitor's cache slot; the display system creates
// it in its initialisation. This holds the object's lock and settings; reading and parsing
// the string are added with the capability operations.
#pragma once

#include <cstdint>

#include "sdk/waitable_object.h"

class CCapstring : public CWaitableObject {
 public:
  static constexpr int32_t kSegmentTryLimit = 5;  // tries are numbered 1 to 4

  CCapstring() = default;

  int32_t SegmentTryLimit() const { return segmentTryLimit_; }
  int32_t DiscreteCount() const { return discreteCount_; }
  int32_t ContinuousCount() const { return continuousCount_; }
  bool CodeZeroSeen() const { return codeZeroSeen_ != 0; }
  // Whether the last segment read had a wrong checksum; set until a segment was read.
  bool ChecksumMismatch() const { return checksumMismatch_ != 0; }

 private:
  int32_t segmentTryLimit_ = kSegmentTryLimit;
  int32_t discreteCount_ = 0;
  int32_t continuousCount_ = 0;
  int32_t codeZeroSeen_ = 0;
  int32_t checksumMismatch_ = 1;
};

// The process's one capability-string object, created by the display system's initialisation.
extern CCapstring* g_capstring;
