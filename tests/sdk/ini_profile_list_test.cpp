/*
 * Tests the conversion between string vectors and NUL-separated profile lists. SplitProfileList
 * takes the data, a filled length and the buffer size, reads no further than the smaller of the
 * two, and drops empty pieces. JoinProfileList ends each string and the list with a NUL and
 * refuses lines that would break that layout.
 */
#include "sdk/ini/ini_profile_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HVOSDK::JoinProfileList;
using HVOSDK::SplitProfileList;
using Lines = std::vector<std::string>;

TEST(IniProfileListTest, SplitsAndDropsEmptyStrings) {
  const std::string list("a=1\0\0b=2\0c\0\0", 13);
  EXPECT_EQ((Lines{"a=1", "b=2", "c"}), SplitProfileList(list.data(), list.size(), list.size()));
}

TEST(IniProfileListTest, NeverReadsPastTheBuffer) {
  // A filled length beyond the buffer and a last string without terminator.
  const char buffer[6] = {'a', '\0', 'b', 'c', 'd', 'e'};
  EXPECT_EQ((Lines{"a", "bcde"}), SplitProfileList(buffer, 1000, sizeof(buffer)));
  // With 4 filled bytes the split sees 'a', NUL, 'b', 'c'. The last string ends at the limit,
  // without a terminator.
  EXPECT_EQ((Lines{"a", "bc"}), SplitProfileList(buffer, 4, sizeof(buffer)));
  EXPECT_TRUE(SplitProfileList(buffer, 0, sizeof(buffer)).empty());
  EXPECT_TRUE(SplitProfileList(nullptr, 10, 10).empty());
}

TEST(IniProfileListTest, JoinEndsEveryStringAndTheList) {
  std::string list;
  ASSERT_TRUE(JoinProfileList({"a=1", "b"}, &list));
  // Two strings give "a=1", NUL, "b", NUL and a closing NUL. An empty list is the single closing
  // NUL.
  EXPECT_EQ(std::string("a=1\0b\0\0", 7), list);
  ASSERT_TRUE(JoinProfileList({}, &list));
  EXPECT_EQ(std::string("\0", 1), list);
}

TEST(IniProfileListTest, JoinRefusesLinesThatWouldEndTheListEarly) {
  std::string list = "untouched";
  EXPECT_FALSE(JoinProfileList({"a=1", "", "b=2"}, &list));
  EXPECT_FALSE(JoinProfileList({std::string("a\0b", 3)}, &list));
  EXPECT_EQ("untouched", list);
}

}  // namespace
