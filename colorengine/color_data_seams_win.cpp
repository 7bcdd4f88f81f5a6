/*
 * Supplies the default function of each of the four seams. Each seam is a function-local static
 * built on first use and returned by reference, so its current function can be replaced.
 */
#include "colorengine/color_data_seams.h"
#include "colorengine/color_space_data_factory.h"

namespace {

std::string ExecutableFolderWithBackslash() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A zero result is a failure and MAX_PATH means a truncated path; both give an empty folder. For
  // example, "C:\App\x.exe" yields "C:\App\".
  if (length == 0 || length >= MAX_PATH) return std::string();
  const std::string full(path, length);
  const size_t slash = full.find_last_of('\\');
  return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

HANDLE CreateLoaderThread(LPTHREAD_START_ROUTINE routine, void* parameter) {
  return CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
}

HMODULE LoadLibraryByPath(const std::string& path) {
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

Seam<ColorDataFolderQuery>& ColorDataFolderSeam() {
  static Seam<ColorDataFolderQuery> seam(&ExecutableFolderWithBackslash);
  return seam;
}

Seam<LoaderThreadStart>& LoaderThreadStartSeam() {
  static Seam<LoaderThreadStart> seam(&CreateLoaderThread);
  return seam;
}

Seam<ColorDataSourceFactory>& ColorDataSourceFactorySeam() {
  static Seam<ColorDataSourceFactory> seam(&CreateColorSpaceData);
  return seam;
}

Seam<ColorLibraryLoad>& ColorLibraryLoadSeam() {
  static Seam<ColorLibraryLoad> seam(&LoadLibraryByPath);
  return seam;
}
