#include <windows.h>

#include "sdk/os_version.h"
#include "sdk/sdk_log.h"
#include "sdk/system_queries.h"

int32_t g_osVersion = 0;

namespace {

// The extended record first, then the plain one for systems that only know that.
bool ReadVersion(OSVERSIONINFOEXA* record) {
  const SystemQueries& queries = SystemQueriesSeam().Current();
  ZeroMemory(record, sizeof(*record));
  record->dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  if (queries.getVersionExA(reinterpret_cast<OSVERSIONINFOA*>(record))) return true;
  ZeroMemory(record, sizeof(*record));
  record->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  return queries.getVersionExA(reinterpret_cast<OSVERSIONINFOA*>(record)) != FALSE;
}

}  // namespace

bool IsWow64() {
  IsWow64ProcessFunction isWow64Process = SystemQueriesSeam().Current().findIsWow64Process();
  if (isWow64Process == nullptr) {
    SdkPrint("\n fnIsWow64Process is NULL pointer.");
    return false;
  }
  BOOL wow64 = FALSE;
  if (!isWow64Process(GetCurrentProcess(), &wow64)) {
    // Read before logging, which may set an error of its own.
    const DWORD error = GetLastError();
    SdkPrint("\n fnIsWow64Process fail");
    SdkPrint("\n dwErrorCode = %d", static_cast<int>(error));
    return false;
  }
  return wow64 != FALSE;
}

int32_t GetOSVersion() {
  if (g_osVersion != 0) return g_osVersion;
  OSVERSIONINFOEXA record;
  if (!ReadVersion(&record)) return 0;
  OsVersionFacts facts;
  facts.platformId = record.dwPlatformId;
  facts.major = record.dwMajorVersion;
  facts.minor = record.dwMinorVersion;
  // The plain record has no service-pack number; it stays 0 then.
  if (record.dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA))
    facts.servicePackMajor = record.wServicePackMajor;
  // Only the major-6 codes depend on WOW64; the probe is not made for the others.
  if (facts.platformId != 1 && facts.major == 6) facts.wow64 = IsWow64();
  const OsClassification result = ClassifyOsVersion(facts);
  if (result.code == 0) return 0;
  if (result.logLine != nullptr) SdkPrint("%s", result.logLine);
  g_osVersion = result.code;
  return g_osVersion;
}
