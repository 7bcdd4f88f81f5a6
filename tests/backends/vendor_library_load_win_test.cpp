// Where the AMD and NVIDIA back-ends load their vendor's library from: the system folder and
// nowhere else. A copy beside the program, in the current folder or in a folder on PATH is
// never taken; an absolute path (the tests' other builds) stands as it is.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backends/amd/adl_loader.h"
#include "backends/nvidia/nvapi_library.h"
#include "platform/adl/adl_interface.h"
#include "platform/nvapi/nvapi_interface.h"
#include "sdk/sdk_log.h"
#include "sdk/system_library.h"
#include "tests/lab/child_process_win.h"
#include "tests/lab/lab_test_paths.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The lines of a program's output, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string SystemFolder() {
  char folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder, n < MAX_PATH ? n : 0);
}

std::string EnvironmentValue(const char* name) {
  char value[32767] = {};
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof(value));
  return std::string(value, n < sizeof(value) ? n : 0);
}

// The process's current folder is `folder` while the object lives (unchanged for an empty one).
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder) {
    char before[MAX_PATH] = {};
    const DWORD n = GetCurrentDirectoryA(MAX_PATH, before);
    before_.assign(before, n < MAX_PATH ? n : 0);
    if (!folder.empty()) {
      EXPECT_TRUE(SetCurrentDirectoryA(folder.c_str())) << folder;
    }
  }
  ~ScopedCurrentFolder() { SetCurrentDirectoryA(before_.c_str()); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::string before_;
};

std::string g_logged;
void Record(const char* text) { g_logged += text; }

// The system's text for a library that is not there.
std::string ModuleNotFoundText() {
  char text[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 ERROR_MOD_NOT_FOUND, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof(text),
                 nullptr);
  return text;
}

TEST(SystemLibraryPath, ABareNameLiesInTheSystemFolderAndOnlyAnAbsolutePathStandsAsItIs) {
  const std::string system = SystemFolder();
  ASSERT_FALSE(system.empty());
  const std::string tooLong(MAX_PATH, 'x');
  const struct {
    const char* name;
    std::string path;  // empty: refused
  } cases[] = {
      {"atiadlxx.dll", system + "\\atiadlxx.dll"},
      {"nvapi64.dll", system + "\\nvapi64.dll"},
      {"C:\\builds\\atiadlxx.dll", "C:\\builds\\atiadlxx.dll"},
      {"z:/builds/nvapi64.dll", "z:/builds/nvapi64.dll"},
      {"\\\\server\\share\\atiadlxx.dll", "\\\\server\\share\\atiadlxx.dll"},
      {"", ""},
      {".", ""},
      {"..", ""},
      {"sub\\atiadlxx.dll", ""},
      {"..\\atiadlxx.dll", ""},
      {".\\atiadlxx.dll", ""},
      {"C:atiadlxx.dll", ""},
      {"\\atiadlxx.dll", ""},
      {tooLong.c_str(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_EQ(SystemLibraryPath(c.name), c.path);
    if (c.path.empty()) {
      EXPECT_NE(GetLastError(), 0u) << "a refusal sets the reason";
      EXPECT_EQ(LoadSystemLibrary(c.name), nullptr);
    }
  }
  EXPECT_EQ(SystemLibraryPath(nullptr), "");
  EXPECT_EQ(LoadSystemLibrary(nullptr), nullptr);
}

// Where the system folder has no library of the name asked for, a copy in the current folder
// or in a folder on PATH is never loaded: the load fails, with the back-end's failure line.
TEST(VendorLibraryLoad, WithoutASystemCopyACopyInTheCurrentFolderOrOnPathIsNotLoaded) {
  const char* const kAdlCopy = "jx-adl-elsewhere.dll";
  const char* const kNvapiCopy = "jx-nvapi-elsewhere.dll";
  const std::string adlLine = "Unable to load atiadlxx.dll! Reason: " + ModuleNotFoundText();
  const std::string nvapiLine = std::string("[CNvapiLibrary::Open] ") + kNvapiCopy +
                                " could not be loaded (error " +
                                std::to_string(ERROR_MOD_NOT_FOUND) + ")\n";
  struct Case {
    const char* what;
    bool adl;
    bool onPath;
    const char* build;  // the stand-in copied under the name asked for
    const char* name;
    std::string line;  // the failure line of the SDK log
  };
  const std::vector<Case> cases = {
      {"ADL in the current folder", true, false, "sim/adl/atiadlxx.dll", kAdlCopy, adlLine},
      {"ADL on PATH", true, true, "sim/adl/atiadlxx.dll", kAdlCopy, adlLine},
      {"NVAPI in the current folder", false, false, "sim/nvapi/nvapi64.dll", kNvapiCopy, nvapiLine},
      {"NVAPI on PATH", false, true, "sim/nvapi/nvapi64.dll", kNvapiCopy, nvapiLine},
  };
  TempDir logDir;
  ScopedEnvironmentVariable printd("PRINTD", logDir.File("sdk.log").c_str());
  ScopedReplacement<SdkLogSink> sink(SdkLogSinkSeam(), "PRINTD", &Record);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(FileExists(SystemLibraryPath(c.name))) << "the system folder has the name";
    TempDir folder;
    ASSERT_TRUE(CopyFileA(BuildPath(c.build).c_str(), folder.File(c.name).c_str(), FALSE))
        << BuildPath(c.build);
    const std::string before = EnvironmentValue("PATH");
    const std::string path = c.onPath ? folder.path() + ";" + before : before;
    ScopedEnvironmentVariable searched("PATH", path.c_str());
    ScopedCurrentFolder current(c.onPath ? std::string() : folder.path());
    AdlLibraryNames names;
    names.native = c.name;
    names.wow64 = c.name;
    ScopedReplacement<AdlLibraryNames> adlNames(AdlLibraryNamesSeam(), names);
    ScopedReplacement<const char*> nvapiName(NvapiDllNameSeam(), c.name);
    g_logged.clear();
    if (c.adl) {
      AdlTable table;
      EXPECT_FALSE(LoadADL(&table));
      EXPECT_EQ(table.module, nullptr);
      if (table.module != nullptr) FreeLibrary(table.module);
    } else {
      CNvapiLibrary library;
      EXPECT_FALSE(library.Open());
    }
    EXPECT_EQ(GetModuleHandleA(c.name), nullptr) << "the copy was loaded";
    EXPECT_NE(g_logged.find(c.line), std::string::npos) << g_logged;
  }
}

// The lab session installs both stand-ins into the system folder; a test is skipped where they
// are not there, and fails there when the session must have them.
class VendorLibraryLoadLabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {adl::kDllName, nvapi::kDllName}) {
      if (FileExists(SystemLibraryPath(name))) continue;
      ASSERT_EQ(std::getenv("JX_REQUIRE_LAB"), nullptr)
          << name << " is not in the system folder: the lab session's fixture installs it";
      GTEST_SKIP() << "no " << name << " stand-in in the system folder here";
    }
  }
};

// A program copied into a folder of its own, with a copy of each library beside it (the first
// place of the default search order): both libraries still come from the system folder.
TEST_F(VendorLibraryLoadLabTest, ACopyBesideTheProgramIsNotLoadedTheSystemsIs) {
  TempDir folder;
  const std::string probe = folder.File("library_load_probe.exe");
  ASSERT_TRUE(
      CopyFileA(BuildPath("tests/backends/library_load_probe.exe").c_str(), probe.c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(BuildPath("sim/adl/atiadlxx.dll").c_str(),
                        folder.File(adl::kDllName).c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(BuildPath("sim/nvapi/nvapi64.dll").c_str(),
                        folder.File(nvapi::kDllName).c_str(), FALSE));
  const ChildResult run = RunChild(probe, "", 60000);
  ASSERT_TRUE(run.started && run.finished) << run.output;
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_EQ(Lines(Lower(run.output)),
            (std::vector<std::string>{Lower("adl: " + SystemLibraryPath(adl::kDllName)),
                                      Lower("nvapi: " + SystemLibraryPath(nvapi::kDllName))}))
      << "the copies lie in " << folder.path();
}

}  // namespace
