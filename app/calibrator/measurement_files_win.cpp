/*
 * Finds the common application-data folder, prepares the output folder beneath it, and opens,
 * empties or removes the output files. The folder query and the euc.dat stream open go through
 * seams that tests can replace. ProbeOutputFile opens a file without truncating it and hands the
 * handle to an OutputFileHandle, which can later empty it in place and closes it when it goes.
 */
#include "app/calibrator/measurement_files_win.h"

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>

#include "app/calibrator/measurement_files.h"
#include "framework/text_convert.h"
#include "sdk/ini/ini_file_finder.h"

namespace {

std::wstring ShellCommonAppDataFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
    return L"";
  // Forces a terminator into the last slot so the returned string cannot run past the buffer.
  path[MAX_PATH - 1] = L'\0';
  return path;
}

}  // namespace

Seam<CommonAppDataQuery>& CommonAppDataSeam() {
  static Seam<CommonAppDataQuery> seam(&ShellCommonAppDataFolder);
  return seam;
}

std::wstring CommonAppDataFolder() { return CommonAppDataSeam().Current()(); }

void PrepareMeasurementFolder(const std::wstring& commonAppData) {
  const std::wstring folder = MeasurementFolder(commonAppData);
  HVOSDK::CFileFinder finder;
  // A native.bin found anywhere below the folder means no folders are created.
  if (finder.FindFileRecursive("native.bin", NarrowLowBytes(folder), nullptr)) return;
  // Parent first: CreateDirectoryW makes only the last component of a path, so the child would
  // fail without it.
  CreateDirectoryW(MeasurementParentFolder(commonAppData).c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
}

bool OutputFileHandle::Empty(unsigned long* error) {
  *error = 0;
  const LARGE_INTEGER start = {};
  // Moving to offset 0 and setting the end there truncates through the open handle, so the file is
  // not reopened and its attributes stay.
  if (handle_ != INVALID_HANDLE_VALUE && SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) &&
      SetEndOfFile(handle_))
    return true;
  *error = handle_ == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : GetLastError();
  return false;
}

void OutputFileHandle::Close() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
}

OutputFileProbe ProbeOutputFile(const std::wstring& path, OutputFileHandle* kept,
                                unsigned long* error) {
  *error = 0;
  // Closing first means a refused open leaves `kept` closed rather than still holding an earlier
  // file.
  kept->Close();
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = GetLastError();
    return OutputFileProbe::kRefused;
  }
  // With OPEN_ALWAYS a successful open sets ERROR_ALREADY_EXISTS when the file was already there,
  // so the last error tells existing from created.
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  kept->handle_ = file;
  return existed ? OutputFileProbe::kExisting : OutputFileProbe::kCreated;
}

Seam<EucStreamOpen>& EucStreamOpenSeam() {
  static Seam<EucStreamOpen> seam(
      [](std::ofstream& stream, const std::wstring& path, std::ios::openmode mode) {
        stream.open(std::filesystem::path(path), mode);
      });
  return seam;
}

bool RemoveOutputFile(const std::wstring& path, unsigned long* error) {
  *error = 0;
  if (DeleteFileW(path.c_str())) return true;
  const DWORD code = GetLastError();
  // A missing file or missing folder counts as removed, since no file is there afterwards.
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
  *error = code;
  return false;
}

bool WriteNativeData(const std::wstring& path, const NativeDataRecord& record) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return false;
  const NativeRecordBytes bytes = EncodeNativeDataRecord(record);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  const bool written = out.good();
  out.close();
  // close() flushes the buffered bytes, so a failure while flushing is checked as well.
  return written && !out.fail();
}
