// CIntelNODDCDriver: the Intel back-end for the GPU side, without DDC/CI. It writes and reads a
// display's colour-space-conversion matrices through the driver's conversion record (methods 43
// and 44), resets them to the identity and loads a gamma ramp (method 26); it switches two
// displays between clone and extended view (intel_noddc_view_win.cpp) and reads the extended
// colour block (intel_noddc_block_win.cpp). None of its operations takes the back-end's lock;
// without the driver's interface each gives 0. When it goes, the driver's object is released
// and its interface-table registration revoked (by the enumeration part).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/intel/intel_enum_driver.h"
#include "platform/igfx/igfx_records.h"
#include "platform/igfx/igfx_view_records.h"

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

  // Views. GetViewClone reads the driver's current view and gives 1 when it answered; neither
  // argument is used. SetViewClone takes the configuration bytes {clone, preference} (missing
  // ones are 0): clone non-zero switches to clone at 1024 x 768, zero to extended with the
  // arrangement the preference asks; from single-display view it first activates the dual
  // display. 1 when the driver took the new view.
  int GetViewClone(CDisplay* display, std::string* data) override;
  int SetViewClone(CDisplay* display, std::string* data) override;
  // Activates the driver's first dual-display configuration on the first two adapters that
  // show a monitor (method 11). 1 when the driver took it.
  int ActivateDualDisplays();
  // The clone or extended arrangement of `record` (its mode already set); 1.
  int InitCloneSettings(igfx::ViewConfiguration* record, int preference);

  // The extended colour block: a size query, then the data (method 45), at most `area` bytes
  // into `out`. 0 when the driver refused, reported no data or more than `area`.
  int GetColorDataBlock(CDisplay* display, uint8_t* out, size_t area);
  // Writing the block is not offered: 0, nothing sent.
  int SetColorDataBlock(CDisplay* display);

  const std::vector<uint8_t>& ExtendedBlock() const { return extendedBlock_; }
  const igfx::ExtendedBlockHeader& ExtendedHeader() const { return extendedHeader_; }
  const std::string& LastErrorText() const { return lastErrorText_; }

 private:
  // The conversion record through method 44; its HRESULT. Throws CuiComError.
  HRESULT WriteCsc(igfx::CscRecord* record, ULONG* error);
  // The view configuration through method 43 into a zeroed `record`; its HRESULT. Throws
  // CuiComError.
  HRESULT ReadViewConfiguration(igfx::ViewConfiguration* record, ULONG* error);
  // From single-display view: the dual display activated and the configuration read again.
  // False when it stays single or the driver refused.
  bool LeaveSingleView(igfx::ViewConfiguration* record, ULONG* error);
  // The driver's first dual-display configuration; false when it refused the list or lists
  // none (a count beyond the record's 140 entries is logged and held to them).
  bool ChooseDualDisplayEntry(igfx::ConfigurationEntry* chosen);
  // The names of the first two adapters showing a monitor; false when fewer exist.
  static bool FindTwoAdapters(std::u16string* first, std::u16string* second);
  // Method 45 with the header; throws CuiComError.
  HRESULT ReadSized(ULONG size, void* data, ULONG* error);

  std::vector<uint8_t> extendedBlock_;
  igfx::ExtendedBlockHeader extendedHeader_{};
  std::string lastErrorText_;
};
