/*
 * Checks the helpers that turn an adapter description into back-end family names and a mode number
 * into a back-end suffix.
 */
#include "sdk/display_system_keywords.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplaySystemKeywordsTest, EveryKeywordFoundGivesItsFamilyInKeywordOrder) {
  struct Case {
    const char* description;
    std::vector<std::string> families;
  };
  // Each keyword found adds its family, in keyword order rather than text order: "intel and
  // nvidia" gives nvidia first, and two nvidia keywords give nvidia twice.
  const Case cases[] = {
      {"nvidia geforce gtx", {"nvidia", "nvidia"}},
      {"nvidia quadro", {"nvidia", "nvidia"}},
      {"amd radeon rx", {"amd", "amd"}},
      {"ati firepro", {"amd", "amd"}},
      {"intel(r) uhd graphics", {"intel"}},
      {"matrox g200", {}},
      {"intel and nvidia", {"nvidia", "intel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(FamiliesForAdapter(c.description), c.families);
  }
}

TEST(DisplaySystemKeywordsTest, SuffixesAndLowerCase) {
  EXPECT_EQ(BackEndSuffix(0), "");
  EXPECT_EQ(BackEndSuffix(1), "_noddcci");
  EXPECT_EQ(BackEndSuffix(2), "_ddcci");
  // Any mode other than 1 or 2 gives no suffix.
  EXPECT_EQ(BackEndSuffix(7), "");
  EXPECT_EQ(BackEndSuffix(-1), "");
  EXPECT_EQ(LowerAscii("NVIDIA GeForce (R) 9"), "nvidia geforce (r) 9");
}

}  // namespace
