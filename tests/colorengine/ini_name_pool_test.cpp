/*
 * Tests the process-wide name pool g_iniNamePool. FillIniNamePool refills the six names only when
 * the pool is empty, and RemoveIniPoolName takes a name once. TakeIniPoolName takes the asked name
 * or else the pool's first, and TakeIniPoolNameByPnpId walks the pool in order through a lookup
 * callback. The fixture swaps the global for an empty vector in each test, so no test sees
 * another's names.
 */
#include "colorengine/rules/ini_name_pool.h"

#include <gtest/gtest.h>

#include <map>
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

// Removing names keeps the order of those left, and a later fill leaves them as they are.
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

// Names are taken in pool order, and the left vector is the tail of kFullPool after each one.
TEST_F(IniNamePoolTest, AfterAllSixAreTakenTheNextFillRefillsAllSix) {
  FillIniNamePool();
  for (size_t taken = 0; taken < kFullPool.size(); ++taken) {
    ASSERT_TRUE(RemoveIniPoolName(kFullPool[taken]));
    // The names left, in their order, and a fill while any is left changes nothing.
    const std::vector<std::string> left(kFullPool.begin() + taken + 1, kFullPool.end());
    EXPECT_EQ(g_iniNamePool, left) << "after taking " << kFullPool[taken];
    if (!left.empty()) {
      FillIniNamePool();
      EXPECT_EQ(g_iniNamePool, left) << "fill after taking " << kFullPool[taken];
    }
  }
  EXPECT_TRUE(g_iniNamePool.empty());
  FillIniNamePool();
  EXPECT_EQ(g_iniNamePool, kFullPool);
}

// A name still in the pool is taken as given. An absent one such as gm_0.ini is replaced by the
// pool's first name, which is removed too. With the pool empty the call fails and leaves name
// unchanged.
TEST_F(IniNamePoolTest, TakingANameGivesItselfOrThePoolsFirstName) {
  FillIniNamePool();
  std::string name = "gm_3.ini";
  EXPECT_TRUE(TakeIniPoolName(name));
  EXPECT_EQ(name, "gm_3.ini");
  name = "gm_0.ini";
  EXPECT_TRUE(TakeIniPoolName(name));
  EXPECT_EQ(name, "gm_1.ini");
  EXPECT_EQ(g_iniNamePool,
            (std::vector<std::string>{"gm_2.ini", "gm_4.ini", "gm_5.ini", "gm_6.ini"}));
  g_iniNamePool.clear();
  name = "gm_7.ini";
  EXPECT_FALSE(TakeIniPoolName(name));
  EXPECT_EQ(name, "gm_7.ini");
}

TEST_F(IniNamePoolTest, TheSearchByPnpIdStopsAtTheFirstMissingFileAndMatchesExactly) {
  FillIniNamePool();
  std::map<std::string, IniPoolFile> files = {{"gm_1.ini", {true, true, "ABC0001"}},
                                              {"gm_2.ini", {true, true, "XYZ0002"}},
                                              {"gm_4.ini", {true, true, "LATE004"}}};
  std::vector<std::string> asked;
  // Records each name asked for and returns a default IniPoolFile, treated as a missing file, for
  // names not in the map.
  const auto look = [&](const std::string& name) {
    asked.push_back(name);
    const auto it = files.find(name);
    return it == files.end() ? IniPoolFile{} : it->second;
  };
  std::string name = "unchanged";
  // The walk asks gm_1.ini, matches gm_2.ini, takes it and returns its name.
  EXPECT_TRUE(TakeIniPoolNameByPnpId("XYZ0002", look, name));
  EXPECT_EQ(name, "gm_2.ini");
  EXPECT_EQ(g_iniNamePool.size(), 5u);
  EXPECT_EQ(asked, (std::vector<std::string>{"gm_1.ini", "gm_2.ini"}));

  asked.clear();
  name = "unchanged";
  // gm_2.ini is already taken, so the walk goes from gm_1.ini to gm_3.ini and stops there before
  // gm_4.ini.
  EXPECT_FALSE(TakeIniPoolNameByPnpId("LATE004", look, name)) << "gm_3.ini is missing";
  EXPECT_EQ(asked, (std::vector<std::string>{"gm_1.ini", "gm_3.ini"}));
  EXPECT_FALSE(TakeIniPoolNameByPnpId("abc0001", look, name)) << "case-sensitive";
  EXPECT_FALSE(TakeIniPoolNameByPnpId("ABC000", look, name)) << "same length";
  // None of the failed searches changed name or the pool.
  EXPECT_EQ(name, "unchanged");
  EXPECT_EQ(g_iniNamePool.size(), 5u);

  // A name the folder walk finds only inside a longer one ("gm_3.ini.bak") lets the walk go on,
  // but has no file whose PNPID could match, not even an empty one.
  files["gm_3.ini"] = {true, false, ""};
  asked.clear();
  // The empty id matches no file, so the walk passes gm_3.ini and gm_4.ini and stops at the
  // missing gm_5.ini.
  EXPECT_FALSE(TakeIniPoolNameByPnpId("", look, name));
  EXPECT_EQ(asked, (std::vector<std::string>{"gm_1.ini", "gm_3.ini", "gm_4.ini", "gm_5.ini"}));
  EXPECT_TRUE(TakeIniPoolNameByPnpId("LATE004", look, name));
  EXPECT_EQ(name, "gm_4.ini");
}
