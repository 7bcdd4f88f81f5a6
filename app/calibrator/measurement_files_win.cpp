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
  if (finder.FindFileRecursive("native.bin", NarrowLowBytes(folder), nullptr)) return;
  CreateDirectoryW(MeasurementParentFolder(commonAppData).c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
}

bool WriteNativeData(const std::wstring& path, const NativeDataRecord& record) {
  std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return false;
  const NativeRecordBytes bytes = EncodeNativeDataRecord(record);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  const bool written = out.good();
  out.close();
  return written && !out.fail();
}
