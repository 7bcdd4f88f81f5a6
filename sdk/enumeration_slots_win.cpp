// CEnumeration's cache slots: a display matched to a Windows monitor, an orphan display and
// its DDC/CI probe, and the Windows monitors no display claimed.
#include <windows.h>

#include <cstring>
#include <string>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/display_interface.h"
#include "sdk/enumeration.h"
#include "sdk/enumeration_log.h"
#include "sdk/sdk_sleep.h"
#include "sdk/system_queries.h"

namespace {

constexpr int kVersionCode = 0xDF;
// The version code is read up to five times, with a 100 ms sleep after each failing pass, the last
// included.
constexpr int kVersionPasses = 5;
constexpr uint32_t kVersionRetryMs = 100;

template <size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

void PutText(uint8_t* slot, size_t offset, size_t size, const std::string& text) {
  WriteCacheText(slot, offset, size, text.c_str());
}

// Writes the EDID, the port key and the eight card fields as consecutive 32-bit values 4 bytes
// apart from kCardInfoFirst.
void PutCommon(uint8_t* slot, const uint8_t* edid, int portKey, const CardInfo& card) {
  std::memcpy(slot + cache_layout::kEdid, edid, cache_layout::kEdidSize);
  WriteCacheInt32(slot, cache_layout::kPortNo, portKey);
  const int32_t fields[8] = {card.PciID,       card.ChipID, card.SubID, card.FuncNo,
                             card.BaseAddress, card.IOBase, card.Flags, card.CardCount};
  for (int i = 0; i < 8; ++i)
    WriteCacheInt32(slot, cache_layout::kCardInfoFirst + 4 * i, fields[i]);
}

}  // namespace

bool CEnumeration::FillAssociatedSlot(int portKey, int r) {
  uint8_t* slot = CacheSlot(r);
  // Each early exit still returns true, so ProbePort counts the port as supported.
  if (slot == nullptr || r < 0 || r >= kMonitorRecordCount || !edidBuffer_) return true;
  const WindowsMonitorRecord& record = records_[r];
  // The EDID written is the port's buffer as Associate left it, with its revision possibly lowered
  // to 3.
  PutCommon(slot, edidBuffer_.get(), portKey, cardInfo_);
  using namespace cache_layout;
  PutText(slot, kAdapterDescription, kAdapterDescriptionSize, Text(record.adapterDescription));
  PutText(slot, kAdapterDeviceId, kAdapterDeviceIdSize, Text(record.adapterDeviceId));
  PutText(slot, kMonitorDeviceName, kMonitorDeviceNameSize, Text(record.monitorDeviceName));
  PutText(slot, kMonitorDescription, kMonitorDescriptionSize, Text(record.description));
  // Without a Windows record (the path that matches nothing) the slot keeps its device name.
  if (record.adapterDeviceName[0] != '\0')
    PutText(slot, kAdapterDeviceName, kAdapterDeviceNameSize, Text(record.adapterDeviceName));
  // A set flag makes ProbePort skip any later port that matches the same record.
  slot[kEnumeratedFlag] = 1;
  return true;
}

bool CEnumeration::FillOrphanSlot(HVOSDK::IDisplay* display, int portKey, int* orphanSlot) {
  using namespace cache_layout;
  const int o = *orphanSlot;
  uint8_t* slot = CacheSlot(o);
  if (display == nullptr || slot == nullptr || !edidBuffer_) return false;
  // A slot already enumerated and marked DDC/CI is simply taken over by this display.
  if (slot[kEnumeratedFlag] != 0 && slot[kDdcCiFlag] != 0) {
    ENUM_LOG("This display has already been enumerated.\n");
    display->SetCacheIndex(o);
    return true;
  }
  // Looks among the orphan slots before this one for an identical EDID.
  for (int s = kFirstOrphanSlot; s < o; ++s) {
    const uint8_t* earlier = CacheSlot(s);
    if (earlier == nullptr || earlier[kEnumeratedFlag] != 1) continue;
    if (std::memcmp(earlier + kEdid, edidBuffer_.get(), kEdidSize) != 0) continue;
    // The same monitor seen on another port: it shares that slot, and no new slot is used.
    display->SetCacheIndex(s);
    *orphanSlot = o - 1;
    // ProbePort adds 1 on true, so o - 1 brings the next orphan back to o.
    return true;
  }
  // The whole slot is cleared so nothing from an earlier run stays.
  std::memset(slot, 0, kSlotSize);
  PutCommon(slot, edidBuffer_.get(), portKey, cardInfo_);
  PutText(slot, kAdapterDescription, kAdapterDescriptionSize, "n/a");
  PutText(slot, kAdapterDeviceId, kAdapterDeviceIdSize, "No Windows Info Availalbe");
  PutText(slot, kMonitorDeviceName, kMonitorDeviceNameSize, "No Windows Info Available");
  PutText(slot, kMonitorDescription, kMonitorDescriptionSize, "Hot Plugged Monitor");
  slot[kEnumeratedFlag] = 1;
  // The index must be set first: CheckSupportedMethod finds the slot through it.
  display->SetCacheIndex(o);
  if (CheckSupportedMethod(display)) return true;
  // The slot is handed to the next orphan: this display must not read that one's record.
  display->SetCacheIndex(0);
  // On false ProbePort does not advance, so the next orphan clears and rewrites slot o.
  return false;
}

bool CEnumeration::CheckSupportedMethod(HVOSDK::IDisplay* display) {
  if (display == nullptr) return false;
  // The slot comes from the display's cache index, not from a parameter.
  const int s = display->GetCacheIndex();
  ENUM_LOG("CurrentDisplay %d\n", s);
  ENUM_LOG("Entering CheckSupportedMethod\n");
  uint8_t* slot = CacheSlot(s);
  if (slot == nullptr) return false;
  // The flag is 1 while probing and is set to the result at the end.
  slot[cache_layout::kDdcCiFlag] = 1;
  bool supported = false;
  for (int pass = 0; pass < kVersionPasses && !supported; ++pass) {
    // The first output is logged as the minimum.
    int type = 0, maximum = 0, current = 0;
    display->GetVCPRange(kVersionCode, &type, &maximum, &current);
    ENUM_LOG("Querying monitor version [pass #%d]. \n", pass);
    ENUM_LOG("Got monitor version range [current = %d, min = %d, max = %d].\n", current, type,
             maximum);
    // Only a current value of 256 to 1023 counts: 513 passes, while 255 and 1024 fail.
    supported = current > 255 && current < 1024;
    if (!supported) SdkSleep(kVersionRetryMs);
  }
  slot[cache_layout::kDdcCiFlag] = supported ? 1 : 0;
  return supported;
}

void CEnumeration::AssignRemainingMonitors(int* counter) {
  using namespace cache_layout;
  const int monitors = SystemQueriesSeam().Current().getSystemMetrics(SM_CMONITORS);
  // The counter starts at the caller's value, and the loop stops once it reaches the Windows
  // monitor count.
  for (int i = 0; i < kMonitorRecordCount && *counter < monitors; ++i) {
    const WindowsMonitorRecord& record = records_[i];
    uint8_t* slot = CacheSlot(i);
    // Record and slot share an index; records without a monitor device name, record 0 among them,
    // are skipped.
    if (slot == nullptr || record.monitorDeviceName[0] == '\0') continue;
    const std::string held = ReadCacheText(slot, kMonitorDeviceName, kMonitorDeviceNameSize);
    if (!held.empty()) {
      // A slot that already holds a name is counted only when it is this record's name and its
      // DDC/CI flag is not 1.
      if (held == Text(record.monitorDeviceName) && slot[kDdcCiFlag] != 1) ++*counter;
      continue;
    }
    PutText(slot, kMonitorDeviceName, kMonitorDeviceNameSize, Text(record.monitorDeviceName));
    PutText(slot, kMonitorDescription, kMonitorDescriptionSize, Text(record.description));
    PutText(slot, kAdapterDeviceId, kAdapterDeviceIdSize, Text(record.adapterDeviceId));
    PutText(slot, kAdapterDescription, kAdapterDescriptionSize, Text(record.adapterDescription));
    // The record's EDID keeps revision 4 stored as 3.
    std::memcpy(slot + kEdid, record.edid, kEdidSize);
    slot[kEnumeratedFlag] = 1;
    ++*counter;
  }
}
