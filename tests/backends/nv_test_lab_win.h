// The NVIDIA back-end's lab fixture: a display system (the process's g_displaySystem) for the
// enumeration to fill, recorded SDK waits, a trace file of this test's own, the registry EDIDs
// of the monitors Windows shows, and a choice of lab file for the NVAPI stand-in (which reads it
// again at every NvAPI_Initialize, so each LoadLib sees the lab chosen last).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/backends/nvidia/nv_display.h"
#include "sdk/backends/nvidia/nv_enum_driver.h"
#include "sdk/display_system.h"
#include "sdk/sdk_sleep.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

class NvLabTest : public ::testing::Test {
 protected:
  void SetUp() override;

  void UseLab(const std::string& file);
  // Trace lines of one stand-in call ("I2CWrite", "GPU_GetEDID", ...).
  std::vector<std::string> Trace(const std::string& call) const;
  CNVDisplay* Display(int portNo) const;
  // LoadLib, then the display under 0x00010001; null (and a failure) when there is none.
  CNVDisplay* LoadFirstDisplay(CNVEnumDriver* driver) const;
  static NVPortInfo PortOf(CNVDisplay* display);
  // Probes `display` (the probe marks its cache slot), then reads VCP 0x10 through the DDC/CI
  // layer: the lab monitor's value must come back over the stand-in's I2C.
  void ExpectProbedGetVcpReachesTheLabMonitor(HVOSDK::IDisplay* display) const;

  static std::vector<uint32_t> sleeps;
  CHVODisplaySystem system_;

 private:
  static void RecordSleep(uint32_t ms) { sleeps.push_back(ms); }
  TempDir dir_;
  std::string trace_ = dir_.File("nvapi.trace");
  ScopedEnvironmentVariable traceVariable_{"JX_TRACE", trace_.c_str()};
  ScopedEnvironmentVariable labVariable_{"JX_LAB_FILE", nullptr};
  ScopedReplacement<SdkSleepFunction> sleep_{SdkSleepSeam(), &RecordSleep};
  ScopedReplacement<CHVODisplaySystem*> globalSystem_{g_displaySystem, &system_};
};

// The first 128 EDID bytes of monitor `index` of a lab file in sim/labs.
std::vector<uint8_t> LabEdid(const std::string& file, size_t index);
// The capability string of monitor `index` of a lab file in sim/labs.
std::string LabCapabilities(const std::string& file, size_t index);
// Hex text of a 32-bit word as the stand-in's trace writes it.
std::string TraceWord(uint32_t value);
