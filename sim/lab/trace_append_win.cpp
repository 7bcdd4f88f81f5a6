// Windows: FILE_APPEND_DATA puts every write at the end of the file. Wine does not make that
// append atomic between writers, so each line is written under an exclusive lock on the file,
// which serialises threads and processes alike (locking needs read or write access, and read
// access leaves the append-only writing as it is).
#include <windows.h>

#include "sim/lab/trace.h"

namespace {

constexpr DWORD kWholeFile = MAXDWORD;

bool WriteLocked(HANDLE file, const std::string& line) {
  OVERLAPPED region = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, kWholeFile, kWholeFile, &region)) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  UnlockFileEx(file, 0, kWholeFile, kWholeFile, &region);
  return ok && written == line.size();
}

}  // namespace

bool AppendTraceLine(const std::string& path, const std::string& line) {
  HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA | GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = WriteLocked(file, line);
  CloseHandle(file);
  return ok;
}
