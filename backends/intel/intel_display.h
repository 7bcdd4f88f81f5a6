// CIntelDisplay: the display object of the Intel back-end. It keeps its port record, answers
// PnP id, EDID-byte and serial questions from the EDID copy in it and forwards DDC/CI
// transfers to its back-end. Its colour mathematics is the Intel colour engine; it applies
// colour through the back-end's conversion matrices and gamma ramp (intel_display_color_win.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/display.h"
#include "sdk/port_records.h"

class CIntelNODDCDriver;

class ColorMathDisplay;

class CIntelDisplay : public CDisplay {
 public:
  static constexpr size_t kPnpIdBufferSize = 50;
  static constexpr int kSerialBufferSize = 100;
  static constexpr int kEdidBufferSize = 256;
  static constexpr uint8_t kReadAddress = 0x6F;
  static constexpr size_t kColorDataBlockArea = 20000;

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
  // A read of *length bytes from address 0x6F; *length becomes the bytes the reply delivered
  // into the buffer (0 when the back-end reports a failed read). 1 in every case.
  int GetData(uint8_t* buffer, int* length) override;
  int GetPortNo() override { return port_.portNo; }
  int SetViewClone(uint8_t* buffer, int length) override;
  int GetViewClone(uint8_t* buffer, int length) override;
  int SetPortInfo(PortInfoHolder* holder) override;
  int GetPortInfo(PortInfoHolder* holder) override;
  int ResetDisplayGamut(int enable) override;

  // Colour. Colour mode 0 applies a colour space's correction and ramp, 1 only the ramp, 2 the
  // correction and (as well) the ramp. The operations that use the colour engine give 0 until
  // InitColorMath made it; those of the back-end's colour part give 0 on a back-end without one.
  int InitColorMath(int colorMode) override;
  int ReinitColorMath(int colorMode) override;
  // The named space's correction (modes 0 and 2) and ramp; 1 when every write made succeeded.
  int SetColorSpace(const char* name) override;
  int RestoreGammaRamp() override;
  // The back-end's second matrix (36 bytes) at the start of the buffer; at most *length (and
  // 8192) bytes come back, *length their count.
  int GetDisplayGamut(uint8_t* buffer, int* length) override;
  // A 92-byte conversion block to the back-end.
  int SetDisplayGamut(uint8_t* buffer, int length) override;
  // The back-end's extended colour block, read into a 20000-byte work area that starts as
  // the caller's bytes; min(length, 20000) bytes of it come back. 1 when the back-end read it.
  int GetColorDataBlock(uint8_t* buffer, int length) override;
  // The back-end's SetColorDataBlock, which writes nothing: 0.
  int SetColorDataBlock(uint8_t* buffer, int length) override;
  // The vendor record's bytes 12 to 103 as the conversion block sent, or read (a read gives the
  // second matrix at 12 to 47, then zeros).
  int SetDisplayGamutAndWhitePoint(VendorGamutRecord* record) override;
  int GetDisplayGamutAndWhitePoint(VendorGamutRecord* record) override;
  int GetDisplayReGamma(void*) override { return 0; }
  int SetDisplayReGamma(void*) override { return 0; }
  int GetDisplayReGammaR1(void*) override { return 0; }
  int SetDisplayReGammaR1(void*, int) override { return 0; }
  // The ramp through the splines, then to the back-end; 0 whatever the back-end did.
  int SetGammaRamp(const GammaRampRecord* record, int unused) override;
  // In colour modes 0 and 2 the identity matrices and ramp, then in every mode the engine's
  // default ramp; 1 when every write made succeeded.
  int ResetColor() override;
  // The 3 x 3 matrix (9 doubles) through the engine's vendor record to the back-end; the
  // write's result. 0, nothing sent and a line, for a matrix with a value that is not a finite
  // float.
  int ApplyDisplayPrimaries(const double* matrix, int unused) override;
  int SelectColorSpace(std::string name) override;

 protected:
  // The vendor engine this display created (the SDK side holds the same engine for its queries).
  std::shared_ptr<ColorMathDisplay>& ColorEngine() { return colorEngine_; }

 private:
  // The back-end's colour part, or null when it has none.
  CIntelNODDCDriver* ColorDriver();
  // The ramp through the splines to the back-end: the back-end's result.
  int SendRamp(const GammaRampRecord& record);

  IntelPortInfo port_{};
  std::shared_ptr<ColorMathDisplay> colorEngine_;
};
