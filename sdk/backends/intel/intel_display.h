// CIntelDisplay: the display object of the Intel back-end. It keeps its port record, answers
// PnP id, EDID-byte and serial questions from the EDID copy in it and forwards DDC/CI
// transfers to its back-end. The colour operations arrive with the Intel colour engine; until
// then they return 0.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/display.h"
#include "sdk/port_records.h"

class CIntelDisplay : public CDisplay {
 public:
  static constexpr size_t kPnpIdBufferSize = 50;
  static constexpr int kSerialBufferSize = 100;
  static constexpr int kEdidBufferSize = 256;
  static constexpr uint8_t kReadAddress = 0x6F;

  CIntelDisplay();
  ~CIntelDisplay() override;

  int IsDdcCiSupported() override;
  int SetDdcCiSupported(int flag) override;
  int GetPnPID(char* buffer) override;
  // EDID bytes 95 to 98 as a little-endian u32, then byte 99 as one byte.
  int GetEdidDescriptorBytes(void* out) override;
  int GetSerialNumber(char* buffer) override;
  int GetEdid(uint8_t* buffer, int* length) override;
  int SendCommand(uint8_t* buffer, int* length) override;
  int SendCommandNoCrc(uint8_t* buffer, int* length) override;
  int SendCommandRaw(uint8_t* buffer, int* length) override;
  int GetData(uint8_t* buffer, int* length) override;
  int GetPortNo() override { return port_.portNo; }
  int SetViewClone(uint8_t* buffer, int length) override;
  int GetViewClone(uint8_t* buffer, int length) override;
  int SetPortInfo(PortInfoHolder* holder) override;
  int GetPortInfo(PortInfoHolder* holder) override;
  int ResetDisplayGamut(int enable) override;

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
  int SelectColorSpace(std::string) override { return 0; }

 private:
  // The caller's bytes to a back-end write; the back-end's result.
  int Forward(int (CDriver::*operation)(CDisplay*, std::string*), uint8_t* buffer, int* length);

  IntelPortInfo port_{};
};
