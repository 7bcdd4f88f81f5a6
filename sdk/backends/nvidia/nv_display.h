// CNVDisplay: the display object of the NVIDIA back-end. It keeps its port record and the
// version-3 I2C request that the back-end fills for each transfer, forwards DDC/CI traffic to
// the back-end and answers PnP id, EDID and serial questions from the EDID. The colour
// operations arrive with the NVIDIA colour engine; until then they return 0.
#pragma once

#include <cstdint>
#include <string>

#include "platform/nvapi/nvapi_records.h"
#include "sdk/display.h"
#include "sdk/port_records.h"

class CNVDisplay : public CDisplay {
 public:
  static constexpr int32_t kSpeedCode = 4;
  static constexpr uint8_t kDdcPort = 1;
  static constexpr size_t kPnpIdBufferSize = 50;
  static constexpr int kSerialBufferSize = 100;

  CNVDisplay();
  ~CNVDisplay() override;

  int IsDdcCiSupported() override;
  int SetDdcCiSupported(int flag) override;
  int GetPnPID(char* buffer) override;
  int GetEdidDescriptorBytes(void* out) override;
  int GetSerialNumber(char* buffer) override;
  int GetEdid(uint8_t* buffer, int* length) override;
  int SendCommand(uint8_t* buffer, int* length) override;
  int SendCommandNoCrc(uint8_t* buffer, int* length) override;
  int SendCommandRaw(uint8_t* buffer, int* length) override;
  int GetData(uint8_t* buffer, int* length) override;
  int GetPortNo() override { return port_.portNo; }
  int SetPortInfo(PortInfoHolder* holder) override;
  int GetPortInfo(PortInfoHolder* holder) override;

  // Colour: not yet.
  int InitColorMath(int) override { return 0; }
  int ReinitColorMath(int) override { return 0; }
  int SetColorSpace(const char*) override { return 0; }
  int RestoreGammaRamp() override { return 0; }
  int SetDisplayGamutAndWhitePoint(VendorGamutRecord*) override { return 0; }
  int GetDisplayGamutAndWhitePoint(VendorGamutRecord*) override { return 0; }
  int GetDisplayReGamma(void*) override { return 0; }
  int SetDisplayReGamma(void*) override { return 0; }
  int GetDisplayReGammaR1(void*) override { return 0; }
  int SetDisplayReGammaR1(void*, int) override { return 0; }
  int SetGammaRamp(const GammaRampRecord*, int) override { return 0; }
  int ApplyDisplayPrimaries(const double*, int) override { return 0; }
  int ResetDisplayGamut(int) override { return 1; }
  int SelectColorSpace(std::string) override { return 0; }

  // The back-end's side of a transfer.
  nvapi::I2cInfoV3* I2cRequest() { return &i2c_; }
  int32_t SpeedCode() const { return speedCode_; }
  uint8_t DdcPortFlag() const { return ddcPortFlag_; }

 private:
  // The base block through the back-end; false without one or when it refused.
  bool ReadBaseBlock(uint8_t* edid);
  // The caller's bytes to a back-end write; its result.
  int Forward(int (CDriver::*operation)(CDisplay*, std::string*), uint8_t* buffer, int* length);

  nvapi::I2cInfoV3 i2c_{};
  int32_t speedCode_ = kSpeedCode;
  uint8_t ddcPortFlag_ = kDdcPort;
  NVPortInfo port_{};
};
