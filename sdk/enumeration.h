// CEnumeration: ties the displays a back-end found to the monitors Windows knows. It collects
// the Windows monitors with their registry EDIDs, walks the back-end's port keys (card number
// in the low 16 bits, output number in the high 16 bits), gives each display whose EDID
// matches a Windows monitor that monitor's cache slot and GDI device name, puts the others in
// spare ("orphan") slots from 5 on and probes those over DDC/CI, and fills the monitor cache.
// The display system makes one for each of its enumerations.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sdk/driver_info.h"

class CDriver;
class CHVODisplaySystem;
namespace HVOSDK {
class IDisplay;
}

constexpr int kEdidRecordSize = 128;
constexpr int kMonitorRecordCount = 9;  // record 0 is never filled
constexpr int kFirstOrphanSlot = 5;
// No back-end holds more cards than this; a larger count is not believed.
constexpr int32_t kMaxCards = 64;

struct WindowsMonitorRecord {
  char description[300];         // the monitor's "DeviceDesc"
  char adapterDescription[300];  // the adapter's device string
  char adapterDeviceId[500];
  char monitorDeviceName[100];    // such as \\.\DISPLAY1\Monitor0
  int32_t recordNumber;           // adapter index + 1
  uint8_t edid[kEdidRecordSize];  // revision 4 stored as 3
  char adapterDeviceName[102];    // such as \\.\DISPLAY1
};

// Outputs probed per card: 5 at start, 3 or 16 after an Intel or AMD adapter was seen.
extern uint32_t g_portsPerCard;

class CEnumeration {
 public:
  explicit CEnumeration(CHVODisplaySystem* system);
  ~CEnumeration();
  CEnumeration(const CEnumeration&) = delete;
  CEnumeration& operator=(const CEnumeration&) = delete;

  // The number of displays in the cache; at once the stored count when the cache is valid.
  int32_t Enumerate(CDriver* driver);
  // Collects the Windows monitors into the records; 1.
  int GetDisplayMonitorInfo(CDriver* driver);
  // Probes the back-end's outputs; the number of displays counted as supported.
  int32_t enumerateMethod2(CDriver* driver, int unused);
  // The display reports an MCCS version (VCP 0xDF); stored as its slot's DDC/CI flag.
  bool CheckSupportedMethod(HVOSDK::IDisplay* display);
  bool FillAssociatedSlot(int portKey, int slot);
  bool FillOrphanSlot(HVOSDK::IDisplay* display, int portKey, int* orphanSlot);
  void AssignRemainingMonitors(int* counter);

  const WindowsMonitorRecord& Record(int index) const { return records_[index]; }
  int NextOrphanSlot() const { return nextOrphanSlot_; }

 private:
  void CollectAdapter(int adapterIndex, const void* adapter, int32_t osCode);
  void CollectMonitor(int adapterIndex, const void* adapter, const void* monitor);
  void LogCards(int32_t cardCount);
  void ProbeCard(CDriver* driver, int card, int32_t osCode, int32_t* supported, int* association);
  bool ProbePort(CDriver* driver, int portKey, int32_t osCode, int* association);
  int Associate(HVOSDK::IDisplay* display);
  void MarkPresentSlots();
  void ApplyOneMonitorWorkaround(int32_t supported);

  CardInfo cardInfo_{};
  CHVODisplaySystem* system_;
  std::unique_ptr<uint8_t[]> edidBuffer_;
  uint8_t emptyEdid_[kEdidRecordSize] = {};
  int nextOrphanSlot_ = kFirstOrphanSlot;
  WindowsMonitorRecord records_[kMonitorRecordCount] = {};
  std::vector<WindowsMonitorRecord> collected_;
  // The first orphan slot handed out in this run, its display, and the revision each
  // collected record's EDID had in the registry.
  int firstOrphanSlot_ = 0;
  HVOSDK::IDisplay* firstOrphanDisplay_ = nullptr;
  uint8_t recordRevisions_[kMonitorRecordCount] = {};
};
