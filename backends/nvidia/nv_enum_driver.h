// CNVEnumDriver: the common base of the NVIDIA back-ends. It connects to NVAPI, finds every
// display on every NVIDIA GPU output, gives each a CNVDisplay with its port key and port
// record, and serves the displays' EDIDs. The DDC/CI class and the colour class derive from
// it virtually, so a combined back-end holds one of it, one CDriver part and one lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "backends/nvidia/nv_edid_maps.h"
#include "backends/nvidia/nvapi_library.h"
#include "platform/nvapi/nvapi_interface.h"
#include "sdk/driver.h"
#include "sdk/port_records.h"
#include "sdk/seam.h"

class CNVDisplay;

// Where the enumeration takes the Windows monitors' registry EDIDs from (model, which is the
// PnP id, to EDID). The product's source is a system monitor list built for each enumeration;
// tests replace it.
using NvSystemEdidSource = NvEdidMap (*)();
Seam<NvSystemEdidSource>& NvSystemEdidSourceSeam();

class CNVEnumDriver : public CDriver {
 public:
  static constexpr int32_t kTypeId = 10;
  static constexpr int32_t kInitialSpeed = 28;
  static constexpr int kFirstKey = 0x10000;
  static constexpr int kDisplayStep = 0x10000;
  static constexpr uint32_t kLastOutputBit = 31;

  CNVEnumDriver();
  ~CNVEnumDriver() override;

  int EnumerateDisplays() override;
  int LoadLib() override;
  void UnloadLib() override;
  int GetCardInfo(int cardIndex, CardInfo* info) override;
  int GetEdid(CDisplay* display, uint8_t* buffer, int* length) override;
  int GetDriverInfo(DriverInfo* info) override = 0;
  int AssignDisplayName(CDisplay* display, std::string name) override;

  uint32_t GpuCount() const { return gpuCount_; }
  bool Initialised() const { return initialised_; }
  // The back-end's copy of each display's port record, by port key.
  const std::map<int, NVPortInfo>& PortMap() const { return portMap_; }
  // The Windows monitors' registry EDIDs by PnP id, as the last enumeration copied them.
  const NvEdidMap& SystemEdids() const { return systemEdids_; }

 protected:
  // The display's own port record; false (logged) when it is no NVIDIA display.
  static bool ReadPortInfo(CDisplay* display, CNVDisplay** nvDisplay, NVPortInfo* port,
                           const char* where);
  // The API name, the type id and `flags` into the caller's record.
  int FillDriverInfo(DriverInfo* info, int32_t flags) const;
  CNvapiLibrary& Nvapi() { return nvapi_; }
  std::map<int, NVPortInfo>& MutablePortMap() { return portMap_; }
  std::map<int, int32_t>& ValueMap() { return valueMap_; }
  bool DriverFlag() const { return driverFlag_; }
  void SetDriverFlagValue(bool flag) { driverFlag_ = flag; }
  std::string StatusText(nvapi::Status status);
  // The handle of GPU min(card - 1, 63) (card: the low 16 bits of a port key); null for a card
  // below 1 or beyond the GPUs found.
  nvapi::PhysicalGpuHandle GpuOfCard(int card) const;

 private:
  void ClearMaps();
  bool EnumerateGpus();
  void EnumerateOutputs(uint32_t gpu, int* result);
  void AddOutput(uint32_t gpu, uint32_t mask, int key, int number, const nvapi::EdidV3& edid);

  CNvapiLibrary nvapi_;
  nvapi::PhysicalGpuHandle gpus_[nvapi::kMaxPhysicalGpus] = {};
  uint32_t gpuCount_ = 0;
  std::map<int, NVPortInfo> portMap_;
  std::map<int, int32_t> valueMap_;
  NvEdidMap systemEdids_;
  NvEdidMap enumeratedEdids_;
  bool initialised_ = false;
  bool driverFlag_ = false;
};
