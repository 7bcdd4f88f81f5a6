// The MCCS handle cache of the Intel DDC/CI class: attached at construction, detached at
// destruction, one open handle per display number in between.
#include <cstring>

#include "backends/intel/intel_cui.h"
#include "backends/intel/intel_ddc_driver.h"
#include "sdk/sdk_log.h"

namespace {

constexpr char kOutOfRange[] = "invalid vector<T> subscript";
constexpr uint32_t kSlotCount = 9;

}  // namespace

// Display number n maps to word n + 1, past the users word at 0: number 0 goes to slot 1 and
// number 2 to slot 3. A number above kHighestCachedNumber gives -1, and callers then neither read
// nor write the cache for it.
int CIntelDDCDriver::SlotOf(uint32_t number) {
  if (number > kHighestCachedNumber) return -1;
  return static_cast<int>(number + 1);
}

void CIntelDDCDriver::ClearSlot(uint32_t number) {
  const int slot = SlotOf(number);
  // Only the handle word is cleared; the users word at 0 is never touched here, and nothing
  // happens when no cache is attached.
  if (slot >= 0 && mccsCache_ != nullptr) mccsCache_[slot] = 0;
}

void CIntelDDCDriver::UsePrivateCache() {
  privateCache_.fill(0);
  // The private block starts with one user, this process, so word 0 reads as it does after a first
  // attach to the shared block, but no other process sees these words.
  privateCache_[0] = 1;
  mccsCache_ = privateCache_.data();
}

// The block is only opened: another of the maker's applications creates it.
void CIntelDDCDriver::CreateGlobalCache() {
  mapping_ = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, kCacheName);
  // The error is read at once, before the fallback and logging calls can overwrite it.
  const DWORD openError = GetLastError();
  if (mapping_ == nullptr) {
    // Without the shared block, handles are cached in the process's own words instead.
    UsePrivateCache();
    SdkPrint("[CIntelDriver::CreateGlobalCache] Could not create file mapping object (%d).\n",
             static_cast<int>(openError));
    return;
  }
  void* view = MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, kCacheBytes);
  if (view == nullptr) {
    const DWORD mapError = GetLastError();
    UsePrivateCache();
    // The mapping is closed and cleared so that CloseGlobalCache later takes the private path and
    // does not try to unmap.
    CloseHandle(mapping_);
    mapping_ = nullptr;
    SdkPrint("[CIntelDriver::CreateGlobalCache] Could not map view of file (%d).\n",
             static_cast<int>(mapError));
    return;
  }
  mccsCache_ = static_cast<volatile LONG*>(view);
  // Word 0 counts attachments across processes; only the attacher that brings it to 1 logs.
  if (InterlockedIncrement(&mccsCache_[0]) == 1)
    SdkPrint("[CIntelDriver::CreateGlobalCache] lock Intel MCCS handle.\n");
}

// Closes every cached handle, those other processes stored included: the users word says
// nothing about whose handle a slot holds.
void CIntelDDCDriver::CloseGlobalCache() {
  if (mccsCache_ == nullptr) return;
  // The user count drops before the handles are closed, and CloseMccs gets force 1 so it closes
  // each handle instead of keeping it cached.
  InterlockedDecrement(&mccsCache_[0]);
  SdkPrint("[CIntelDriver::CloseGlobalCache] unlock Intel MCCS handle.\n");
  // The interface is fetched again from the global table before the closes, which need cui_.
  SetInterface();
  for (uint32_t k = 1; k <= kSlotCount; ++k) {
    const auto handle = static_cast<uint32_t>(mccsCache_[k]);
    if (handle == 0) continue;
    // Slot k belongs to display number k - 1, the inverse of SlotOf; without an interface the
    // handle is only dropped from its slot, not closed.
    if (cui_ != nullptr) CloseMccs(k - 1, handle, 1);
    mccsCache_[k] = 0;
  }
  ReleaseCui();
  if (mapping_ != nullptr) {
    // The cast only strips the volatile qualifier for UnmapViewOfFile.
    UnmapViewOfFile(const_cast<LONG*>(mccsCache_));
    CloseHandle(mapping_);
    mapping_ = nullptr;
  } else {
    // For the private block the users word is reset to zero, as there is nothing to unmap.
    privateCache_[0] = 0;
  }
  mccsCache_ = nullptr;
}

void CIntelDDCDriver::SetInterface() {
  if (interfaceTable_ == nullptr) return;
  void* cui = nullptr;
  const HRESULT hr = interfaceTable_->GetInterfaceFromGlobal(cookie_, igfx::kIidCuiExternal8, &cui);
  // ReleaseCui runs before the result is checked, whether or not the fetch succeeded.
  ReleaseCui();
  if (FAILED(hr) || cui == nullptr) {
    SdkPrint("[CIntelDriver::SetInterface] Failed to initialize Intel interface pointer\n");
    return;
  }
  cui_ = static_cast<ICUIExternal8*>(cui);
}

int CIntelDDCDriver::OpenMccs(uint32_t number, uint32_t* handle) {
  if (handle == nullptr) return 0;
  const int slot = SlotOf(number);
  // A cached handle is returned without asking the driver or checking the monitor ID.
  if (slot >= 0 && mccsCache_ != nullptr && mccsCache_[slot] != 0) {
    *handle = static_cast<uint32_t>(mccsCache_[slot]);
    SdkPrint("[IntelDDCDriver::OpenMccs] return cached mccs handle: %d\n",
             static_cast<int>(*handle));
    return 1;
  }
  uint32_t monitorId = 0;
  if (!MonitorIdOf(number, &monitorId)) {
    SdkPrint("[IntelDDCDriver::OpenMccs] Invalid Monitor ID(%s): %X\n", kOutOfRange,
             static_cast<unsigned>(number));
    return 0;
  }
  if (cui_ == nullptr) return 0;
  ULONG opened = 0, error = 0;
  HRESULT hr = S_OK;
  try {
    // CheckCui throws CuiComError on a failed call; the error code the driver filled in is what
    // gets logged.
    hr = CheckCui(cui_->OpenMccs(monitorId, &opened, &error), cui_);
  } catch (const CuiComError&) {
    SdkPrint("[IntelDDCDriver::OpenMccs] Fail to open MCCS, Error Code: %d.\n",
             static_cast<int>(error));
    return 0;
  }
  *handle = opened;
  // The handle is written out and cached whenever the call did not throw, even when hr is not S_OK
  // and 0 is returned; it is cached only while the cache counts users and the number has a slot.
  if (Users() > 0 && slot >= 0) mccsCache_[slot] = static_cast<LONG>(opened);
  return hr == S_OK ? 1 : 0;
}

// A display number without a slot has its handle closed at once: nothing could find it again.
int CIntelDDCDriver::CloseMccs(uint32_t number, uint32_t handle, int force) {
  // While the cache has users, a slotted handle is kept open for the next OpenMccs and 0 is
  // returned; force 1 overrides this.
  if (Users() > 0 && force == 0 && SlotOf(number) >= 0) return 0;
  if (cui_ == nullptr) {
    // The slot is cleared on every path past the keep check, failed or not, so a handle that may
    // be gone is not handed out again.
    ClearSlot(number);
    return 0;
  }
  HRESULT hr = S_OK;
  try {
    hr = CheckCui(cui_->CloseMccs(handle), cui_);
  } catch (const CuiComError&) {
    SdkPrint("[IntelDDCDriver::CloseMccs] Fail to close MCCS handle (%d).\n",
             static_cast<int>(handle));
    ClearSlot(number);
    return 0;
  }
  ClearSlot(number);
  return hr == S_OK ? 1 : 0;
}
