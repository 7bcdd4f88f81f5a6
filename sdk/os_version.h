// Windows version codes. The codes are bit patterns chosen so that callers can test ranges:
// everything from WIN_VER_2000 up to (not including) WIN_VER_VISTA is Windows 2000, XP or
// Server 2003. The classifier is pure; GetOSVersion (os_version_win.cpp) feeds it the live
// system once per process.
#pragma once

#include <cstdint>

enum : int32_t {
  WIN_VER_95 = 1,
  WIN_VER_98 = 2,
  WIN_VER_ME = 3,
  WIN_VER_OTHER = 0x100,
  WIN_VER_2000 = 0x200,
  WIN_VER_XP = 0x300,
  WIN_VER_XP_SP1 = 0x400,
  WIN_VER_XP_SP2 = 0x800,
  WIN_VER_XP_SP3 = 0xA00,
  WIN_VER_XP_64 = 0x1000,
  WIN_VER_XP_64_SP1 = 0x2000,
  WIN_VER_XP_64_SP2 = 0x3000,
  WIN_VER_VISTA = 0x4000,
  WIN_VER_VISTA_64 = 0x6000,
  WIN_VER_7 = 0x8000,
  WIN_VER_7_64 = 0xC000,
  WIN_VER_8 = 0xE000,
  WIN_VER_8_64 = 0xF000,
};

// What the version query reports, plus whether the process runs under WOW64.
struct OsVersionFacts {
  uint32_t platformId = 0;  // 1 for the 9x family
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t servicePackMajor = 0;
  bool wow64 = false;
};

struct OsClassification {
  int32_t code = 0;               // 0: not a system the SDK knows (nothing to cache)
  const char* logLine = nullptr;  // the line to print once, or null
};

OsClassification ClassifyOsVersion(const OsVersionFacts& facts);

// True for Windows 2000, XP and Server 2003, whose kernel objects shared across sessions
// need the "Global\" namespace.
inline bool IsWin2000ToServer2003(int32_t code) { return code >= WIN_VER_2000 && code <= 0x3FFF; }

// The process-wide version code: 0 until GetOSVersion has classified the system.
extern int32_t g_osVersion;

// The code of the running system, read once and cached; 0 (not cached) when the version
// record cannot be read or names no system the table knows.
int32_t GetOSVersion();

// True when this is a 32-bit process on 64-bit Windows.
bool IsWow64();
