#include "colorengine/rules/ini_name_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scoped_replacement.h"

namespace {

const std::vector<std::string> kFullPool = {"gm_1.ini", "gm_2.ini", "gm_3.ini",
                                            "gm_4.ini", "gm_5.ini", "gm_6.ini"};

class IniNamePoolTest : public ::testing::Test {
 protected:
  // Each case starts from an empty pool, as at the start of the process.
  ScopedReplacement<std::vector<std::string>> pool_{g_iniNamePool, {}};
};

}  // namespace

TEST_F(IniNamePoolTest, AnEmptyPoolIsFilledWithTheSixNamesInOrder) {
  FillIniNamePool();
  EXPECT_EQ(g_iniNamePool, kFullPool);
}

TEST_F(IniNamePoolTest, APoolWithNamesLeftIsNotRefilled) {
  FillIniNamePool();
  ASSERT_TRUE(RemoveIniPoolName("gm_2.ini"));
  ASSERT_TRUE(RemoveIniPoolName("gm_5.ini"));
  FillIniNamePool();
  EXPECT_EQ(g_iniNamePool,
            (std::vector<std::string>{"gm_1.ini", "gm_3.ini", "gm_4.ini", "gm_6.ini"}));
  // A name is taken once.
  EXPECT_FALSE(RemoveIniPoolName("gm_2.ini"));
  EXPECT_FALSE(RemoveIniPoolName("gm_7.ini"));
}

TEST_F(IniNamePoolTest, AfterAllSixAreTakenTheNextFillRefillsAllSix) {
  FillIniNamePool();
  for (const std::string& name : kFullPool) {
    ASSERT_TRUE(RemoveIniPoolName(name));
    if (!g_iniNamePool.empty()) {
      FillIniNamePool();
      EXPECT_EQ(g_iniNamePool.front() == name, false);
    }
  }
  EXPECT_TRUE(g_iniNamePool.empty());
  FillIniNamePool();
  EXPECT_EQ(g_iniNamePool, kFullPool);
}
