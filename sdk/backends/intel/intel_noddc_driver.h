// CIntelNODDCDriver: the Intel back-end for the GPU side, without DDC/CI. It writes and reads a
// display's colour-space-conversion matrices through the driver's conversion record (methods 43
// and 44), resets them to the identity and loads a gamma ramp (method 26). None of its
// operations takes the back-end's lock; without the driver's interface each gives 0. The view
// and extended-block slots keep the interface's bodies that return 0.
#pragma once

#include <cstdint>
#include <string>

#include "platform/igfx/igfx_records.h"
#include "sdk/backends/intel/intel_enum_driver.h"

class CIntelNODDCDriver : public virtual CIntelEnumDriver {
 public:
  static constexpr int kBlockSize = static_cast<int>(sizeof(igfx::CscRecord));
  static constexpr int kMatrixSize = static_cast<int>(sizeof(float) * 9);

  CIntelNODDCDriver();
  ~CIntelNODDCDriver() override;

  // `record` the 92-byte block of a VendorGamutRecord (its bytes 12 to 103), `length` at least
  // 92; its matrices are sent enabled. 1 when the driver took them (HRESULT 0).
  int SetDisplayGamut(CDisplay* display, uint8_t* record, int length) override;
  // The driver's second matrix (36 bytes) into `record`, *length at least 36 (left unchanged).
  // 1 when the driver answered with HRESULT 0 and error code 0.
  int GetDisplayGamut(CDisplay* display, uint8_t* record, int* length) override;
  // The identity in both matrices with bEnable `enable`; 1 when the driver took it.
  int ResetDisplayGamut(CDisplay* display, int enable) override;
  // The ramp of the GammaRampRecord `ramp` holds (its bytes 20 to 1555; missing bytes are 0)
  // through method 26; 0 after a COM failure, else 1 (a positive HRESULT too).
  int SetGammaRamp(CDisplay* display, std::string* ramp) override;
  int BuildIdentityLut3D() override { return 1; }

 private:
  // The conversion record through method 44; its HRESULT. Throws CuiComError.
  HRESULT WriteCsc(igfx::CscRecord* record, ULONG* error);
};
