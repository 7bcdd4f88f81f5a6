// CIntelNODDCDriver's view operations: the current view, the switch between clone and extended
// view over the driver's view configuration, and the activation of a second display from
// single-display view. None takes the back-end's lock.
#include <windows.h>

#include <string>

#include "backends/intel/intel_adapter_name.h"
#include "backends/intel/intel_cui.h"
#include "backends/intel/intel_noddc_driver.h"
#include "backends/intel/view/intel_view_rules.h"
#include "platform/igfx/igfx_view_guids.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"
#include "sdk/system_queries.h"

namespace {

// The pause after activating a second display, before the view configuration is read again.
constexpr uint32_t kActivationWaitMs = 100;

}  // namespace

// Returns 1 whenever the read raises no `CuiComError`; the record read is not passed back to the
// caller.
int CIntelNODDCDriver::GetViewClone(CDisplay*, std::string*) {
  if (cui_ == nullptr) {
    SdkPrint("[IntelNODDCDriver::GetViewClone] GetEdid is not supported.\n");
    return 0;
  }
  // The request comes prefilled with its size and the device name "\\.\Display1".
  igfx::CurrentViewRecord record = intel_view::CurrentViewRequest();
  ULONG error = 0;
  try {
    CheckCui(cui_->ReadBlockFirstForm(&igfx::kCurrentViewGuid, sizeof(record), &record, &error),
             cui_);
  } catch (const CuiComError&) {
    SdkPrint("[IntelNODDCDriver::GetViewClone] failed to get current view mode (%d).\n",
             static_cast<int>(error));
    return 0;
  }
  return 1;
}

// Zeroing first means any field the driver leaves unwritten reads as zero. `cui_` must be
// non-null, which every caller checks before this point.
HRESULT CIntelNODDCDriver::ReadViewConfiguration(igfx::ViewConfiguration* record, ULONG* error) {
  *record = igfx::ViewConfiguration{};
  return CheckCui(cui_->ReadBlock(&igfx::kViewConfigurationGuid, sizeof(*record), record, error),
                  cui_);
}

// On success, `record` holds the configuration reread after activation, ready for the caller to
// change. It fails if activation fails, the reread fails, or the mode is still single after the
// wait.
bool CIntelNODDCDriver::LeaveSingleView(igfx::ViewConfiguration* record, ULONG* error) {
  if (!ActivateDualDisplays()) return false;
  SdkSleep(kActivationWaitMs);
  if (ReadViewConfiguration(record, error) != S_OK) return false;
  return record->viewMode != igfx::view_mode::kSingle;
}

// Byte 0 of `data` picks the mode (nonzero is clone, zero is extended) and byte 1 is the
// preference; missing bytes count as 0. Null or empty data therefore asks for extended with
// preference 0, which leaves the arrangement as read. For "\x01\x02", clone is chosen, and
// `ArrangeViews` then sets both displays to 1024 x 768 whatever the preference.
int CIntelNODDCDriver::SetViewClone(CDisplay*, std::string* data) {
  if (cui_ == nullptr) {
    SdkPrint("[IntelNODDCDriver::SetViewClone] GetEdid is not supported.\n");
    return 0;
  }
  const size_t given = data != nullptr ? data->size() : 0;
  const uint8_t clone = given > 0 ? static_cast<uint8_t>((*data)[0]) : 0;
  const uint8_t preference = given > 1 ? static_cast<uint8_t>((*data)[1]) : 0;
  igfx::ViewConfiguration record;
  ULONG error = 0;
  try {
    if (ReadViewConfiguration(&record, &error) != S_OK) return 0;
    // A single-display configuration has no second display to arrange, so one is activated first;
    // if the mode is still single afterwards, nothing is written.
    if (record.viewMode == igfx::view_mode::kSingle && !LeaveSingleView(&record, &error)) return 0;
    // The mode must be set before `InitCloneSettings`, because `ArrangeViews` branches on it.
    record.viewMode = clone != 0 ? igfx::view_mode::kClone : igfx::view_mode::kExtended;
    InitCloneSettings(&record, preference);
    return CheckCui(
               cui_->WriteBlock(&igfx::kViewConfigurationGuid, sizeof(record), &record, &error),
               cui_) == S_OK
               ? 1
               : 0;
  } catch (const CuiComError&) {
    SdkPrint("[IntelNODDCDriver::SetViewClone] faile to get curent view mode (%d).\n",
             static_cast<int>(error));
    return 0;
  }
}

// Supplies `FindIntelDisplayUid` as the id lookup for extended ordering; always returns 1.
int CIntelNODDCDriver::InitCloneSettings(igfx::ViewConfiguration* record, int preference) {
  intel_view::ArrangeViews(record, preference,
                           [this](uint32_t id) { return FindIntelDisplayUid(id); });
  return 1;
}

// A count above the list's capacity is logged, and only the entries within capacity are searched
// for a dual-display entry.
bool CIntelNODDCDriver::ChooseDualDisplayEntry(igfx::ConfigurationEntry* chosen) {
  igfx::ConfigurationList list{};
  ULONG error = 0;
  try {
    if (CheckCui(cui_->ReadBlock(&igfx::kConfigurationListGuid, sizeof(list), &list, &error),
                 cui_) != S_OK)
      return false;
  } catch (const CuiComError&) {
    return false;
  }
  if (list.count > igfx::ConfigurationList::kCapacity) {
    SdkPrint(
        "[IntelNODDCDriver::ActivateDualDisplays] the driver lists %u configurations; the "
        "first %u are read.\n",
        static_cast<unsigned>(list.count),
        static_cast<unsigned>(igfx::ConfigurationList::kCapacity));
  }
  const igfx::ConfigurationEntry* entry = intel_view::FirstDualDisplayEntry(list);
  if (entry == nullptr) return false;
  *chosen = *entry;
  return true;
}

// Adapters are walked by index, and only those whose own enumeration yields a monitor at index 0
// are counted. The walk stops at two. `adapter` is reset before each further call so that no stale
// data carries over.
bool CIntelNODDCDriver::FindTwoAdapters(std::u16string* first, std::u16string* second) {
  std::u16string* names[2] = {first, second};
  size_t found = 0;
  const auto enumerate = SystemQueriesSeam().Current().enumDisplayDevicesA;
  DISPLAY_DEVICEA adapter = EmptyDisplayDevice();
  for (DWORD i = 0; found < 2 && enumerate(nullptr, i, &adapter, 0); ++i) {
    DISPLAY_DEVICEA monitor = EmptyDisplayDevice();
    if (enumerate(AdapterDeviceName(adapter).c_str(), 0, &monitor, 0)) {
      // A name that cannot be converted leaves its block's name empty.
      if (!WideAdapterName(adapter, names[found])) names[found]->clear();
      ++found;
    }
    adapter = EmptyDisplayDevice();
  }
  return found == 2;
}

// The order is fixed: pick the dual-display configuration, find two adapters with monitors, build
// the activation record, then write it. A failure at any step returns 0 without writing.
int CIntelNODDCDriver::ActivateDualDisplays() {
  if (cui_ == nullptr) return 0;
  igfx::ConfigurationEntry entry{};
  if (!ChooseDualDisplayEntry(&entry)) return 0;
  std::u16string first, second;
  if (!FindTwoAdapters(&first, &second)) return 0;
  igfx::DisplayActivation record = intel_view::ActivationOf(entry, first, second);
  ULONG error = 0;
  try {
    return CheckCui(cui_->WriteConfigurationBlock(&igfx::kDisplayActivationGuid, sizeof(record),
                                                  &record, &error),
                    cui_) == S_OK
               ? 1
               : 0;
  } catch (const CuiComError&) {
    SdkPrint("[IntelNODDCDriver::ActivateDualDisplays] failed to activate dual display (%d).\n",
             static_cast<int>(error));
    return 0;
  }
}
