/*
 * Tests ClassifyOsVersion, which maps platform, version, service pack and WOW64 facts to a WIN_VER
 * code and an optional log line. It also tests IsWin2000ToServer2003. On platform 1, only major 4
 * tells 98 and Me apart: minor 10 to 89 is 98 and 90 is Me. Everything else on platform 1 is 95.
 * On platform 2, 5.1 and 5.2 distinguish service packs. 6.x uses the WOW64 flag, with 6.3 treated
 * as 6.0, and 5.3 gives 0.
 */
#include "sdk/os_version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OsCase {
  const char* system;
  OsVersionFacts facts;
  int32_t code;
  // Log lines are expected only for the 5.2 and 6.x codes. Other systems classify silently.
  const char* logLine;  // null: nothing printed
};

// platform, major, minor, service pack, wow64
const OsCase kOsCases[] = {
    {"95", {1, 4, 0, 0, false}, WIN_VER_95, nullptr},
    {"9x with major 3", {1, 3, 10, 0, false}, WIN_VER_95, nullptr},
    {"9x with major 5", {1, 5, 1, 0, false}, WIN_VER_95, nullptr},
    {"98", {1, 4, 10, 0, false}, WIN_VER_98, nullptr},
    {"98 upper bound", {1, 4, 89, 0, false}, WIN_VER_98, nullptr},
    {"Me", {1, 4, 90, 0, false}, WIN_VER_ME, nullptr},
    {"9x platform wins over major 6", {1, 6, 1, 0, true}, WIN_VER_95, nullptr},
    {"2000", {2, 5, 0, 4, false}, WIN_VER_2000, nullptr},
    {"XP", {2, 5, 1, 0, false}, WIN_VER_XP, nullptr},
    {"XP SP1", {2, 5, 1, 1, false}, WIN_VER_XP_SP1, nullptr},
    {"XP SP2", {2, 5, 1, 2, false}, WIN_VER_XP_SP2, nullptr},
    {"XP SP3", {2, 5, 1, 3, false}, WIN_VER_XP_SP3, nullptr},
    {"XP SP4 is plain XP", {2, 5, 1, 4, false}, WIN_VER_XP, nullptr},
    {"Server 2003", {2, 5, 2, 0, false}, WIN_VER_XP_64, "[GetOSVersion] WIN_VER_XP_64\n"},
    {"Server 2003 SP1",
     {2, 5, 2, 1, false},
     WIN_VER_XP_64_SP1,
     "[GetOSVersion] WIN_VER_XP_64_SP1\n"},
    {"Server 2003 SP2",
     {2, 5, 2, 2, false},
     WIN_VER_XP_64_SP2,
     "[GetOSVersion] WIN_VER_XP_64_SP2\n"},
    {"Server 2003 SP3", {2, 5, 2, 3, false}, WIN_VER_XP_64, "[GetOSVersion] WIN_VER_XP_64\n"},
    {"major 5 minor 3 unknown", {2, 5, 3, 0, false}, 0, nullptr},
    {"Vista", {2, 6, 0, 0, false}, WIN_VER_VISTA, "[GetOSVersion] WIN_VER_VISTA\n"},
    {"Vista 64", {2, 6, 0, 0, true}, WIN_VER_VISTA_64, "[GetOSVersion] WIN_VER_VISTA_64\n"},
    {"7", {2, 6, 1, 1, false}, WIN_VER_7, "[GetOSVersion] WIN_VER_7\n"},
    {"7 64", {2, 6, 1, 1, true}, WIN_VER_7_64, "[GetOSVersion] WIN_VER_7_64\n"},
    {"8", {2, 6, 2, 0, false}, WIN_VER_8, "[GetOSVersion] WIN_VER_8\n"},
    {"8 64", {2, 6, 2, 0, true}, WIN_VER_8_64, "[GetOSVersion] WIN_VER_8_64\n"},
    {"8.1 like Vista", {2, 6, 3, 0, false}, WIN_VER_VISTA, "[GetOSVersion] WIN_VER_VISTA\n"},
    {"8.1 64 like Vista",
     {2, 6, 3, 0, true},
     WIN_VER_VISTA_64,
     "[GetOSVersion] WIN_VER_VISTA_64\n"},
    {"10", {2, 10, 0, 0, true}, WIN_VER_OTHER, nullptr},
    {"NT 4", {2, 4, 0, 6, false}, WIN_VER_OTHER, nullptr},
};

TEST(OsVersionTest, ClassifiesEverySystemOfTheTable) {
  for (const OsCase& c : kOsCases) {
    SCOPED_TRACE(c.system);
    const OsClassification result = ClassifyOsVersion(c.facts);
    EXPECT_EQ(c.code, result.code);
    // A null line is compared as a pointer. A non-null one is asserted first, so the string is
    // never built from null.
    if (c.logLine == nullptr) {
      EXPECT_EQ(nullptr, result.logLine);
    } else {
      ASSERT_NE(nullptr, result.logLine);
      EXPECT_EQ(std::string(c.logLine), result.logLine);
    }
  }
}

// The 2000 to Server 2003 codes, including service-pack variants, are in range. The 9x, Vista, 7,
// other and zero codes are not.
TEST(OsVersionTest, GlobalNamespaceRangeCoversWin2000ToServer2003Only) {
  const struct {
    int32_t code;
    bool inRange;
  } cases[] = {{WIN_VER_ME, false}, {WIN_VER_OTHER, false}, {WIN_VER_2000, true},
               {WIN_VER_XP, true},  {WIN_VER_XP_SP3, true}, {WIN_VER_XP_64_SP2, true},
               {0x3FFF, true},      {WIN_VER_VISTA, false}, {WIN_VER_7_64, false},
               {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.inRange, IsWin2000ToServer2003(c.code));
  }
}

}  // namespace
