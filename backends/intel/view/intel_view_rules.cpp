/*
 * Arranges the view configuration for clone or extended view and picks the first dual-display
 * entry from the driver's configuration list. It fills the activation and current-view records
 * with device names of at most 40 UTF-16 units, and bounds the sizes of extended blocks.
 */
#include "backends/intel/view/intel_view_rules.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace intel_view {

namespace {

// A keeps its place when the driver's value and the preference agree on it.
bool KeepsOrder(int preference, uint32_t uid) {
  // Examples: preference 1 with uid 2 keeps; preference 2 with uid 3 keeps; preference 1 with uid
  // 3 swaps. A preference other than 1 or 2 never keeps, so it always swaps.
  return (uid == kPreferredUid && preference == 1) || (uid != kPreferredUid && preference == 2);
}

// Example: after the swap, A is 1920x1080 and B is 1280x1024. A spans left 0 to right 1920 and top
// 0 to bottom 1080; B spans 1920 to 3200 horizontally and 0 to 1024 vertically.
void SwapAndPlaceSideBySide(igfx::ViewConfiguration* r) {
  std::swap(r->a, r->b);
  const uint32_t wA = r->a.width, hA = r->a.height, wB = r->b.width, hB = r->b.height;
  r->a.left = 0;
  r->a.right = wA;
  r->a.top = 0;
  r->a.bottom = hA;
  r->b.left = wA;
  r->b.right = wA + wB;  // a driver's widths are not checked: the sum wraps as the driver's would
  r->b.top = 0;
  r->b.bottom = hB;
}

}  // namespace

void ArrangeViews(igfx::ViewConfiguration* record, int preference,
                  const std::function<uint32_t(uint32_t)>& displayUid) {
  // `displayUid` is called only in extended mode with a nonzero preference, and then only for
  // display A.
  if (record->viewMode == igfx::view_mode::kExtended) {
    if (preference == 0) return;
    if (KeepsOrder(preference, displayUid(record->a.displayId))) return;
    SwapAndPlaceSideBySide(record);
    return;
  }
  // Clone mode and every other mode that is not extended end up here; only the sizes are set, and
  // the edges are left as read.
  record->viewMode = igfx::view_mode::kClone;
  for (igfx::ViewDisplayBlock* block : {&record->a, &record->b}) {
    block->width = kCloneWidth;
    block->height = kCloneHeight;
  }
}

size_t ListedEntries(const igfx::ConfigurationList& list) {
  // Example: a count of 200 is read as 140.
  return std::min<size_t>(list.count, igfx::ConfigurationList::kCapacity);
}

const igfx::ConfigurationEntry* FirstDualDisplayEntry(const igfx::ConfigurationList& list) {
  const size_t n = ListedEntries(list);
  for (size_t i = 0; i < n; ++i) {
    if (list.entries[i].kind == igfx::ConfigurationList::kDualDisplay) return &list.entries[i];
  }
  return nullptr;
}

void PutDeviceName(const std::u16string& name, uint16_t (&out)[igfx::kViewNameUnits]) {
  std::memset(out, 0, sizeof(out));
  const size_t n = std::min(name.size(), igfx::kViewNameUnits);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint16_t>(name[i]);
}

// Both blocks carry `entry.first` as their first value; their value field differs, with block 0
// taking `entry.first` and block 1 taking `entry.second`.
igfx::DisplayActivation ActivationOf(const igfx::ConfigurationEntry& entry,
                                     const std::u16string& first, const std::u16string& second) {
  igfx::DisplayActivation record{};
  const std::u16string* names[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    igfx::ActivationBlock& block = record.blocks[i];
    block.size = igfx::ActivationBlock::kSize;
    PutDeviceName(*names[i], block.deviceName);
    block.five = igfx::ActivationBlock::kFive;
    block.firstValue = entry.first;
    block.one = igfx::ActivationBlock::kOne;
    block.value = i == 0 ? entry.first : entry.second;
  }
  return record;
}

igfx::CurrentViewRecord CurrentViewRequest() {
  igfx::CurrentViewRecord record{};
  record.size = igfx::CurrentViewRecord::kSize;
  PutDeviceName(kCurrentViewDevice, record.deviceName);
  return record;
}

// Example: with an area of 80, a reported 0 and a reported 81 are rejected, while 1 through 80 are
// accepted.
bool ExtendedSizeAccepted(uint32_t reported, size_t area) {
  return reported != 0 && reported <= area;
}

// Example: allocated 64, reported 100 and area 80 give 64.
size_t ExtendedCopySize(size_t allocated, uint32_t reported, size_t area) {
  return std::min({allocated, static_cast<size_t>(reported), area});
}

}  // namespace intel_view
