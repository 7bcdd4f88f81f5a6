// CAMDEnumDriver: the common base of the AMD back-ends. It loads the AMD Display Library,
// enumerates the mapped displays of every AMD adapter, gives each a CAMDDisplay with its port
// key and port record (dropping a display whose EDID repeats an earlier one's) and reads the
// displays' EDIDs. It keeps the display configurations the view-clone operations save. The DDC/CI
// class and the colour class derive from it virtually, so a combined back-end holds one of it, one
// CDriver part and one lock.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "backends/amd/adl_loader.h"
#include "backends/amd/color/amd_display_config.h"
#include "platform/adl/adl_interface.h"
#include "sdk/driver.h"
#include "sdk/port_records.h"

class CAMDDisplay;

class CAMDEnumDriver : public CDriver {
 public:
  static constexpr int32_t kTypeId = 11;
  static constexpr int32_t kSpeed = 100;
  static constexpr int32_t kMaxAdapters = 64;
  static constexpr int kEdidBlockSize = 128;
  static constexpr int kMaxExtensionBlocks = 3;
  static constexpr int kEnumerationEdidSize = 256;

  CAMDEnumDriver();
  ~CAMDEnumDriver() override;

  int EnumerateDisplays() override;
  int LoadLib() override;
  void UnloadLib() override;
  int GetCardInfo(int cardIndex, CardInfo* info) override;
  int GetEdid(CDisplay* display, uint8_t* buffer, int* length) override;
  int GetDriverInfo(DriverInfo* info) override = 0;
  int AssignDisplayName(CDisplay*, std::string) override { return 0; }

  int32_t AdapterCount() const { return adapterCount_; }
  const std::map<int, AMDPortInfo>& PortMap() const { return portMap_; }

 protected:
  // The display's port record; false (logged) when it is no AMD display.
  static bool ReadPortInfo(CDisplay* display, AMDPortInfo* port, const char* where);
  // The SDK log's line for a call ADL refused: where, adapter and display index, status.
  static void LogRefusal(const char* where, const AMDPortInfo& port, adl::Status status);
  // The entry as F from the shared table; null while the library is not loaded.
  template <class F>
  static F Adl(adl::Entry entry) {
    return g_adlTable.Get<F>(entry);
  }

  // The configurations the view-clone operations saved: the last clone one and the last other
  // one. Each enumeration empties both.
  AmdDisplayConfig& SavedClone() { return savedClone_; }
  AmdDisplayConfig& SavedOther() { return savedOther_; }

 private:
  void ClearLists();
  bool ReadAdapters(std::vector<adl::AdapterInfo>* adapters);
  // The displays of one adapter; false when its display query failed.
  bool EnumerateAdapter(int32_t adapterIndex, int adapterNumber, int* number, int* result);
  void AddDisplay(const adl::DisplayInfo& info, int32_t adapterIndex, int adapterNumber,
                  int* number, int* result);
  // Copies block `index` into `out`; false when the library refused it.
  static bool ReadEdidBlock(const AMDPortInfo& port, int32_t index, uint8_t* out);

  std::map<int, AMDPortInfo> portMap_;
  int32_t adapterCount_ = 0;
  std::vector<CardInfo> cards_;
  std::vector<std::vector<uint8_t>> acceptedEdids_;
  AmdDisplayConfig savedClone_;
  AmdDisplayConfig savedOther_;
};
