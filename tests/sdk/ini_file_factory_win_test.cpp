/*
 * Checks that CreateIniFile picks a concrete ini class from the text of a path. Each case goes
 * through the factory, and the object's dynamic type is mapped to a Kind. Any object that is made
 * must report the exact path it was given. The cases show the match is by containment and
 * case-sensitive: "GM_3.INI" gives nothing. Of the gm_ numbers shown, 1 to 6 are accepted and 0
 * and 7 are not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sdk/ini/ini_brevan_color_file.h"
#include "sdk/ini/ini_file_factory.h"
#include "sdk/ini/ini_gm_file.h"
#include "sdk/ini/ini_zeph_file.h"

namespace {

using namespace HVOSDK;

enum class Kind { kNone, kZeph, kBrevan, kGM };

// Tries the casts in a fixed order. Null and any other CIniFile subclass both give kNone, so a
// kNone case passes whether the factory returns null or an unlisted kind.
Kind KindOf(const CIniFile* ini) {
  if (ini == nullptr) return Kind::kNone;
  if (dynamic_cast<const CZephIniFile*>(ini)) return Kind::kZeph;
  if (dynamic_cast<const CBrevanColorIniFile*>(ini)) return Kind::kBrevan;
  if (dynamic_cast<const CGMIniFile*>(ini)) return Kind::kGM;
  return Kind::kNone;
}

TEST(IniFileFactoryTest, ChoosesTheClassByTheNameInThePath) {
  const struct {
    const char* path;
    Kind kind;
  } cases[] = {
      {"C:\\tool\\gm_3.ini", Kind::kGM},
      {"C:\\TOOL\\GM_3.INI", Kind::kNone},
      {"C:\\tool\\zeph.ini.bak", Kind::kZeph},
      {"C:\\tool\\color_setup.ini", Kind::kBrevan},
      {"C:\\tool\\gm.ini", Kind::kGM},
      {"C:\\tool\\gm_1.ini", Kind::kGM},
      {"C:\\tool\\gm_6.ini", Kind::kGM},
      {"C:\\tool\\gm_7.ini", Kind::kNone},
      {"C:\\tool\\gm_0.ini", Kind::kNone},
      {"C:\\tool\\brevan_color.ini", Kind::kNone},
      {"", Kind::kNone},
      // The tests run in this order: the first name contained wins.
      {"C:\\zeph.ini\\gm_1.ini", Kind::kZeph},
      {"C:\\gm.ini\\color_setup.ini", Kind::kBrevan},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CIniFile> ini(CreateIniFile(c.path));
    EXPECT_EQ(c.kind, KindOf(ini.get())) << c.path;
    // Path() is compared only when an object was made. A null result is judged by its Kind alone.
    if (ini) {
      EXPECT_EQ(c.path, ini->Path());
    }
  }
}

}  // namespace
