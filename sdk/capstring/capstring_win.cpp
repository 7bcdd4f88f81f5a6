/*
 * Gives each display access to the capability string kept in its cache slot. Every public method
 * holds the object's own lock. Slot finds a display's slot through its cache index, and ValidSlot
 * also requires the cache to be valid. The flag methods and IsCapStringParsed go through
 * ValidSlot, while the length query and setCapsToCache use Slot alone. GetCapStringLength answers
 * from the slot when the string has already been read, and otherwise asks the monitor through
 * getCaps.
 */
#include <string>

#include "sdk/cache/caching.h"
#include "sdk/capstring/cap_slot.h"
#include "sdk/capstring/capstring.h"
#include "sdk/display.h"
#include "sdk/driver.h"
#include "sdk/sdk_log.h"

CCapstring* g_capstring = nullptr;

namespace {

// Applies `change` to the display's slot when the cache is valid; whether it was.
template <class Change>
bool ChangeValidSlot(CDisplay* display, Change change) {
  uint8_t* slot = CCapstring::ValidSlot(display);
  if (slot == nullptr) return false;
  change(slot);
  return true;
}

}  // namespace

uint8_t* CCapstring::Slot(CDisplay* display) {
  // A null display yields no slot; otherwise the slot at the display's cache index is returned
  // whether or not the cache is valid.
  return display != nullptr ? CacheSlot(display->GetCacheIndex()) : nullptr;
}

// Null both for an invalid cache and for a display without a slot, so callers cannot tell the two
// apart.
uint8_t* CCapstring::ValidSlot(CDisplay* display) { return CacheValid() ? Slot(display) : nullptr; }

bool CCapstring::HighLevelOnly(CDisplay* display) {
  CDriver* driver = display->GetDriver();
  // A display without a driver counts as not high-level-only; the caller has already ruled out a
  // null display.
  return driver != nullptr && driver->IsHighLevelApiOnly() != 0;
}

int32_t CCapstring::GetCapStringLength(CDisplay* display) {
  CScopedLock lock(this);
  const uint8_t* slot = Slot(display);
  if (slot == nullptr) return 0;
  // Once the string has been read, the stored length is the answer and the monitor is not asked.
  if (cap_slot::IsRead(slot)) return cap_slot::StoredLength(slot);
  // After kParseAttemptLimit attempts the display reads as having no string, so a silent monitor
  // is not queried forever.
  if (cap_slot::ParseAttempts(slot) >= kParseAttemptLimit) return 0;
  // getCaps asks a monitor behind a high-level-only back-end no raw Get VCP either.
  if (!HighLevelOnly(display) && !IsDdcCiResponding(display)) return 0;
  // The buffer only receives getCaps' copy; the result is read back from the slot afterwards, and
  // is 0 when getCaps fails.
  char buffer[kTextBufferSize] = {};
  int size = kTextBufferSize;
  return getCaps(display, buffer, &size) ? cap_slot::StoredLength(slot) : 0;
}

int CCapstring::setCapsToCache(CDisplay* display, const char* text, int length) {
  CScopedLock lock(this);
  uint8_t* slot = Slot(display);
  // Null text or a negative length stores nothing and returns 0.
  if (slot == nullptr || text == nullptr || length < 0) return 0;
  const std::string cut = cap_slot::CutText(text, static_cast<size_t>(length));
  cap_slot::StoreText(slot, cut);
  DDC_LOG(5, "CCapstring::setCapsToCache(), get cap string from registry for monitor %d\n",
          display->GetCacheIndex());
  DDC_LOG(5, "%s", cut.c_str());
  return 1;
}

bool CCapstring::IsCapStringParsed(CDisplay* display) {
  CScopedLock lock(this);
  const uint8_t* slot = ValidSlot(display);
  return slot != nullptr && cap_slot::IsParsed(slot);
}

bool CCapstring::ClearParsedFlag(CDisplay* display) {
  CScopedLock lock(this);
  return ChangeValidSlot(display, [](uint8_t* slot) { cap_slot::SetParsed(slot, false); });
}

bool CCapstring::SetCapStringReadFlag(CDisplay* display) {
  CScopedLock lock(this);
  return ChangeValidSlot(display, [](uint8_t* slot) { cap_slot::SetRead(slot, true); });
}

bool CCapstring::SetReparseFlag(CDisplay* display) {
  CScopedLock lock(this);
  return ChangeValidSlot(display, [](uint8_t* slot) { cap_slot::SetRereadRequested(slot, 1); });
}
