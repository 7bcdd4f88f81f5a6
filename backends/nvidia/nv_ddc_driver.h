// CNVDDCDriver: the NVIDIA back-end's DDC/CI transport. It frames DDC/CI messages, writes them
// to the monitor and reads replies over the GPU output's I2C channel through NVAPI, and probes
// whether a monitor answers DDC/CI at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/nvidia/nv_enum_driver.h"

class CNVDDCDriver : public virtual CNVEnumDriver {
 public:
  static constexpr int32_t kCapabilityFlags = 0xC62B;
  static constexpr uint32_t kSendDelayMs = 100;
  static constexpr uint32_t kProbePauseMs = 100;
  static constexpr uint32_t kSlowProbeWaitMs = 5000;
  static constexpr int kFastProbeTries = 3;
  static constexpr int kSlowProbeTries = 6;
  static constexpr size_t kProbeReplySize = 28;
  static constexpr uint32_t kSpeedCode = 4;

  CNVDDCDriver();
  ~CNVDDCDriver() override;

  int GetDriverInfo(DriverInfo* info) override;
  int SendCommand(CDisplay* display, std::string* payload) override;
  int SendCommandNoCrc(CDisplay* display, std::string* payload) override;
  int GetData(CDisplay* display, std::string* data) override;
  int ProbeDdcCi(CDisplay* display) override;
  // The value is the first argument; the second is not used.
  int SetDisplayValue(CDisplay* display, int value, int unused) override;
  int GetDisplayValue(CDisplay* display, int* value, int unused) override;
  int SetDriverFlag(int flag) override;
  int SetPortOption1(CDisplay* display, int value) override;
  int SetPortOption2(CDisplay* display, int value) override;

 private:
  nvapi::Status Write(CNVDisplay* display, const NVPortInfo& port, std::vector<uint8_t>* framed);
  nvapi::Status Read(CNVDisplay* display, const NVPortInfo& port, uint8_t* buffer, uint32_t size);
  bool ProbeOnce(CDisplay* display, uint32_t waitMs);
  void MarkDdcCi(CDisplay* display);
  bool PortKey(CDisplay* display, const char* where, int* key);
};
