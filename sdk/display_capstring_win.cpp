// The display object's capability-string group: thin wrappers over g_capstring.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sdk/cache/caching.h"
#include "sdk/capstring/cap_slot.h"
#include "sdk/capstring/capstring.h"
#include "sdk/display.h"
#include "sdk/sdk_log.h"

namespace {

// The byte size of one record's value array, compared with the caller's *size in GetDiscreteVCP.
constexpr int kVcpValueBytes = static_cast<int>(sizeof(capstring::VcpRecord::values));
// Compared with the caller's *count in GetVCPValueList.
constexpr int kVcpValueCount = static_cast<int>(capstring::kValueCount);

}  // namespace

void CDisplay::ParseWhenNeeded() {
  // Parses only when the object reports this display unparsed, so repeated queries do not parse
  // again.
  if (!g_capstring->IsCapStringParsed(this)) g_capstring->ParseCapString(this);
}

int CDisplay::GetCapString(char* buffer, int* length) {
  if (g_capstring == nullptr || buffer == nullptr || length == nullptr) return 0;
  ParseWhenNeeded();
  const uint8_t* slot = CacheSlot(GetCacheIndex());
  // Without a cache slot for this index there is no string to give.
  if (slot == nullptr) return 0;
  // When the cache is not valid or the slot is unread, one read into a scratch buffer fills the
  // slot. The read flag is then set and the parsed flag cleared, so the next parse sees the new
  // string.
  if (!CacheValid() || !cap_slot::IsRead(slot)) {
    std::vector<char> scratch(CCapstring::kTextBufferSize, '\0');
    int size = CCapstring::kTextBufferSize;
    // A failed read leaves the slot unread, so the next call asks the monitor again.
    if (!g_capstring->getCaps(this, scratch.data(), &size)) return 0;
    g_capstring->SetCapStringReadFlag(this);
    g_capstring->ClearParsedFlag(this);
  }
  // The slot's string, refused when its stored length is above the caller's size.
  return g_capstring->getCaps(this, buffer, length) ? 1 : 0;
}

int CDisplay::SetCapsToCache(const char* text, int length) {
  if (g_capstring == nullptr) return 0;
  return g_capstring->setCapsToCache(this, text, length);
}

int CDisplay::SaveCapStringToRegistry(const char* keyPath, int* pathBufferSize,
                                      const char* valueName, int) {
  if (g_capstring == nullptr || keyPath == nullptr || pathBufferSize == nullptr) return 0;
  // The key path plus its terminator must fit in *pathBufferSize. A negative size counts as 0, so
  // every path fails.
  if (std::strlen(keyPath) >= static_cast<size_t>(*pathBufferSize < 0 ? 0 : *pathBufferSize))
    return 0;
  std::vector<char> text(CCapstring::kTextBufferSize, '\0');
  int size = CCapstring::kTextBufferSize;
  // This may query the monitor first when the slot is still unread.
  if (!GetCapString(text.data(), &size)) return 0;
  const uint8_t* slot = CacheSlot(GetCacheIndex());
  const int32_t stored = slot != nullptr ? cap_slot::StoredLength(slot) : 0;
  // A stored length of 0 or 1, or an empty text, writes nothing and returns 0.
  if (stored <= 1 || text[0] == '\0') return 0;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return 0;
  // The value stored is the slot's text, not the local copy. Its size + 1 includes the NUL that
  // REG_SZ expects.
  const std::string value = cap_slot::Text(slot);
  const LONG status =
      RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
  // The key is closed whether or not the write succeeded.
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? 1 : 0;
}

int CDisplay::GetCapStringSize() {
  if (g_capstring == nullptr) return 0;
  ParseWhenNeeded();
  return g_capstring->GetCapStringLength(this);
}

int CDisplay::CapsIsCapSupported(int vcpCode) {
  if (g_capstring == nullptr) return 0;
  // For an unparsed string, a valid cache whose slot asks for a reread (flag 1) answers 0 without
  // parsing. Otherwise the reparse flag is set and the string parsed.
  if (!g_capstring->IsCapStringParsed(this)) {
    SDK_LOG(0, "[Performance Check] re-parse cap string.\n");
    const uint8_t* slot = CacheSlot(GetCacheIndex());
    if (CacheValid() && slot != nullptr && cap_slot::RereadRequested(slot) == 1) return 0;
    g_capstring->SetReparseFlag(this);
    g_capstring->ParseCapString(this);
    SDK_LOG(0, "[Performance Check] re-parse cap string done.\n");
  }
  // Code 0 is answered by CodeZeroSeen, not by a search of the record lists.
  if (vcpCode == 0) return g_capstring->CodeZeroSeen(GetCacheIndex()) ? 1 : 0;
  SdkPrint("%s", "[CapsIsCapSupported] getContinuosArraySize");
  const int32_t continuous = g_capstring->getContinuosArraySize(this);
  SdkPrint("[CapsIsCapSupported] getContinuosArraySize: %d", continuous);
  // A linear scan of the continuous records and then the discrete ones; the first match returns 1.
  for (int i = 0; i < continuous; ++i) {
    if (g_capstring->GetContinuousVcpRecord(this, i).code == vcpCode) return 1;
  }
  SdkPrint("%s", "[CapsIsCapSupported] getDiscreteArraySize");
  const int32_t discrete = g_capstring->getDiscreteArraySize(this);
  SdkPrint("[CapsIsCapSupported] getDiscreteArraySize: %d", discrete);
  for (int i = 0; i < discrete; ++i) {
    if (g_capstring->GetDiscreteVcpRecord(this, i).code == vcpCode) return 1;
  }
  return 0;
}

int CDisplay::ParseCapString() {
  if (g_capstring == nullptr) return 0;
  return g_capstring->ParseCapString(this) ? 1 : 0;
}

int CDisplay::GetVCPValueList(int* code, int* values, int* count) {
  if (g_capstring == nullptr || code == nullptr || values == nullptr || count == nullptr) return 0;
  ParseWhenNeeded();
  // *count must reach kVcpValueCount, because the whole value array is copied, not *count entries.
  if (*count < kVcpValueCount) return 0;
  const int32_t discrete = g_capstring->getDiscreteArraySize(this);
  for (int i = 0; i < discrete; ++i) {
    const capstring::VcpRecord record = g_capstring->GetDiscreteVcpRecord(this, i);
    // The first discrete record whose code equals *code supplies the values.
    if (record.code != *code) continue;
    std::memcpy(values, record.values, sizeof record.values);
    return 1;
  }
  return 0;
}

int CDisplay::GetDiscreteVCP(int index, int* code, int* values, int* size) {
  if (g_capstring == nullptr || code == nullptr) return 0;
  ParseWhenNeeded();
  // The index is bounded by kDiscreteRecords, not by the parsed count from getDiscreteArraySize.
  if (index < 0 || index >= static_cast<int>(capstring::kDiscreteRecords)) return 0;
  const capstring::VcpRecord record = g_capstring->GetDiscreteVcpRecord(this, index);
  *code = record.code;
  // *code is already written here, even when the values are then refused and 0 is returned.
  if (values == nullptr || size == nullptr || *size < kVcpValueBytes) return 0;
  std::memcpy(values, record.values, sizeof record.values);
  return 1;
}

int CDisplay::GetContinuousVCP(int index, int* code) {
  if (g_capstring == nullptr || code == nullptr) return 0;
  ParseWhenNeeded();
  // The index is bounded by kContinuousRecords, not by getContinuosArraySize.
  if (index < 0 || index >= static_cast<int>(capstring::kContinuousRecords)) return 0;
  *code = g_capstring->GetContinuousVcpRecord(this, index).code;
  return 1;
}

int CDisplay::GetDiscreteVCPCount() {
  if (g_capstring == nullptr) return 0;
  ParseWhenNeeded();
  return g_capstring->getDiscreteArraySize(this);
}

int CDisplay::GetContinuousVCPCount() {
  if (g_capstring == nullptr) return 0;
  ParseWhenNeeded();
  return g_capstring->getContinuosArraySize(this);
}

int CDisplay::LoadCapStringFromRegistry(HKEY key, const char* valueName, int) {
  if (key == nullptr) return 0;
  DWORD type = 0;
  DWORD size = 0;
  // The first query passes no buffer and only learns the value's size; a size of 0 returns 0.
  if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      size == 0)
    return 0;
  // The extra byte keeps room for a terminator when the stored value has none.
  std::vector<char> value(static_cast<size_t>(size) + 1, '\0');
  if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                       &size) != ERROR_SUCCESS ||
      size == 0 || value[0] == '\0')
    return 0;
  // The value may come without its NUL; the object cuts it at the first NUL and at 1023.
  const size_t length = size < value.size() ? size : value.size() - 1;
  // A separate CCapstring object writes this display's cache and is destroyed on return.
  std::unique_ptr<CCapstring> reader(new CCapstring());
  return reader->setCapsToCache(this, value.data(), static_cast<int>(length));
}
