// CAMDDDCDriver: the AMD back-end's DDC/CI transport. It frames DDC/CI messages and sends and
// reads them with ADL's DDC block access, probes whether a monitor answers DDC/CI, and moves raw
// bytes over the display's I2C line with ADL's large-payload transfer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/amd/amd_enum_driver.h"

class CAMDDDCDriver : public virtual CAMDEnumDriver {
 public:
  static constexpr uint32_t kReadDelayMs = 100;
  static constexpr uint32_t kProbePauseMs = 20;
  static constexpr int kProbeTries = 3;
  static constexpr size_t kProbeReplySize = 10;
  static constexpr int32_t kMaxHardwareTransfer = 4200;

  CAMDDDCDriver();
  ~CAMDDDCDriver() override;

  int GetDriverInfo(DriverInfo* info) override;
  int SendCommand(CDisplay* display, std::string* message) override;
  int SendCommandNoCrc(CDisplay* display, std::string* message) override;
  int GetData(CDisplay* display, std::string* reply) override;
  int ProbeDdcCi(CDisplay* display) override;
  int ReadHWI2C(CDisplay* display, uint8_t* buffer, int* length, int line) override;
  int WriteHWI2C(CDisplay* display, uint8_t* buffer, int* length, int line, int frame) override;

 private:
  static int Refusal(const char* where, const AMDPortInfo& port, adl::Status status);
  // Frames `message` and sends it; the library's status, or kError when nothing was sent.
  adl::Status Send(const AMDPortInfo& port, const std::string& message, bool checksum,
                   const char* where);
  // One large-payload transfer of `size` bytes of `data` on `line`.
  adl::Status Transfer(const AMDPortInfo& port, int32_t line, int32_t address, int32_t action,
                       int32_t speed, char* data, int32_t size);
  // The entry checks of both hardware-I2C operations; false when the transfer cannot start.
  bool StartHardwareTransfer(CDisplay* display, const uint8_t* buffer, int length,
                             const char* where, AMDPortInfo* port);
};
