// CAMDNODDCDriver: the AMD back-end for the GPU side, without DDC/CI. Through ADL it reads and
// sets a display's gamut and white point (as an AMDGamutRecord), its re-gamma ramp in ADL's two
// forms, its colour-temperature source, and the clone state of the display configuration.
// Every operation holds the back-end's lock for its whole run; a missing ADL entry or an ADL
// error gives 0 (false) without anything written back.
#pragma once

#include <cstdint>

#include "backends/amd/amd_enum_driver.h"

class CAMDNODDCDriver : public virtual CAMDEnumDriver {
 public:
  static constexpr int kGamutRecordSize = 48;
  static constexpr int kGamutCapsSize = 12;
  static constexpr int kRampSize = 1536;
  static constexpr int kRegammaR1Size = 1600;
  static constexpr uint32_t kViewCloneWaitMs = 2000;
  static constexpr size_t kMaxViewRequest = 512;

  CAMDNODDCDriver();
  ~CAMDNODDCDriver() override;

  int GetDriverInfo(DriverInfo* info) override;

  // `first` an AMDGamutCapsRecord, `second` its length (int, in/out, at least 12).
  int GetDisplayGamutCaps(CDisplay* display, void* first, void* second) override;
  // `record` an AMDGamutRecord whose gamut data is the request; *length at least 48. On success
  // the reference is 1, the data ADL's and *length 48; on failure both stay as they were.
  int GetDisplayGamut(CDisplay* display, uint8_t* record, int* length) override;
  // An AMDGamutRecord of at least 48 bytes to ADL; 1 when ADL took it.
  int SetDisplayGamut(CDisplay* display, uint8_t* record, int length) override;

  // The 1536-byte ramp of ADL's re-gamma record; true when ADL answered (`ramp` is left alone
  // otherwise) or took it.
  bool GetDisplayReGamma(CDisplay* display, uint8_t* ramp);
  bool SetDisplayReGamma(CDisplay* display, const uint8_t* ramp);
  // The same over the R1 record: the read delivers its 1536 ramp bytes (*length at least 1536),
  // the write takes the whole 1600-byte record (*length at least 1600) and sends a copy with
  // feature word 16.
  int GetDisplayReGammaR1(CDisplay* display, uint8_t* buffer, int* length) override;
  int SetDisplayReGammaR1(CDisplay* display, uint8_t* buffer, int* length) override;

  // The source into *value; 1 when ADL gave it. `which` is not used.
  int GetColorTemperatureSource(CDisplay* display, int which, int* value) override;
  // *value to ADL; 1 when ADL took it. `which` is not used.
  int SetColorTemperatureSource(CDisplay* display, int which, int* value) override;

  // Reads the configuration and saves it as the clone or the other configuration, by the first
  // map's clone bit; 1 when ADL answered. The string is not used.
  int GetViewClone(CDisplay* display, std::string* data) override;
  // The request's first byte 1 puts the configuration into clone mode (the saved clone
  // configuration, or a clone of the first two targets) and waits 2 s under the lock; 1 when
  // ADL took the edit. Any other request changes nothing and gives 0.
  int SetViewClone(CDisplay* display, std::string* data) override;

 protected:
  // The edit of a request for clone mode, sent; its result. 0, with nothing edited or sent, when
  // the library has no DisplayMapConfig_Set.
  int ApplyClone(AmdDisplayConfig* config);

 private:
  // The configuration ADL reports; false when the entry is missing or ADL refused.
  static bool ReadDisplayConfig(const char* where, AmdDisplayConfig* config);
};
