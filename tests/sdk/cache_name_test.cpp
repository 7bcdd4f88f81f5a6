/*
 * Checks FormatCacheMappingName. The version codes for XP, 2000 and XP 64 SP2 give a "Global\\"
 * prefix, and the others, 0 included, give none. A tag of at most four characters goes before
 * "_TestEnumerator_Caching", and a null tag acts like an empty one. The return value tells whether
 * the prefix was used.
 */
#include "sdk/cache/cache_name.h"

#include <gtest/gtest.h>

#include <string>

#include "sdk/os_version.h"

namespace {

TEST(CacheNameTest, PrefixFollowsTheVersionCodeAndTheTagIsBounded) {
  // Only four bytes of the tag are read, giving "ABCD".
  const char longTag[] = {'A', 'B', 'C', 'D', 'E', 'F'};  // no terminator within four bytes
  const struct {
    int32_t code;
    const char* tag;
    const char* name;
  } cases[] = {
      {WIN_VER_XP, "", "Global\\_TestEnumerator_Caching"},
      {WIN_VER_2000, "", "Global\\_TestEnumerator_Caching"},
      {WIN_VER_XP_64_SP2, "", "Global\\_TestEnumerator_Caching"},
      {WIN_VER_VISTA, "", "_TestEnumerator_Caching"},
      {WIN_VER_7_64, "", "_TestEnumerator_Caching"},
      {WIN_VER_OTHER, "", "_TestEnumerator_Caching"},
      {0, "", "_TestEnumerator_Caching"},
      {WIN_VER_8, "SDK", "SDK_TestEnumerator_Caching"},
      {WIN_VER_8, longTag, "ABCD_TestEnumerator_Caching"},
      {WIN_VER_XP, nullptr, "Global\\_TestEnumerator_Caching"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char name[kCacheNameSize];
    const bool global = FormatCacheMappingName(c.code, c.tag, name, sizeof(name));
    EXPECT_EQ(std::string(c.name), name);
    EXPECT_EQ(std::string(c.name).rfind("Global\\", 0) == 0, global);
  }
}

TEST(CacheNameTest, SmallBufferIsCutAndTerminated) {
  char name[8];
  // Eight bytes hold the seven characters of "Global\\" plus the terminator.
  FormatCacheMappingName(WIN_VER_XP, "", name, sizeof(name));
  EXPECT_EQ(std::string("Global\\"), name);
}

}  // namespace
