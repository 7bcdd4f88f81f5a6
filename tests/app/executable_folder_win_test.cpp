// The folder of a module however long its path is, and libraries loaded from a folder by full
// path only.
#include "app/executable_folder_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kProbe[] = L"jx_folder_probe.dll";

// A copy of the decryption stand-in, a library without side effects at load, as `path`.
void CopyProbe(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  ASSERT_TRUE(fs::copy_file(fs::path(ExecutableFolder()) / L"decrypt.dll", path,
                            fs::copy_options::overwrite_existing, error))
      << path.string() << ": " << error.message();
}

TEST(ExecutableFolder, AModuleInAFolderLongerThanMaxPathIsLoadedAndKnowsItsFolder) {
  TempDir dir;
  std::wstring folder = fs::path(dir.path()).wstring();
  while (folder.size() <= 2 * MAX_PATH) folder += L"\\a folder of the install, forty units";
  CopyProbe(fs::path(folder) / kProbe);
  const HMODULE module = LoadLibraryFromFolder(folder, kProbe);
  ASSERT_NE(module, nullptr) << "error " << GetLastError();
  EXPECT_EQ(ModuleFolder(module), folder);
  EXPECT_NE(GetProcAddress(module, "HVODecryptInterface_Instance"), nullptr);
  FreeLibrary(module);
}

// An unknown folder (empty) or one that is no full path loads nothing, not even a library that
// lies where such a path would lead: the root of the current drive or the current directory.
TEST(ExecutableFolder, WithoutAFullFolderNothingIsLoaded) {
  TempDir dir;
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryW(fs::path(dir.path()).wstring().c_str()));
  wchar_t atRoot[MAX_PATH] = {};
  GetFullPathNameW((std::wstring(L"\\") + kProbe).c_str(), MAX_PATH, atRoot, nullptr);
  CopyProbe(atRoot);
  CopyProbe(fs::path(dir.path()) / L"install" / kProbe);
  for (const wchar_t* folder : {L"", L"install", L"\\install"}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryFromFolder(folder, kProbe), nullptr) << fs::path(folder).string();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND))
        << fs::path(folder).string();
    EXPECT_EQ(GetModuleHandleW(kProbe), nullptr) << fs::path(folder).string();
  }
  SetCurrentDirectoryW(before);
  std::error_code ignored;
  fs::remove(atRoot, ignored);
}

}  // namespace
