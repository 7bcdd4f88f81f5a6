// The Intel back-end's rules over its view records (platform/igfx/igfx_view_records.h): what a
// switch to clone or extended view makes of the driver's view configuration, which of the
// driver's configurations activates a second display and the record that does it, and how much
// of an extended colour block the driver reported may be copied. Driver answers are untrusted:
// a count is held to the record's capacity, a size to the caller's area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/igfx/igfx_view_records.h"

namespace intel_view {

constexpr uint32_t kCloneWidth = 1024;
constexpr uint32_t kCloneHeight = 768;
// The value of a display that keeps display A first for preference 1.
constexpr uint32_t kPreferredUid = 2;
// The device name the current-view request names.
constexpr char16_t kCurrentViewDevice[] = u"\\\\.\\Display1";

// The clone and extended arrangement of `record`, whose mode was already set (3 clone, 5
// extended). Extended: preference 0 keeps the record; otherwise `displayUid`(display id of A)
// decides: a value of 2 with preference 1, or another value with preference 2, keeps it; every
// other case exchanges A and B and puts B right of A (edges from the widths and heights). Any
// other mode becomes clone, both displays 1024 x 768. `displayUid` is asked only when needed.
void ArrangeViews(igfx::ViewConfiguration* record, int preference,
                  const std::function<uint32_t(uint32_t)>& displayUid);

// The entries of `list` that are read: its count, held to the 140 the record holds.
size_t ListedEntries(const igfx::ConfigurationList& list);
// The first listed entry of kind 5 (dual display); null when there is none.
const igfx::ConfigurationEntry* FirstDualDisplayEntry(const igfx::ConfigurationList& list);

// `name` as a driver device name: its first 40 units, zero-padded.
void PutDeviceName(const std::u16string& name, uint16_t (&out)[igfx::kViewNameUnits]);
// The activation of the dual display `entry` on the adapters named `first` and `second`.
igfx::DisplayActivation ActivationOf(const igfx::ConfigurationEntry& entry,
                                     const std::u16string& first, const std::u16string& second);
// The current-view request: its size and the device name "\\.\Display1".
igfx::CurrentViewRecord CurrentViewRequest();

// A size query's answer the back-end takes: more than nothing, at most the caller's area.
bool ExtendedSizeAccepted(uint32_t reported, size_t area);
// The bytes of an extended block copied out: the least of what was allocated, what the driver
// reported on the data call and the caller's area.
size_t ExtendedCopySize(size_t allocated, uint32_t reported, size_t area);

}  // namespace intel_view
