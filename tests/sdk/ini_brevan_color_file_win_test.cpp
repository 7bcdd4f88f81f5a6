/*
 * Checks CBrevanColorIniFile::CreateDefault against a temporary folder. It should create two
 * nested folders under the given root, write the default color file there, and wait once for 1000
 * ms, which is recorded through the sleep seam. An existing file in a subfolder, or a root that
 * cannot hold the folders, means nothing is written and no wait happens. Every test here expects
 * CreateDefault to return false.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sdk/ini/ini_brevan_color_file.h"
#include "sdk/sdk_sleep.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

namespace {

using HVOSDK::CBrevanColorIniFile;

// Global because the seam takes a plain function; the fixture constructor clears it.
std::vector<uint32_t> g_waits;
void RecordWait(uint32_t milliseconds) { g_waits.push_back(milliseconds); }

// The expected file, written out line by line as a person would read it.
std::string ExpectedContent() {
  // The section name matches the single id[1] entry under [PNPID].
  std::string text = "[PNPID]\r\nid[1]=\"LGD02DA\"\r\n\r\n[LGD02DA]\r\n";
  const char* const rows[][13] = {
      {"Full", "0.6860", "0.3000", "0.2060", "0.7150", "0.1450", "0.0450", "0.3130", "0.3290",
       "0.018", "0.45", "0.099", "2.20"},
      {"sRGB", "0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600", "0.3130", "0.3290",
       "0.018", "0.45", "0.099", "2.20"},
      {"Adobe", "0.6400", "0.3300", "0.2100", "0.7100", "0.1500", "0.0600", "0.3127", "0.3290",
       "0.018", "0.45", "0.099", "2.20"},
      {"Rec.709", "0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600", "0.3127", "0.3290",
       "0.018", "0.45", "0.099", "2.20"},
      {"DCI-P3", "0.6800", "0.3200", "0.2650", "0.6900", "0.1500", "0.0600", "0.3140", "0.3510",
       "0.018", "0.45", "0.099", "1.80"},
      {"Rec.601", "0.6400", "0.3300", "0.3000", "0.6000", "0.1500", "0.0600", "0.3127", "0.3290",
       "0.018", "0.45", "0.099", "2.20"},
  };
  const char* const keys[12] = {"Rx_", "Ry_", "Gx_",       "Gy_",       "Bx_",       "By_",
                                "Wx_", "Wy_", "Coeff_A0_", "Coeff_A1_", "Coeff_A2_", "Coeff_A3_"};
  // Each of the six rows yields twelve lines, joining a key prefix to the row's name, such as
  // Rx_Full=0.6860, for 72 value lines in all.
  for (const auto& row : rows)
    for (int i = 0; i < 12; ++i) text += std::string(keys[i]) + row[0] + "=" + row[i + 1] + "\r\n";
  return text;
}

class BrevanColorIniFileTest : public ::testing::Test {
 protected:
  BrevanColorIniFileTest() { g_waits.clear(); }
  std::string StudioFolder() const { return dir_.path() + "\\Halvern Optics\\Zephra Studio"; }
  std::string DefaultFile() const { return StudioFolder() + "\\brevan_color.ini"; }

  ScopedReplacement<SdkSleepFunction> sleep_{SdkSleepSeam(), &RecordWait};
  TempDir dir_;
  CBrevanColorIniFile ini_{dir_.File("color_setup.ini"), dir_.path()};
};

TEST_F(BrevanColorIniFileTest, CreatesTheFoldersAndTheDefaultFile) {
  EXPECT_FALSE(ini_.CreateDefault());
  EXPECT_EQ(ExpectedContent(), ReadWholeFile(DefaultFile()));
  EXPECT_EQ(std::vector<uint32_t>{1000}, g_waits);
  // 76 equals the four lines before the values plus the 72 value lines.
  EXPECT_EQ(76u, CBrevanColorIniFile::DefaultContent().size());
}

TEST_F(BrevanColorIniFileTest, AnExistingFileIsLeftAlone) {
  ASSERT_TRUE(CreateDirectoryA((dir_.path() + "\\Halvern Optics").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(StudioFolder().c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((StudioFolder() + "\\old").c_str(), nullptr));
  // A file of that name in a subfolder counts as already present, so no default is written next to
  // it.
  std::ofstream(StudioFolder() + "\\old\\brevan_color.ini") << "mine";
  EXPECT_FALSE(ini_.CreateDefault());
  EXPECT_FALSE(FileExists(DefaultFile()));
  EXPECT_TRUE(g_waits.empty());
}

TEST_F(BrevanColorIniFileTest, ExistingFoldersCountAsCreated) {
  // Only the outer folder exists; making the inner one still succeeds and the file is written.
  ASSERT_TRUE(CreateDirectoryA((dir_.path() + "\\Halvern Optics").c_str(), nullptr));
  EXPECT_FALSE(ini_.CreateDefault());
  EXPECT_EQ(ExpectedContent(), ReadWholeFile(DefaultFile()));
}

TEST_F(BrevanColorIniFileTest, NothingIsWrittenWhenTheFoldersCannotBeMade) {
  // The root folder does not exist, so neither nested folder can be made.
  CBrevanColorIniFile ini(dir_.File("color_setup.ini"), dir_.File("missing"));
  EXPECT_FALSE(ini.CreateDefault());
  EXPECT_FALSE(FileExists(dir_.File("missing")));
  EXPECT_TRUE(g_waits.empty());
}

}  // namespace
