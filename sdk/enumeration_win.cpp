/*
 * Runs the monitor enumeration: a valid cache gives its stored count at once. Otherwise the
 * Windows monitors are collected, every output of every card is probed for an EDID, and the
 * unclaimed Windows monitors fill their own slots. Each probed display with an EDID either takes
 * the slot of the Windows record its EDID matches or goes to an orphan slot and a DDC/CI probe.
 * The port EDID lives in edidBuffer_, which exists only during the probing, and the slot helpers
 * do nothing without it. The count is stored and the cache marked valid only when it is above
 * zero.
 */
#include <windows.h>

#include <cstring>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/display.h"
#include "sdk/display_system.h"
#include "sdk/driver.h"
#include "sdk/enumeration.h"
#include "sdk/enumeration_log.h"
#include "sdk/os_version.h"
#include "sdk/system_queries.h"

// Starts at 5; the adapter rules of any collection may change it, and the value carries into later
// runs.
uint32_t g_portsPerCard = 5;

namespace {

// Marks a port whose display matched no Windows record.
constexpr int kNoAssociation = 0xFFFF;
// Only 128 bytes are requested and copied, but 256 bytes of this buffer are dumped to the DDC log.
constexpr int kReadBufferSize = 1000;
constexpr int kEdidDumpLength = 256;

int MonitorCount() { return SystemQueriesSeam().Current().getSystemMetrics(SM_CMONITORS); }

void StoreCount(int32_t count) {
  uint8_t* block = CacheBlock();
  if (block == nullptr) return;
  {
    CScopedLock lock(g_cache);
    WriteCacheInt32(block, cache_layout::kDisplayCount, count);
  }
  CScopedLock lock(g_cache);
  WriteCacheInt32(block, cache_layout::kValidFlag, 1);
}

}  // namespace

CEnumeration::CEnumeration(CHVODisplaySystem* system) : system_(system) {}

CEnumeration::~CEnumeration() = default;

int32_t CEnumeration::Enumerate(CDriver* driver) {
  if (CacheValid())
    return ReadCacheBounded(CacheBlock(), cache_layout::kDisplayCount, cache_layout::kSlotCount);
  if (GetDisplayMonitorInfo(driver) == 0) return 0;
  int32_t count = enumerateMethod2(driver, 0);
  // When fewer displays were counted than Windows monitors, the unclaimed Windows monitors add to
  // the count.
  if (count < MonitorCount()) {
    int counter = 0;
    AssignRemainingMonitors(&counter);
    count += counter;
  }
  // A count of 0 leaves the cache invalid, so the next call probes again.
  if (count > 0) StoreCount(count);
  return count;
}

void CEnumeration::LogCards(int32_t cardCount) {
  ENUM_DDC_LOG("No of GPUs found %d\n", cardCount);
  for (int32_t card = 1; card <= cardCount; ++card) {
    ENUM_DDC_LOG("Card#%X\n", static_cast<unsigned>(card));
    ENUM_DDC_LOG("BaseAddress:0x%X\n", static_cast<unsigned>(cardInfo_.BaseAddress));
    ENUM_DDC_LOG("ChipID:0x%X\n", static_cast<unsigned>(cardInfo_.ChipID));
    ENUM_DDC_LOG("Flags:0x%X\n", static_cast<unsigned>(cardInfo_.Flags));
    ENUM_DDC_LOG("Func No:0x%X\n", static_cast<unsigned>(cardInfo_.FuncNo));
    ENUM_DDC_LOG("IOBase:0x%X\n", static_cast<unsigned>(cardInfo_.IOBase));
    ENUM_DDC_LOG("PciID:0x%X\n", static_cast<unsigned>(cardInfo_.PciID));
    ENUM_DDC_LOG("SubID:0x%X\n", static_cast<unsigned>(cardInfo_.SubID));
  }
  ENUM_DDC_LOG("Begin EDID Query\n");
}

int32_t CEnumeration::enumerateMethod2(CDriver* driver, int /*unused*/) {
  if (driver == nullptr) {
    ENUM_DDC_LOG("ERROR - Driver not available, in CEnumeration::enumerateMethod2\n");
    return 0;
  }
  cardInfo_ = CardInfo{};
  // Card 0's info gives the card count.
  driver->GetCardInfo(0, &cardInfo_);
  int32_t cardCount = cardInfo_.CardCount;
  if (cardCount > kMaxCards) {
    SDK_LOG_IF(g_sdkLog, 0,
               "[CEnumeration::enumerateMethod2] %d cards reported, more than %d: none is probed\n",
               cardCount, kMaxCards);
    // The GPU count written to the cache is then 0 too.
    cardCount = 0;
  }
  if (uint8_t* block = CacheBlock()) WriteCacheInt32(block, cache_layout::kGpuCount, cardCount);
  LogCards(cardCount);
  if (cardCount <= 0) return 0;
  ENUM_LOG("The number of graphics cards is %d.\n", cardCount);
  const int32_t osCode = GetOSVersion();
  // A zero-filled buffer for one port's EDID, released once all cards are probed.
  edidBuffer_.reset(new uint8_t[kEdidRecordSize]());
  // On WIN_VER_OTHER the association is a running slot number from 1, raised for each port that
  // returns an EDID.
  int association = osCode == WIN_VER_OTHER ? 1 : kNoAssociation;
  int32_t supported = 0;
  firstOrphanSlot_ = 0;
  firstOrphanDisplay_ = nullptr;
  for (int card = 1; card <= cardCount; ++card)
    ProbeCard(driver, card, osCode, &supported, &association);
  edidBuffer_.reset();
  MarkPresentSlots();
  ENUM_LOG("Leaving EnumerateMethod2\n");
  ENUM_DDC_LOG("End Edid Query\n");
  ENUM_DDC_LOG(" AtLeastOneMonitorIsSupported : %d\n", supported);
  ApplyOneMonitorWorkaround(supported);
  return supported;
}

void CEnumeration::ProbeCard(CDriver* driver, int card, int32_t osCode, int32_t* supported,
                             int* association) {
  ENUM_LOG("Querying card #%d.\n", card);
  cardInfo_ = CardInfo{};
  driver->GetCardInfo(card, &cardInfo_);
  ENUM_LOG("Display Number returned by System: 0x%x\n", static_cast<unsigned>(MonitorCount()));
  for (uint32_t output = 1; output <= g_portsPerCard && output <= 0x7FFF; ++output) {
    // The output goes in the high 16 bits: card 2, output 3 gives 0x30002; the 0x7FFF limit keeps
    // the key positive.
    const int portKey = card + static_cast<int>(0x10000 * output);
    if (osCode != WIN_VER_OTHER) *association = kNoAssociation;
    if (!ProbePort(driver, portKey, osCode, association)) continue;
    ++*supported;
  }
}

// True when the display on this port is counted as supported.
bool CEnumeration::ProbePort(CDriver* driver, int portKey, int32_t osCode, int* association) {
  ENUM_LOG("Querying monitor #%d.\n", portKey >> 16);
  ENUM_LOG("Using Port: 0x%x\n", static_cast<unsigned>(portKey));
  ENUM_DDC_LOG("Querying EDID for 0x%x\n", static_cast<unsigned>(portKey));
  // Cleared for each port so a port with no EDID leaves no earlier one behind.
  std::memset(edidBuffer_.get(), 0, kEdidRecordSize);
  uint8_t readBuffer[kReadBufferSize] = {};
  HVOSDK::IDisplay* display = system_ != nullptr ? system_->FindDisplay(portKey) : nullptr;
  if (display == nullptr) return false;
  int length = kEdidRecordSize;
  if (!driver->GetEdid(dynamic_cast<CDisplay*>(display), readBuffer, &length)) {
    ENUM_LOG("No EDID for this monitor\n");
    ENUM_DDC_LOG("No EDID \n");
    return false;
  }
  ENUM_LOG("Found EDID for this monitor\n");
  std::memcpy(edidBuffer_.get(), readBuffer, kEdidRecordSize);
  if (g_ddcLog != nullptr) g_ddcLog->Dump(kEdidDumpLength, readBuffer);
  if (osCode != WIN_VER_OTHER) {
    const int matched = Associate(display);
    // No match leaves kNoAssociation, which ProbeCard set for this port.
    if (matched >= 0) *association = matched;
  }
  bool supported = false;
  if (*association == kNoAssociation) {
    // Orphans past the last cache slot get no slot and are not counted.
    if (nextOrphanSlot_ <= cache_layout::kLastSlot) {
      const int slot = nextOrphanSlot_;
      supported = FillOrphanSlot(display, portKey, &nextOrphanSlot_);
      ENUM_LOG("Orphan: Port: 0x%x Orphan: 0x%x\n", static_cast<unsigned>(portKey),
               static_cast<unsigned>(nextOrphanSlot_));
      // Recorded only when nextOrphanSlot_ is unchanged; a shared slot leaves it one lower.
      if (supported && nextOrphanSlot_ == slot && firstOrphanSlot_ == 0) {
        firstOrphanSlot_ = slot;
        firstOrphanDisplay_ = display;
      }
      if (supported) ++nextOrphanSlot_;
    }
  } else {
    const uint8_t* slot = CacheSlot(*association);
    // A record already filled by an earlier port with the same EDID is not counted again.
    if (slot != nullptr && slot[cache_layout::kEnumeratedFlag] == 0) {
      supported = FillAssociatedSlot(portKey, *association);
    } else {
      ENUM_LOG("This display has already been enumerated.\n");
    }
  }
  if (osCode == WIN_VER_OTHER) ++*association;
  ENUM_LOG(supported ? "DDC/CI supported for this monitor\n"
                     : "DDC/CI not supported for this monitor\n");
  return supported;
}

// The record the EDID buffer matches (the display then takes its slot and adapter name), or -1.
int CEnumeration::Associate(HVOSDK::IDisplay* display) {
  uint8_t* edid = edidBuffer_.get();
  for (int r = 0; r < kMonitorRecordCount; ++r) {
    // The buffer's revision 4 becomes 3 when the record has 3, as CollectMonitor stores it; the
    // change stays for later records and for the slot write.
    if (edid[19] == 4 && records_[r].edid[19] == 3) edid[19] = 3;
    if (std::memcmp(edid, records_[r].edid, kEdidRecordSize) != 0) continue;
    // An all-zero buffer equals every empty record, record 0 included, so it never matches.
    if (std::memcmp(edid, emptyEdid_, kEdidRecordSize) == 0) continue;
    display->SetCacheIndex(r);
    display->SetDeviceName(
        std::string(records_[r].adapterDeviceName,
                    strnlen(records_[r].adapterDeviceName, sizeof(records_[r].adapterDeviceName))));
    ENUM_LOG("Association success. Display number for this monitor is %d\n", r);
    return r;
  }
  return -1;
}

void CEnumeration::MarkPresentSlots() {
  const int monitors = MonitorCount();
  // Slots from 1 up to the lower of the Windows monitor count and kLastSlot that nothing filled
  // are marked present but not enumerated.
  const int last = monitors < cache_layout::kLastSlot ? monitors : cache_layout::kLastSlot;
  for (int s = 1; s <= last; ++s) {
    uint8_t* slot = CacheSlot(s);
    if (slot != nullptr && slot[cache_layout::kEnumeratedFlag] == 0)
      slot[cache_layout::kPresentNotEnumeratedFlag] = 1;
  }
}

// With a single counted display that sits in an orphan slot, that slot moves to slot 1.
void CEnumeration::ApplyOneMonitorWorkaround(int32_t supported) {
  // Applies only when exactly one display was counted and a first orphan slot was recorded in this
  // run.
  if (supported != 1 || firstOrphanSlot_ == 0) return;
  SdkPrint("[CEnumeration::enumerateMethod2] Orphan display workaround\n");
  uint8_t* first = CacheSlot(1);
  uint8_t* orphan = CacheSlot(firstOrphanSlot_);
  if (first != nullptr && orphan != nullptr) {
    std::memcpy(first, orphan, cache_layout::kSlotSize);
    // The orphan slot is cleared after the copy, and its display points to slot 1.
    std::memset(orphan, 0, cache_layout::kSlotSize);
  }
  if (firstOrphanDisplay_ != nullptr) firstOrphanDisplay_->SetCacheIndex(1);
}
