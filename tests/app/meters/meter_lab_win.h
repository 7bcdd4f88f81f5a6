// A lab of its own for one meter test: the lab file and the stand-ins' trace in a temporary
// folder, named to the stand-in SDK through the environment, and a fresh meter factory that
// starts the SDK against it. The meters it finds stand in g_sensors meanwhile; the map of before
// comes back when the lab goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app_state_win.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

class MeterLab {
 public:
  // `meters` is the JSON array of the lab's meters; `gpus` the JSON array of its GPUs.
  explicit MeterLab(const std::string& meters, const std::string& gpus = "[]");
  ~MeterLab();
  MeterLab(const MeterLab&) = delete;
  MeterLab& operator=(const MeterLab&) = delete;

  const std::string& LabPath() const { return labPath_; }
  std::vector<std::string> Trace() const;
  // Trace lines that contain `text`.
  std::vector<std::string> TraceWith(const std::string& text) const;

 private:
  ScopedReplacement<decltype(g_sensors)> sensors_{g_sensors, {}};
  TempDir dir_;
  std::string labPath_;
  std::string tracePath_;
  ScopedEnvironmentVariable labVariable_{"JX_LAB_FILE", labPath_.c_str()};
  ScopedEnvironmentVariable traceVariable_{"JX_TRACE", tracePath_.c_str()};
};

// A screen-covering topmost window painted in one colour, for the meters to look at.
class ColourPatch {
 public:
  ColourPatch(unsigned char r, unsigned char g, unsigned char b);
  ~ColourPatch();
  ColourPatch(const ColourPatch&) = delete;
  ColourPatch& operator=(const ColourPatch&) = delete;

  // Success once the patch shows its colour at the centre of the primary monitor, where a
  // meter aimed at lab monitor 0 reads.
  ::testing::AssertionResult Shown() const;

 private:
  void* window_;
  void* brush_;
  uint32_t colour_;
};
