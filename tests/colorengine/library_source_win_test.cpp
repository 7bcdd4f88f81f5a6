// The library source over the "ColorspaceData.dll" stand-in, copied into folders of the tests'
// own: one load for the process, the display count InitMultiDisplayMap receives, the native
// gamut read key by key, the build without one entry, and copies outside the executable's
// folder that must not be loaded.
#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "colorengine/color_data_seams.h"
#include "colorengine/color_space_data_dll.h"
#include "colorengine/color_space_data_factory.h"
#include "colorengine/color_space_library.h"
#include "colorengine/rules/ini_name_pool.h"
#include "sim/lab/trace.h"
#include "tests/colorengine/color_source_fixture_win.h"
#include "tests/lab/lab_test_paths.h"
#include "tests/support/scoped_environment_win.h"

namespace {

// The process-wide library state as at process start for one test; the library a test loaded
// is released again, so that the next one loads its own copy.
class ScopedLibraryState {
 public:
  // The destructor body runs before the replacement members restore their saved values, so the
  // library a test loaded is freed and deleted while g_singleDllObject still points at it.
  ~ScopedLibraryState() {
    if (g_singleDllObject != nullptr) {
      const HMODULE library = g_singleDllObject->Library();
      if (library != nullptr) FreeLibrary(library);
      delete g_singleDllObject;
      g_singleDllObject = nullptr;
    }
  }

 private:
  // Nulling the object and all six entry pointers makes the next CColorSpaceDataDll load and
  // resolve a fresh copy.
  ScopedReplacement<CSingleDllObject*> object_{g_singleDllObject, nullptr};
  ScopedReplacement<colorspace::InitMultiDisplayMap_t> init_{g_pfnInitMultiDisplayMap, nullptr};
  ScopedReplacement<colorspace::SetupDisplayColorspaceTableNameIndex_t> setup_{
      g_pfnSetupDisplayColorspaceTableNameIndex, nullptr};
  ScopedReplacement<colorspace::GetDisplayNativeGamutValue_t> native_{
      g_pfnGetDisplayNativeGamutValue, nullptr};
  ScopedReplacement<colorspace::ReadDisplayKeys_t> keys_{g_pfnReadDisplayKeys, nullptr};
  ScopedReplacement<colorspace::ReadDisplayString_t> string_{g_pfnReadDisplayString, nullptr};
  ScopedReplacement<colorspace::ReadDisplayGammaRampTable_t> ramp_{g_pfnReadDisplayGammaRampTable,
                                                                   nullptr};
};

// Display 3 gets Rx, Wy and a non-numeric Gy, and display 4 gets only Bx; any other display, such
// as 7, keeps every default.
const char kLab[] =
    "{\"name\": \"colour library\", \"colorspace_library\": {\"build\": \"full\", \"displays\": ["
    "{\"display\": 3, \"native_gamut\": {\"Rx\": \"0.70\", \"Wy\": \"0.35\", \"Gy\": \"abc\"}},"
    "{\"display\": 4, \"native_gamut\": {\"Bx\": \"0.16\"}}]}}";

class LibrarySourceTest : public ColorSourceTest {
 protected:
  LibrarySourceTest() {
    std::ofstream(labFile_, std::ios::binary) << kLab;
    FillIniNamePool();
  }
  // AddDisplays fills the published map, which would otherwise outlive the test.
  ~LibrarySourceTest() override { g_displayMap.clear(); }

  // The stand-in (or its build without ReadDisplayKeys) as `name` in the executable's folder.
  void Install(bool withoutEntry = false, const std::string& name = "ColorspaceData.dll") {
    const std::string built =
        ProcessPath(withoutEntry ? JX_COLORSPACE_LIBRARY_WITHOUT_ENTRY : JX_COLORSPACE_LIBRARY);
    const std::string target = folder_.File(name);
    // Creating the parent folder lets names with a sub-folder such as "lib\\ColorspaceData.dll" be
    // installed; a folder that already exists is left as it is.
    CreateDirectoryA(target.substr(0, target.find_last_of('\\')).c_str(), nullptr);
    // FALSE for the fail-if-exists argument, so an earlier copy is overwritten.
    ASSERT_TRUE(CopyFileA(built.c_str(), target.c_str(), FALSE)) << built << " -> " << target;
  }
  // Displays of the display system (and of the published map), the first `ready` of them with
  // their colour mathematics ready.
  void AddDisplays(int count, int ready) {
    for (int i = 0; i < count; ++i) {
      auto display = std::make_shared<CTestDisplay>(i + 1);
      display->SetColorMathReady(i < ready ? 1 : 0);
      // Display ids start at 1 and are registered both in the test system and in g_displayMap.
      system_.InsertDisplay(i + 1, display);
      g_displayMap[i + 1] = display;
    }
  }
  std::vector<std::string> Trace(const std::string& call) const {
    std::vector<std::string> lines;
    for (const std::string& line : ReadTraceLines(trace_)) {
      // The prefix may carry more fields than the call name, so a whole expected line can be
      // matched and counted.
      if (line.rfind("colorspace " + call, 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  ScopedLibraryState library_;
  std::string labFile_ = folder_.File("lab.json");
  std::string trace_ = folder_.File("colorspace.trace");
  ScopedEnvironmentVariable labVariable_{"JX_LAB_FILE", labFile_.c_str()};
  ScopedEnvironmentVariable traceVariable_{"JX_TRACE", trace_.c_str()};
  int loads_ = 0;
  // Counts every load while still loading through the real loader.
  ScopedReplacement<ColorLibraryLoad> load_{ColorLibraryLoadSeam(),
                                            [this](const std::string& path) {
                                              ++loads_;
                                              return ColorLibraryLoadSeam().Real()(path);
                                            }};
};

TEST_F(LibrarySourceTest, TwoDisplaysLoadTheLibraryOnceAndShareItsGuard) {
  Install();
  AddDisplays(2, 0);
  auto first = std::make_unique<CColorSpaceDataDll>(display_);
  CTestDisplay other(2);
  // The cache index selects the display the library is asked about, as the display=4 trace line
  // checks.
  other.SetCacheIndex(4);
  CColorSpaceDataDll second(other);
  EXPECT_EQ(loads_, 1);
  ASSERT_NE(g_singleDllObject, nullptr);
  EXPECT_NE(g_singleDllObject->Library(), nullptr);
  EXPECT_TRUE(first->IsSourceValid());
  EXPECT_TRUE(second.IsSourceValid());
  const std::vector<std::string> init = Trace("InitMultiDisplayMap");
  ASSERT_EQ(init.size(), 1u);
  // With two displays and neither ready the count is 2; the next test shows one ready display of
  // two giving 3.
  EXPECT_EQ(init[0], "colorspace InitMultiDisplayMap count=2") << "neither display ready";
  EXPECT_EQ(LogLines("accessColorspaceLibrary(), all method calls resolved.").size(), 1u);

  // Destroying the first source must not unload the library that the second still reads from.
  first.reset();
  GamutXy gamut{};
  ASSERT_TRUE(second.GetNativeGamut(&gamut)) << "the guard outlives the first source";
  EXPECT_FLOAT_EQ(gamut.bx, 0.16f) << "display 4's own value";
  EXPECT_FLOAT_EQ(gamut.rx, 0.6645f);
  EXPECT_EQ(Trace("ReadDisplayString section=NativeGamut key=Bx display=4 value=0.16").size(), 1u);
}

TEST_F(LibrarySourceTest, AReadyDisplayCountsTwiceAndWithoutDisplaysNothingIsCalled) {
  Install();
  AddDisplays(2, 1);
  CColorSpaceDataDll source(display_);
  ASSERT_EQ(Trace("InitMultiDisplayMap").size(), 1u);
  EXPECT_EQ(Trace("InitMultiDisplayMap")[0], "colorspace InitMultiDisplayMap count=3");

  // Without displays the library is loaded and looked up, and not told any count.
  ScopedLibraryState fresh;
  system_.ClearDisplayMap();
  g_displayMap.clear();
  CColorSpaceDataDll alone(display_);
  EXPECT_TRUE(alone.IsSourceValid());
  EXPECT_EQ(Trace("InitMultiDisplayMap").size(), 1u) << "no second call";
}

TEST_F(LibrarySourceTest, UntouchedValuesGiveTheDefaultsAndTextsAreConverted) {
  Install();
  display_.SetCacheIndex(7);
  CColorSpaceDataDll untouched(display_);
  GamutXy gamut{};
  ASSERT_TRUE(untouched.GetNativeGamut(&gamut));
  const float defaults[8] = {0.6645f, 0.3196f, 0.2274f, 0.6690f,
                             0.1426f, 0.0706f, 0.3202f, 0.3313f};
  const float got[8] = {gamut.rx, gamut.ry, gamut.gx, gamut.gy,
                        gamut.bx, gamut.by, gamut.wx, gamut.wy};
  // Exact equality, since untouched values are the defaults themselves and not converted text.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], defaults[i]) << i;
  // One ReadDisplayString per key of the eight, each traced as "unchanged" when the library has no
  // entry.
  EXPECT_EQ(Trace("ReadDisplayString").size(), 8u);
  EXPECT_EQ(Trace("ReadDisplayString section=NativeGamut key=Wy display=7 unchanged").size(), 1u);

  display_.SetCacheIndex(3);
  CColorSpaceDataDll served(display_);
  ASSERT_TRUE(served.GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.70f);
  EXPECT_FLOAT_EQ(gamut.wy, 0.35f);
  // A text without a number gives 0 rather than the default.
  EXPECT_EQ(gamut.gy, 0) << "a text without a number";
  // Ry is absent for display 3, so it keeps its default.
  EXPECT_FLOAT_EQ(gamut.ry, 0.3196f);
}

TEST_F(LibrarySourceTest, TheBuildWithoutAnEntryIsValidUninitialisedAndStillRead) {
  Install(true);
  AddDisplays(1, 0);
  CColorSpaceDataDll source(display_);
  EXPECT_TRUE(source.IsSourceValid());
  EXPECT_EQ(g_pfnReadDisplayKeys, nullptr);
  EXPECT_NE(g_pfnReadDisplayString, nullptr);
  // InitMultiDisplayMap is not called although one display exists.
  EXPECT_TRUE(Trace("InitMultiDisplayMap").empty());
  EXPECT_TRUE(LogLines("all method calls resolved").empty());
  EXPECT_EQ(LogLines("ColorspaceData.dll lacks the entry ReadDisplayKeys").size(), 1u);
  EXPECT_EQ(LogLines("lacks the entry").size(), 1u) << "the five others are there";
  GamutXy gamut{};
  ASSERT_TRUE(source.GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.70f);
  // The native gamut is still read key by key through ReadDisplayString.
  EXPECT_EQ(Trace("ReadDisplayString").size(), 8u);
  // A second source does not load again: the handle is set.
  CColorSpaceDataDll second(display_);
  EXPECT_EQ(loads_, 1);
}

TEST_F(LibrarySourceTest, TheLoaderLoadsNothingKeepsDataAvailableAndLogsItsLine) {
  Install();
  CColorSpaceDataDll source(display_);
  ASSERT_TRUE(source.IsSourceValid());
  // DataLoadThread returns 0, signals, and leaves data available, although the maps and profile
  // names below come back false.
  EXPECT_EQ(source.DataLoadThread(), 0);
  EXPECT_TRUE(Signalled());
  EXPECT_TRUE(source.IsDataAvailable());
  ColorSpaceMap map;
  EXPECT_FALSE(source.GetColorSpaceMap(map));
  EXPECT_FALSE(source.GetColorProfileMap(map));
  std::vector<std::string> names;
  EXPECT_FALSE(source.GetProfileNames(names));
  EXPECT_EQ(LogLines("accessColorspaceLibrary(), method calls NOT resolved.").size(), 1u);
}

TEST_F(LibrarySourceTest, ALibraryThatCannotBeLoadedIsLoggedWithItsPathAndError) {
  const std::string path = folder_.File("ColorspaceData.dll");
  DWORD error = 0;
  // The error is taken right after the real load and set again, so the code under test still sees
  // the same last error when it logs.
  ScopedReplacement<ColorLibraryLoad> load(ColorLibraryLoadSeam(), [&error](const std::string& p) {
    const HMODULE library = ColorLibraryLoadSeam().Real()(p);
    error = GetLastError();
    SetLastError(error);
    return library;
  });
  // No library at all, then a file of that name that is no library.
  for (bool planted : {false, true}) {
    SCOPED_TRACE(planted ? "not a library" : "absent");
    // The file written here stays for the rest of the loop; it begins with "MZ" but is not a
    // loadable library.
    if (planted) std::ofstream(path, std::ios::binary) << "MZ but nothing more";
    // Inside the loop, so each pass starts with no library and tries the load again.
    ScopedLibraryState fresh;
    CColorSpaceDataDll source(display_);
    EXPECT_FALSE(source.IsSourceValid());
    ASSERT_NE(error, 0u);
    const std::string line = "accessColorspaceLibrary(), " + path + " could not be loaded, error " +
                             std::to_string(error);
    EXPECT_EQ(LogLines(line).size(), 1u) << line;
  }
  EXPECT_EQ(LogLines("could not be loaded").size(), 2u);
}

TEST_F(LibrarySourceTest, CopiesOutsideTheExecutablesFolderAreNeverLoaded) {
  // The factory finds the library in a sub-folder; the copy in the current folder is the one
  // the DLL search path would take.
  Install(false, "lib\\ColorspaceData.dll");
  TempDir current;
  const std::string planted = current.File("ColorspaceData.dll");
  ASSERT_TRUE(CopyFileA(ProcessPath(JX_COLORSPACE_LIBRARY).c_str(), planted.c_str(), FALSE));
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof(previous), previous);
  // The current directory is switched only around the factory call and restored before any
  // assertion, so a failing ASSERT cannot leave it changed.
  ASSERT_TRUE(SetCurrentDirectoryA(current.path().c_str()));
  std::unique_ptr<CColorDataObject> source = CreateColorSpaceData(display_);
  SetCurrentDirectoryA(previous);
  // The factory picks the library source, so the copy in the sub-folder is found, yet neither copy
  // becomes a loaded module.
  ASSERT_NE(dynamic_cast<CColorSpaceDataDll*>(source.get()), nullptr);
  EXPECT_FALSE(source->IsSourceValid());
  EXPECT_EQ(GetModuleHandleA("ColorspaceData.dll"), nullptr);
  EXPECT_EQ(g_pfnReadDisplayString, nullptr);
  GamutXy gamut{};
  ASSERT_TRUE(source->GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.6645f);
  EXPECT_TRUE(ReadTraceLines(trace_).empty());
  EXPECT_EQ(LogLines("accessColorspaceLibrary(), Starting...").size(), 1u);
  EXPECT_TRUE(LogLines("LIB loaded successfully").empty());
}

}  // namespace
