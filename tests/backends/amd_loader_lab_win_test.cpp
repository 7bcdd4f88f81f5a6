// The ADL loader against the stand-in's two builds: which entries the table holds, the
// library chosen under WOW64, and a library that cannot be loaded.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "backends/amd/adl_loader.h"
#include "sdk/sdk_log.h"
#include "sdk/system_queries.h"
#include "sim/lab/lab_file.h"
#include "tests/backends/amd_test_lab_win.h"
#include "tests/lab/lab_test_paths.h"

namespace {

// The names the build without some entries exports: fifteen entries, and FullExports adds the five
// that build lacks. The sets are compared whole with ResolvedNames, so an entry filled that the
// build does not export fails the case as surely as one left empty.
const std::set<std::string> kPartialExports = {"ADL_Main_Control_Create",
                                               "ADL_Main_Control_Destroy",
                                               "ADL_Adapter_NumberOfAdapters_Get",
                                               "ADL_Adapter_AdapterInfo_Get",
                                               "ADL_Display_DisplayInfo_Get",
                                               "ADL_Display_EdidData_Get",
                                               "ADL_Display_DDCBlockAccess_Get",
                                               "ADL_Adapter_Primary_Get",
                                               "ADL_Display_Gamut_Caps",
                                               "ADL_Display_Gamut_Get",
                                               "ADL_Display_Gamut_Set",
                                               "ADL_Display_Regamma_Get",
                                               "ADL_Display_Regamma_Set",
                                               "ADL_Display_DisplayMapConfig_Get",
                                               "ADL_Display_DisplayMapConfig_Set"};

std::set<std::string> FullExports() {
  std::set<std::string> names = kPartialExports;
  names.insert({"ADL_Display_WriteAndReadI2CLargePayload", "ADL_Display_RegammaR1_Get",
                "ADL_Display_RegammaR1_Set", "ADL_Display_ColorTemperatureSource_Get",
                "ADL_Display_ColorTemperatureSource_Set"});
  return names;
}

// What the library this session installed exports: the lab names the stand-in's build.
std::set<std::string> InstalledExports() {
  // JX_LAB names the session's lab file; when it is unset or cannot be read the test fails here,
  // and the empty set returned makes the comparison fail as well, listing every resolved name.
  const char* session = std::getenv("JX_LAB");
  LabFile lab;
  std::string error;
  if (session == nullptr || !LoadLabFile(ProcessPath(session), &lab, &error)) {
    ADD_FAILURE() << "no session lab: " << error;
    return {};
  }
  // A lab that lists the driver "amd_partial" means the session installed the partial build, so
  // the installed library exports only the partial set; any other lab means the full one.
  const bool older =
      std::find(lab.drivers.begin(), lab.drivers.end(), "amd_partial") != lab.drivers.end();
  return older ? kPartialExports : FullExports();
}

// Walks every slot of the table and, for each non-null entry, takes the name at the same index of
// adl::kEntryNames, so a slot left empty or filled without its export shows as a set difference.
std::set<std::string> ResolvedNames(const AdlTable& table) {
  std::set<std::string> names;
  for (size_t i = 0; i < adl::kEntryCount; ++i) {
    if (table.entries[i] != nullptr) names.insert(adl::kEntryNames[i]);
  }
  return names;
}

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH] = {};
  // GetModuleFileNameA returns MAX_PATH when it truncates and 0 when it fails; both give an empty
  // path here, which can never equal the build path.
  const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  return std::string(path, n < MAX_PATH ? n : 0);
}

// ASCII-only case folding, so that the path the loader reports and the build path compare equal
// when only their letter case differs, as Windows paths may.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Frees the module the loader took, if any, and resets the whole table, so the next case starts
// with no module and no entries.
void Release(AdlTable* table) {
  if (table->module != nullptr) FreeLibrary(table->module);
  *table = AdlTable{};
}

// Replacements for IsWow64Process that always succeed and report a 32-bit process on 64-bit
// Windows (ReportWow64) or a native one (ReportNative); FindNone stands for a system where the
// function cannot be found.
BOOL WINAPI ReportWow64(HANDLE, PBOOL wow64) {
  *wow64 = TRUE;
  return TRUE;
}
BOOL WINAPI ReportNative(HANDLE, PBOOL wow64) {
  *wow64 = FALSE;
  return TRUE;
}
IsWow64ProcessFunction FindWow64() { return &ReportWow64; }
IsWow64ProcessFunction FindNative() { return &ReportNative; }
IsWow64ProcessFunction FindNone() { return nullptr; }

using AmdLoaderLabTest = AmdLabTest;

TEST_F(AmdLoaderLabTest, EachBuildOfTheLibraryFillsExactlyTheEntriesItExports) {
  struct Case {
    const char* what;
    std::string path;  // empty: the installed library by its name
    std::set<std::string> exported;
  };
  const Case cases[] = {
      {"the installed library", "", InstalledExports()},
      {"the full build", BuildPath("sim/adl/atiadlxx.dll"), FullExports()},
      {"the build without some entries", BuildPath("sim/adl/partial/atiadlxx.dll"),
       kPartialExports},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdlLibraryNames names;
    // An empty path keeps the default names, so the installed library is loaded by its name;
    // c.path outlives the replacement, which ends with the iteration.
    if (!c.path.empty()) names.native = c.path.c_str();
    ScopedReplacement<AdlLibraryNames> replaced(AdlLibraryNamesSeam(), names);
    AdlTable table;
    // The ASSERT stops the whole test at the first build that does not load, since the entry
    // comparison would mean nothing without a table.
    ASSERT_TRUE(LoadADL(&table));
    EXPECT_EQ(ResolvedNames(table), c.exported);
    Release(&table);
  }
}

TEST_F(AmdLoaderLabTest, A32BitProcessOn64BitWindowsLoadsTheWow64Name) {
  const std::string library = BuildPath("sim/adl/atiadlxx.dll");
  const std::string missing = "Z:\\no-such-folder\\atiadlxx.dll";
  struct Case {
    const char* what;
    IsWow64ProcessFunction (*find)();
    bool wow64Named;  // the WOW64 name is the loadable one
    bool loaded;
  };
  // Each case puts the loadable build under one name and a path in a folder that does not exist
  // under the other, so loading succeeds only when the process kind selects the loadable name;
  // with no IsWow64Process the native name is the one used.
  const Case cases[] = {
      {"WOW64 loads the WOW64 name", &FindWow64, true, true},
      {"WOW64 never loads the native name", &FindWow64, false, false},
      {"a native process loads the native name", &FindNative, false, true},
      {"a native process never loads the WOW64 name", &FindNative, true, false},
      {"without IsWow64Process the process counts as native", &FindNone, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the real system queries, so only the lookup of IsWow64Process differs from an
    // ordinary run.
    SystemQueries queries = SystemQueriesSeam().Real();
    queries.findIsWow64Process = c.find;
    ScopedReplacement<SystemQueries> system(SystemQueriesSeam(), queries);
    AdlLibraryNames names;
    names.native = c.wow64Named ? missing.c_str() : library.c_str();
    names.wow64 = c.wow64Named ? library.c_str() : missing.c_str();
    ScopedReplacement<AdlLibraryNames> replaced(AdlLibraryNamesSeam(), names);
    AdlTable table;
    EXPECT_EQ(LoadADL(&table), c.loaded);
    if (c.loaded) {
      // The module's file path shows which of the two names was actually loaded; both sides are
      // case-folded.
      EXPECT_EQ(Lower(ModulePath(table.module)), Lower(library));
    }
    Release(&table);
  }
}

TEST_F(AmdLoaderLabTest, AMissingLibraryIsLoggedWithTheSystemsTextForTheError) {
  AdlLibraryNames names;
  names.native = "jx-no-such-library.dll";
  names.wow64 = names.native;
  ScopedReplacement<AdlLibraryNames> replaced(AdlLibraryNamesSeam(), names);
  AdlTable table;
  EXPECT_FALSE(LoadADL(&table));
  EXPECT_EQ(table.module, nullptr);
  // The expected reason is the system's own text for ERROR_MOD_NOT_FOUND in the default language,
  // so the log line is checked against FormatMessageA's output rather than a fixed English string.
  char text[512] = {};
  ASSERT_NE(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           ERROR_MOD_NOT_FOUND, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text,
                           sizeof(text), nullptr),
            0u);
  EXPECT_NE(Logged().find(std::string("Unable to load atiadlxx.dll! Reason: ") + text),
            std::string::npos)
      << Logged();
  // A null table is refused outright.
  EXPECT_FALSE(LoadADL(nullptr));
}

}  // namespace
