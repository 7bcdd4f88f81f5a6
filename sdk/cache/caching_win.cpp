/*
 * Owns the monitor cache's named shared-memory block and hands out pointers into it. The
 * constructor builds the security attributes, creates or opens the mapping under the name
 * FormatCacheMappingName gives, maps all of it and zeroes it. The destructor unmaps, closes and
 * frees in turn. The free functions reach the block only through g_cache, so they answer null or
 * false until that object exists with a view.
 */
#include <cstring>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/os_version.h"
#include "sdk/sdk_keys.h"
#include "sdk/sdk_log_if.h"

CCaching* g_cache = nullptr;

CCaching::CCaching() {
  reserved_ = 0;
  // This must come first: CreateMapping passes security_, so the descriptor has to be ready when
  // the mapping is made.
  BuildSecurityAttributes();
  CreateMapping();
  // The block is zeroed even when an existing mapping was opened, so data another process wrote is
  // cleared too.
  if (view_ != nullptr) std::memset(view_, 0, cache_layout::kBlockSize);
  initialised_ = 1;
}

CCaching::~CCaching() {
  if (view_ != nullptr && !UnmapViewOfFile(view_)) {
    SDK_LOG_IF(g_sdkLog, 5, "CCaching::release(), UnmapViewOfFile() failed, error code is 0x%x\n",
               static_cast<unsigned>(GetLastError()));
  }
  if (mapping_ != nullptr) CloseHandle(mapping_);
  LocalFree(descriptor_);
}

void CCaching::BuildSecurityAttributes() {
  descriptor_ = LocalAlloc(LPTR, SECURITY_DESCRIPTOR_MIN_LENGTH);
  if (descriptor_ != nullptr) {
    InitializeSecurityDescriptor(descriptor_, SECURITY_DESCRIPTOR_REVISION);
    // A present but null DACL puts no access check on the mapping. If LocalAlloc fails, the
    // descriptor stays null and the mapping gets default security.
    SetSecurityDescriptorDacl(descriptor_, TRUE, nullptr, FALSE);
  }
  security_.nLength = sizeof(security_);
  security_.lpSecurityDescriptor = descriptor_;
  security_.bInheritHandle = TRUE;
}

void CCaching::CreateMapping() {
  const bool global = FormatCacheMappingName(GetOSVersion(), g_clientTag, name_, sizeof(name_));
  mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, &security_, PAGE_READWRITE, 0,
                                static_cast<DWORD>(cache_layout::kBlockSize), name_);
  // Read before logging, which may set an error of its own.
  const DWORD mappingError = GetLastError();
  const unsigned handle = static_cast<unsigned>(reinterpret_cast<uintptr_t>(mapping_));
  if (global) {
    SDK_LOG_IF(g_ddcLog, 0, "if m_MapObjectName is:%s\n", name_);
    SDK_LOG_IF(g_ddcLog, 0, "if m_MapObject is:%x\n", handle);
    SDK_LOG_IF(g_ddcLog, 0, "if CreateFileMapping GetLastError() is:%d\n",
               static_cast<int>(mappingError));
  } else {
    SDK_LOG_IF(g_ddcLog, 0, "else m_MapObjectName is:%s\n", name_);
    SDK_LOG_IF(g_ddcLog, 0, "else m_MapObject is:%x\n", handle);
  }
  if (mapping_ != nullptr) {
    // A size of 0 maps the whole mapping from offset 0.
    view_ = static_cast<uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0));
  }
  SDK_LOG_IF(g_ddcLog, 0, "if MapViewOfFile GetLastError() is:%d\n",
             static_cast<int>(GetLastError()));
}

bool CCaching::ClearCache() {
  CCaching* cache = g_cache;
  if (cache == nullptr || cache->view_ == nullptr) return true;
  CScopedLock lock(cache);
  std::memset(cache->view_, 0, cache_layout::kSlotsSize);
  WriteCacheInt32(cache->view_, cache_layout::kDisplayCount, 0);
  return true;
}

uint8_t* CacheBlock() { return g_cache != nullptr ? g_cache->View() : nullptr; }

bool CacheValid() {
  const uint8_t* block = CacheBlock();
  return block != nullptr && ReadCacheInt32(block, cache_layout::kValidFlag) != 0;
}

uint8_t* CacheSlot(int index) {
  if (index < 0 || index > cache_layout::kLastSlot) return nullptr;
  uint8_t* block = CacheBlock();
  if (block == nullptr) return nullptr;
  // Index 2, for example, starts 2 * kSlotSize bytes into the block.
  return block + static_cast<size_t>(index) * cache_layout::kSlotSize;
}
