// The NVIDIA back-end's lab fixture: the common back-end fixture with the NVAPI stand-in, which
// reads its lab again at every NvAPI_Initialize.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/nvidia/nv_display.h"
#include "backends/nvidia/nv_enum_driver.h"
#include "platform/nvapi/nvapi_interface.h"
#include "tests/backends/backend_lab_test_win.h"

class NvLabTest : public BackendLabTest {
 protected:
  NvLabTest() : BackendLabTest(nvapi::kDllName, "nvapi") {}
  void SetUp() override;

  CNVDisplay* Display(int portNo) const;
  // LoadLib, then the display under 0x00010001; null (and a failure) when there is none.
  CNVDisplay* LoadFirstDisplay(CNVEnumDriver* driver) const;
  static NVPortInfo PortOf(CNVDisplay* display);
  // Probes `display` (the probe marks its cache slot), then reads VCP 0x10 through the DDC/CI
  // layer: the lab monitor's value must come back over the stand-in's I2C.
  void ExpectProbedGetVcpReachesTheLabMonitor(HVOSDK::IDisplay* display) const;
};

// Hex text of a 32-bit word as the stand-in's trace writes it.
std::string TraceWord(uint32_t value);
