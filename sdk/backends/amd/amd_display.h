// CAMDDisplay: the display object of the AMD back-end. It keeps its port record, answers PnP
// id, EDID-byte and serial questions from the EDID in it, forwards DDC/CI and hardware-I2C
// traffic to its back-end and sets its colour-temperature source through the back-end each time
// it is given a port record. The colour operations arrive with the AMD colour engine; until
// then they return 0.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/display.h"
#include "sdk/port_records.h"

class CAMDDisplay : public CDisplay {
 public:
  static constexpr size_t kPnpIdBufferSize = 50;
  static constexpr int kSerialBufferSize = 100;
  static constexpr int kEdidBufferSize = 256;
  static constexpr int kHardwareI2CLine = 1;

  CAMDDisplay();
  ~CAMDDisplay() override;

  int IsDdcCiSupported() override;
  int SetDdcCiSupported(int flag) override;
  int GetPnPID(char* buffer) override;
  // Bytes 95 to 98 of the EDID as one little-endian int32, then byte 99 as a second one.
  int GetEdidDescriptorBytes(void* out) override;
  int GetSerialNumber(char* buffer) override;
  int GetEdid(uint8_t* buffer, int* length) override;
  int SendCommand(uint8_t* buffer, int* length) override;
  int SendCommandNoCrc(uint8_t* buffer, int* length) override;
  int SendCommandRaw(uint8_t* buffer, int* length) override;
  int GetData(uint8_t* buffer, int* length) override;
  int WriteHWI2C(uint8_t* buffer, int* length) override;
  int ReadHWI2C(uint8_t* buffer, int* length) override;
  int GetPortNo() override { return port_.portNo; }
  int Reserved5(uint8_t*, int*) override { return 1; }
  int GetColorTemperatureSource(int which, int* value) override;
  int SetColorTemperatureSource(int which, int* value) override;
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

 private:
  // The caller's bytes to a back-end write; the back-end's result.
  int Forward(int (CDriver::*operation)(CDisplay*, std::string*), uint8_t* buffer, int* length);

  AMDPortInfo port_{};
};
