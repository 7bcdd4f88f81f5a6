/*
 * Tests that ChooseColorSource checks the pool's ini names first, then "ct.dat", then
 * "colorspacedata.dll", and returns the kind of the first file that exists.
 */
#include "colorengine/rules/color_source_choice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

TEST(ColorSourceChoiceTest, PoolNamesFirstThenTheBinaryFileThenTheLibrary) {
  const std::vector<std::string> fullPool = {"gm_1.ini", "gm_2.ini", "gm_3.ini",
                                             "gm_4.ini", "gm_5.ini", "gm_6.ini"};
  const struct {
    std::vector<std::string> pool;
    std::set<std::string> files;
    ColorSourceKind expected;
  } cases[] = {
      {fullPool, {}, ColorSourceKind::kNone},
      {fullPool, {"gm_3.ini", "ct.dat", "colorspacedata.dll"}, ColorSourceKind::kIni},
      {fullPool, {"ct.dat", "colorspacedata.dll"}, ColorSourceKind::kBinary},
      {fullPool, {"colorspacedata.dll"}, ColorSourceKind::kLibrary},
      // A file whose name was taken out of the pool no longer counts.
      {{"gm_2.ini"}, {"gm_1.ini"}, ColorSourceKind::kNone},
      {{"gm_2.ini"}, {"gm_1.ini", "ct.dat"}, ColorSourceKind::kBinary},
      {{}, {"gm_1.ini"}, ColorSourceKind::kNone},
  };
  for (const auto& c : cases) {
    std::vector<std::string> asked;
    // The callback records each name asked about and reports it present if it is in the case's
    // file set.
    const ColorSourceKind kind = ChooseColorSource(c.pool, [&](const std::string& name) {
      asked.push_back(name);
      return c.files.count(name) != 0;
    });
    EXPECT_EQ(kind, c.expected);
    // Nothing is asked after the first name found.
    EXPECT_TRUE(c.files.count(asked.back()) != 0 || kind == ColorSourceKind::kNone);
  }
}
