// CNVNODDCDriver: the NVIDIA back-end without DDC/CI, for the GPU-side colour and view
// functions. It reads and writes a display's colour-space-conversion record through NVAPI (the
// NVIDIA display hands over the 140-byte record image, with or without the two tables it
// points to; color/nv_color_message.h) and reports whether the display takes part in a clone
// of the display configuration.
#pragma once

#include <string>

#include "backends/nvidia/nv_enum_driver.h"

struct NvColorMessage;

class CNVNODDCDriver : public virtual CNVEnumDriver {
 public:
  static constexpr int32_t kCapabilityFlags = 0xE80020;
  // Bounds of what the display configuration may report.
  static constexpr uint32_t kMaxPaths = 64;
  static constexpr uint32_t kMaxTargets = 64;

  CNVNODDCDriver();
  ~CNVNODDCDriver() override;

  int GetDriverInfo(DriverInfo* info) override;

  // The display's record as the 140-byte image into *reply, in every case (140 zero bytes when
  // the display has no NVAPI display id); true when NVAPI read it.
  bool GetDisplayGamut(CDisplay* display, std::string* reply);
  // Writes the record of the first 140 bytes of `record`, without tables; 1 when NVAPI took it.
  int SetDisplayGamut(CDisplay* display, const std::string& record);
  using CDriver::GetDisplayGamut;
  using CDriver::SetDisplayGamut;
  // Write the record of a message of the record image and both tables; 1 when NVAPI took it.
  int SetDisplayGamutWithLut(CDisplay* display, std::string* data) override;
  int SetGammaRamp(CDisplay* display, std::string* ramp) override;
  // 1 when the display takes part in a clone; the string is not used.
  int GetViewClone(CDisplay* display, std::string* data) override;

 protected:
  // NVAPI's display id of the display's GPU and output; false when there is none.
  bool DisplayIdOf(CDisplay* display, nvapi::DisplayId* id);

 private:
  int WriteColorRecord(CDisplay* display, const NvColorMessage& message);
  void LogStatus(nvapi::Status status);
};
