// The ini source in folders of its own: the choice of file by PnP id, by index or by the pool,
// the binding of a file taken without a match, the loader's lists, records and maps under the
// three key lists, and the native gamut with its defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "colorengine/color_space_data_ini.h"
#include "colorengine/rules/ini_name_pool.h"
#include "colorengine/rules/standard_gamuts.h"
#include "tests/colorengine/color_source_fixture_win.h"

namespace {

// A small file: two gamuts, two ramps (a few keys each) and two profiles, with the list
// sections' comment lines and a line with two "=".
std::string SmallFile(const std::string& pnpId) {
  // In the list sections "#2=Hidden" and "2#=Skipped" are dropped and "x=y=Wide" yields Wide.
  // Matrix_Native has no Gz, Matrix_Wide has two keys, and GammaRamp_Adobe has only Red[0].
  // ColorProfileTypes lists Other, which has a profile section but no ramp entry.
  return "[Display]\r\nPNPID=" + pnpId +
         "\r\n"
         "[NativeGamut]\r\nRx=0.65\r\nRy=0.32\r\nGx=0.28\r\nGy=0.61\r\nBx=0.14\r\nBy=0.07\r\n"
         "Wx=0.3127\r\nWy=0.3290\r\n"
         "[Gamuts]\r\n1=Native\r\n#2=Hidden\r\nx=y=Wide\r\n"
         "[GammaRamps]\r\n1=sRGB\r\n2#=Skipped\r\n2=Adobe\r\n"
         "[ColorProfileTypes]\r\n1=sRGB\r\n2=Adobe\r\n3=Other\r\n"
         "[Matrix_Native]\r\nRx=1\r\nGx=2\r\nBx=3\r\nWp_Offx=0.1\r\nRy=4\r\nGy=5\r\nBy=6\r\n"
         "Wp_Offy=0.2\r\nRz=7\r\nBz=9\r\nWp_Offz=0.3\r\nWx=10\r\nWy=11\r\nWz=12.7\r\nSrc=2.9\r\n"
         "Out=3\r\n"
         "[Matrix_Wide]\r\nRx=21\r\nGz=abc\r\n"
         "[GammaRamp_sRGB]\r\nRed[0]=100\r\nRed[1]=70000\r\nGreen[6]=600\r\nBlue[255]=65535\r\n"
         "[GammaRamp_Adobe]\r\nRed[0]=7\r\n"
         "[ColorProfileData_sRGB]\r\ncbSize=30\r\nwhtX=3127\r\nType=2\r\n"
         "[ColorProfileData_Other]\r\ncbSize=99\r\n";
}

class IniSourceTest : public ColorSourceTest {
 protected:
  // Each test starts with all six names free.
  IniSourceTest() { FillIniNamePool(); }

  // The cache index is set before construction because the constructor chooses the file.
  std::unique_ptr<CColorSpaceDataIni> MakeSource(int cacheIndex = kDisplayIndex) {
    display_.SetCacheIndex(cacheIndex);
    return std::make_unique<CColorSpaceDataIni>(display_);
  }
};

// gm_1.ini names another panel, so gm_2.ini is found in a subfolder by its PnP id and removed from
// the pool. A file that already matches is not rewritten.
TEST_F(IniSourceTest, AFileWithTheDisplaysPnpIdIsTakenAndLeftAsItIs) {
  WriteText("gm_1.ini", "[Display]\r\nPNPID=OTH0001\r\n");
  WriteText("sub\\gm_2.ini", SmallFile("TST0001"));
  const std::string before = ReadText("sub\\gm_2.ini");
  const auto source = MakeSource();
  EXPECT_EQ(source->DataName(), "gm_2.ini");
  EXPECT_TRUE(source->IsSourceValid());
  EXPECT_FALSE(source->ChosenByIndex());
  EXPECT_EQ(g_iniNamePool,
            (std::vector<std::string>{"gm_1.ini", "gm_3.ini", "gm_4.ini", "gm_5.ini", "gm_6.ini"}));
  GamutXy gamut{};
  ASSERT_TRUE(source->GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.65f);
  EXPECT_FLOAT_EQ(gamut.wy, 0.329f);
  EXPECT_EQ(ReadText("sub\\gm_2.ini"), before);
}

// With gm_1.ini missing, the PnP walk stops at once and index 2 takes gm_2.ini. The file exists,
// so the load returns 1, but the source is not valid because its PNPID did not match.
TEST_F(IniSourceTest, TheSearchStopsAtAMissingPoolFileAndTheIndexTakesTheFileThatBindsOnce) {
  WriteText("gm_2.ini", SmallFile(""));
  display_.pnpId = "TST0001";
  const auto source = MakeSource(2);
  EXPECT_EQ(source->DataName(), "gm_2.ini");
  EXPECT_TRUE(source->ChosenByIndex());
  EXPECT_FALSE(source->IsSourceValid());
  EXPECT_EQ(source->DataLoadThread(), 1);
  std::string name;
  source->GetSourceName(name);
  EXPECT_EQ(name, "") << "the PNPID as the loader found it";
  GamutXy gamut{};
  // The first native-gamut read writes the display's PnP id into the file, and the second finds it
  // bound and writes nothing.
  ASSERT_TRUE(source->GetNativeGamut(&gamut));
  const std::string bound = ReadText("gm_2.ini");
  EXPECT_NE(bound.find("PNPID=TST0001"), std::string::npos) << bound;
  ASSERT_TRUE(source->GetNativeGamut(&gamut));
  EXPECT_EQ(ReadText("gm_2.ini"), bound) << "written once";

  // A later run finds the file by its PnP id.
  g_iniNamePool.clear();
  FillIniNamePool();
  WriteText("gm_1.ini", "[Display]\r\nPNPID=OTH0001\r\n");
  const auto later = MakeSource(2);
  EXPECT_TRUE(later->IsSourceValid());
  EXPECT_FALSE(later->ChosenByIndex());
}

// The file is used by index, but because it already names another panel it stays unchanged and the
// log notes this once.
TEST_F(IniSourceTest, AFileOfAnotherPanelTakenByIndexKeepsItsPnpId) {
  WriteText("gm_2.ini", SmallFile("OTH0002"));
  const auto source = MakeSource(2);
  ASSERT_TRUE(source->ChosenByIndex());
  const std::string before = ReadText("gm_2.ini");
  GamutXy gamut{};
  ASSERT_TRUE(source->GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.gx, 0.28f) << "the file still serves the display";
  EXPECT_EQ(ReadText("gm_2.ini"), before);
  EXPECT_EQ(LogLines("stays bound to OTH0002").size(), 1u);
}

// In each round gm_1.ini itself does not exist, so index 1 takes it by name alone. Every getter
// then fails, the gamut output is left untouched and no file is created.
TEST_F(IniSourceTest, AFileFoundOnlyUnderALongerNameIsNoFileAndGivesNoData) {
  display_.pnpId = "";  // an empty PNPID of a file that is not there must not match it either
  const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "CSEvent1");
  for (const char* longer : {"old_gm_1.ini.txt", "gm_1.ini.bak", "GM_1.INI.orig"}) {
    SCOPED_TRACE(longer);
    WriteText(longer, SmallFile(""));
    g_iniNamePool.clear();
    FillIniNamePool();
    const auto source = MakeSource(1);
    ASSERT_EQ(source->DataName(), "gm_1.ini");
    EXPECT_TRUE(source->ChosenByIndex()) << "no PnP match on a file that does not exist";
    EXPECT_FALSE(source->IsSourceValid());
    const size_t before = LogLines("gm_1.ini not found, no colour-space data").size();
    // The load returns 0 but still signals the event named with the index.
    EXPECT_EQ(source->DataLoadThread(), 0);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_FALSE(source->IsDataAvailable());
    ColorSpaceMap map;
    EXPECT_FALSE(source->GetColorSpaceMap(map));
    std::vector<std::string> names;
    EXPECT_FALSE(source->GetGamutNames(names));
    // The failed map and names queries together add only one log line.
    EXPECT_EQ(LogLines("gm_1.ini not found, no colour-space data").size(), before + 1);
    GamutXy gamut{9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(source->GetNativeGamut(&gamut));
    EXPECT_EQ(gamut.rx, 9) << "left alone";
    EXPECT_FALSE(FileExists(folder_.File("gm_1.ini"))) << "nothing bound, nothing created";
    DeleteFileA(folder_.File(longer).c_str());
  }
  CloseHandle(event);
  // Beside the file itself a longer name changes nothing.
  WriteText("gm_1.ini.bak", SmallFile(""));
  WriteText("gm_1.ini", SmallFile(""));
  g_iniNamePool.clear();
  FillIniNamePool();
  const auto source = MakeSource(1);
  EXPECT_TRUE(source->IsSourceValid()) << "its empty PNPID is the display's";
  EXPECT_EQ(source->DataLoadThread(), 1);
  EXPECT_TRUE(source->IsDataAvailable());
  GamutXy gamut{};
  ASSERT_TRUE(source->GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.65f);
}

// Only gm_2.ini.bak exists. The engine initializes, but reports no colour data, no gamuts and the
// built-in sRGB native gamut, and creates no gm_2.ini.
TEST_F(IniSourceTest, ABackupMetFirstLeavesTheEngineWithoutColourData) {
  // A backup is no pool file: the display must not report data it does not have.
  WriteText("gm_2.ini.bak", SmallFile("TST0001"));
  display_.SetCacheIndex(2);
  TestColorEngine engine(&display_);
  ASSERT_EQ(engine.Initialize(0), 1);
  EXPECT_FALSE(engine.IsColorDataAvailable());
  EXPECT_EQ(engine.GetGamutCount(), 0);
  const GamutXy builtIn = BuiltInSrgbGamut();
  EXPECT_EQ(std::memcmp(&engine.NativeGamut(), &builtIn, sizeof(GamutXy)), 0);
  EXPECT_FALSE(FileExists(folder_.File("gm_2.ini")));
}

// Index 0 names no pool file, so the pool's first free name, gm_1.ini, is taken even though
// gm_3.ini exists. Because gm_1.ini is missing, the load returns 0 but signals CSEvent0.
TEST_F(IniSourceTest, IndexZeroTakesTheFirstFreeNameAndAMissingFileGivesNoData) {
  WriteText("gm_3.ini", SmallFile(""));
  const auto source = MakeSource(0);
  EXPECT_EQ(source->DataName(), "gm_1.ini");
  EXPECT_TRUE(source->ChosenByIndex());
  const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "CSEvent0");
  EXPECT_EQ(source->DataLoadThread(), 0);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(event);
  EXPECT_FALSE(source->IsDataAvailable());
  ColorSpaceMap map;
  EXPECT_FALSE(source->GetColorSpaceMap(map));
  GamutXy gamut{9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_FALSE(source->GetNativeGamut(&gamut));
  EXPECT_EQ(gamut.rx, 9) << "left alone";
  EXPECT_FALSE(FileExists(folder_.File("gm_1.ini")));
}

// Both sources share display_ and index 1. The first takes gm_1.ini by PnP id. For the second that
// name is gone and gm_2.ini's empty PNPID does not match, so it gets the pool's first remaining
// name.
TEST_F(IniSourceTest, TwoDisplaysWithOnePnpIdShareNothing) {
  WriteText("gm_1.ini", SmallFile("TST0001"));
  WriteText("gm_2.ini", SmallFile(""));
  const auto first = MakeSource(1);
  const auto second = MakeSource(1);
  EXPECT_EQ(first->DataName(), "gm_1.ini");
  EXPECT_TRUE(first->IsSourceValid());
  EXPECT_EQ(second->DataName(), "gm_2.ini") << "the index names a taken file: the pool's first";
  EXPECT_TRUE(second->ChosenByIndex());
}

// Gamut entry i is paired with ramp entry i, and the record is keyed by the ramp's name:
// Matrix_Native with sRGB and Matrix_Wide with Adobe. Each record's profile comes from
// ColorProfileData_ plus that name.
TEST_F(IniSourceTest, TheLoaderPairsGamutsAndRampsByPositionUnderTheNvidiaList) {
  system_.SetDriverNames({"nvidia_ddcci"});
  WriteText("gm_1.ini", SmallFile("TST0001"));
  const auto source = MakeSource();
  ASSERT_EQ(source->DataLoadThread(), 1);
  EXPECT_TRUE(Signalled());
  EXPECT_TRUE(source->IsDataAvailable());
  std::vector<std::string> names;
  ASSERT_TRUE(source->GetGamutNames(names));
  EXPECT_EQ(names, (std::vector<std::string>{"Matrix_Native", "Matrix_Wide"}));
  ASSERT_TRUE(source->GetRampNames(names));
  EXPECT_EQ(names, (std::vector<std::string>{"GammaRamp_sRGB", "GammaRamp_Adobe"}));
  ASSERT_TRUE(source->GetProfileNames(names));
  EXPECT_EQ(names.size(), 3u);
  std::string sourceName;
  source->GetSourceName(sourceName);
  EXPECT_EQ(sourceName, "TST0001");

  ColorSpaceMap spaces, profiles;
  ASSERT_TRUE(source->GetColorSpaceMap(spaces));
  ASSERT_TRUE(source->GetColorProfileMap(profiles));
  ASSERT_EQ(spaces.size(), 2u);
  ASSERT_EQ(spaces.count("sRGB"), 1u);
  ASSERT_EQ(spaces.count("Adobe"), 1u);
  const ColorSpaceRecord& srgb = spaces["sRGB"];
  const float matrix[9] = {1, 2, 3, 4, 5, 6, 7, 7, 9};  // Gz absent: Rz again
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(srgb.gamutValues[i], matrix[i]) << i;
  EXPECT_FLOAT_EQ(srgb.extraValues[0], 0.1f);
  EXPECT_FLOAT_EQ(srgb.extraValues[2], 0.3f);
  EXPECT_EQ(srgb.Src, 2);
  EXPECT_EQ(srgb.Out, 3);
  // Absent ramp entries repeat the one before, so Adobe's single Red[0]=7 carries through to
  // Blue[255].
  EXPECT_EQ(srgb.ramp.channel[0][0], 100);
  EXPECT_EQ(srgb.ramp.channel[0][1], 4464) << "70000 less 65536";
  EXPECT_EQ(srgb.ramp.channel[0][2], 4464) << "absent: the entry before";
  EXPECT_EQ(srgb.ramp.channel[1][6], 600);
  EXPECT_EQ(srgb.ramp.channel[1][7], 600);
  EXPECT_EQ(srgb.ramp.channel[2][255], 65535);
  EXPECT_EQ(srgb.profile.cbSize, 30);
  EXPECT_EQ(srgb.profile.whtX, 3127);
  EXPECT_EQ(srgb.profile.Type, 2);
  const ColorSpaceRecord& adobe = spaces["Adobe"];
  EXPECT_FLOAT_EQ(adobe.gamutValues[0], 21) << "the second gamut";
  EXPECT_EQ(adobe.gamutValues[7], 0) << "Gz text abc";
  EXPECT_EQ(adobe.ramp.channel[2][255], 7);
  EXPECT_EQ(adobe.profile.cbSize, 0) << "listed, without a section: all zero";
  // The profile map holds only profile types that also have a ramp entry, so Other is left out
  // even though its section exists.
  ASSERT_EQ(profiles.size(), 2u) << "Other has no ramp entry";
  EXPECT_EQ(profiles.count("ColorProfileData_sRGB"), 1u);
  EXPECT_EQ(profiles.count("ColorProfileData_Adobe"), 1u);
  EXPECT_EQ(profiles["ColorProfileData_sRGB"].profile.Type, 2);
  EXPECT_EQ(LogLines("DataLoadThread Ini NV2 Setup").size(), 1u);
  EXPECT_EQ(LogLines("LoadColorSpacesFromIniThread Load GamutTypes Data").size(), 1u);
  EXPECT_EQ(LogLines("LoadColorSpacesFromIniThread Load GammaRamps Data").size(), 1u);
}

TEST_F(IniSourceTest, TheFirstBackEndNameChoosesTheKeyList) {
  WriteText("gm_1.ini",
            "[Display]\r\nPNPID=TST0001\r\n[Gamuts]\r\n1=g\r\n[GammaRamps]\r\n1=r\r\n"
            "[Matrix_g]\r\nRx=1\r\nGx=2\r\nBx=3\r\nWp_Offx=4\r\nRy=5\r\nGy=6\r\nBy=7\r\n"
            "Wp_Offy=8\r\nRz=9\r\nGz=10\r\nBz=11\r\nWp_Offz=12\r\nWx=13\r\nWy=14\r\nWz=15\r\n"
            "Src=16\r\nOut=17.5\r\n");
  const struct {
    std::vector<std::string> names;
    float values[12];
    float extra[3];
    int src, out;
    const char* logLine;
  } cases[] = {
      {{"nvidia"},
       {1, 2, 3, 5, 6, 7, 9, 10, 11, 0, 0, 0},
       {4, 8, 12},
       16,
       17,
       "DataLoadThread Ini NV2 Setup"},
      {{"amd_noddcci", "nvidia"},
       {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15},
       {0, 0, 0},
       16,
       17,
       "LoadColorSpacesFromIniThread ATI Setup"},
      {{"intel"}, {1, 2, 3, 5, 6, 7, 9, 10, 11, 0, 0, 0}, {0, 0, 0}, 0, 0, nullptr},
      {{}, {0}, {0, 0, 0}, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.empty() ? std::string("no back-end") : c.names[0]);
    system_.SetDriverNames(c.names);
    g_iniNamePool.clear();
    FillIniNamePool();
    const size_t linesBefore = log_.Log().LineCount();
    const auto source = MakeSource();
    ASSERT_EQ(source->DataLoadThread(), 1);
    ColorSpaceMap spaces;
    ASSERT_TRUE(source->GetColorSpaceMap(spaces));
    // The only record is keyed by the ramp name r.
    const ColorSpaceRecord& r = spaces["r"];
    for (int i = 0; i < 12; ++i) EXPECT_EQ(r.gamutValues[i], c.values[i]) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.extraValues[i], c.extra[i]) << i;
    EXPECT_EQ(r.Src, c.src);
    EXPECT_EQ(r.Out, c.out);
    // Only lines logged by this source count. Exactly one Setup line is expected for Nvidia and
    // AMD, and none for Intel or no back-end.
    size_t setupLines = 0;
    for (size_t i = linesBefore; i < log_.Log().LineCount(); ++i) {
      if (log_.Log().Line(i).find(" Setup") != std::string::npos) {
        ++setupLines;
        if (c.logLine != nullptr) {
          EXPECT_NE(log_.Log().Line(i).find(c.logLine), std::string::npos);
        }
      }
    }
    EXPECT_EQ(setupLines, c.logLine != nullptr ? 1u : 0u);
  }
}

// A second ramp with no second gamut yields no record and one log line.
TEST_F(IniSourceTest, SurplusRampEntriesAreSkippedNotPairedWithAnEmptyRecord) {
  WriteText("gm_1.ini",
            "[Display]\r\nPNPID=TST0001\r\n[Gamuts]\r\n1=g\r\n[GammaRamps]\r\n1=r\r\n2=extra\r\n"
            "[Matrix_g]\r\nRx=1\r\n[GammaRamp_r]\r\nRed[0]=5\r\n");
  const auto source = MakeSource();
  ASSERT_EQ(source->DataLoadThread(), 1);
  ColorSpaceMap spaces;
  ASSERT_TRUE(source->GetColorSpaceMap(spaces));
  EXPECT_EQ(spaces.size(), 1u);
  EXPECT_EQ(spaces.count("extra"), 0u);
  EXPECT_EQ(LogLines("GammaRamp_extra has no gamut entry to pair with").size(), 1u);
}

// Absent keys take fixed defaults, and "Wy= 0.34x" still reads 0.34 despite the leading space and
// trailing text.
TEST_F(IniSourceTest, AbsentNativeGamutKeysTakeTheirDefaults) {
  WriteText("gm_1.ini", "[Display]\r\nPNPID=TST0001\r\n[NativeGamut]\r\nRx=0.7\r\nWy= 0.34x\r\n");
  const auto source = MakeSource();
  GamutXy gamut{};
  ASSERT_TRUE(source->GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.7f);
  EXPECT_FLOAT_EQ(gamut.ry, 0.3196f);
  EXPECT_FLOAT_EQ(gamut.gx, 0.2274f);
  EXPECT_FLOAT_EQ(gamut.gy, 0.6690f);
  EXPECT_FLOAT_EQ(gamut.bx, 0.1426f);
  EXPECT_FLOAT_EQ(gamut.by, 0.0706f);
  EXPECT_FLOAT_EQ(gamut.wx, 0.3202f);
  EXPECT_FLOAT_EQ(gamut.wy, 0.34f);
  // The same source rereads the rewritten file, so Gy with no number gives 0 rather than its
  // default.
  WriteText("gm_1.ini", "[Display]\r\nPNPID=TST0001\r\n[NativeGamut]\r\nGy=abc\r\n");
  ASSERT_TRUE(source->GetNativeGamut(&gamut));
  EXPECT_EQ(gamut.gy, 0) << "a text without a number";
}

}  // namespace
