#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sdk/ini/ini_gm_file.h"
#include "sdk/ini/ini_zeph_file.h"
#include "tests/support/temp_dir.h"

namespace {

using HVOSDK::CGMIniFile;
using Lines = std::vector<std::string>;

class GMIniFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  CGMIniFile ini_{dir_.File("gm_1.ini")};
};

TEST_F(GMIniFileTest, SectionGivesValuesAndSkipsCommentedLines) {
  // Written directly: a line without "=" is the file author's, not something the writing calls
  // keep the same way on every system.
  std::ofstream(ini_.Path()) << "[Gamuts]\nRx=0.64\n#Ry=0.33\na=b=c\nplain\nx=1#2\n";
  Lines values = {"kept"};
  ini_.GetSection("Gamuts", &values);
  EXPECT_EQ((Lines{"kept", "0.64", "c", "plain"}), values);
}

TEST_F(GMIniFileTest, SectionReadsPastTheCommonBuffer) {
  Lines lines;
  for (int i = 0; i < 600; ++i) lines.push_back("k" + std::to_string(i) + "=v" + std::to_string(i));
  ASSERT_TRUE(ini_.WriteSection("GammaRamps", lines));
  Lines values;
  ini_.GetSection("GammaRamps", &values);
  ASSERT_EQ(lines.size(), values.size()) << "about 6 KB fits the larger buffer";
  EXPECT_EQ("v599", values.back());

  // The same section through the common reading is cut at 4096 bytes.
  HVOSDK::CZephIniFile common(ini_.Path());
  Lines cut;
  common.GetSection("GammaRamps", &cut);
  EXPECT_LT(cut.size(), lines.size());
}

TEST_F(GMIniFileTest, OtherOperationsAreTheCommonOnes) {
  ASSERT_TRUE(ini_.WriteString("Display", "PNPID", "LGD02DA"));
  EXPECT_EQ("LGD02DA", ini_.GetString("Display", "PNPID", ""));
  EXPECT_TRUE(ini_.CreateDefault());
}

}  // namespace
