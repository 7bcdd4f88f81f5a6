/*
 * Checks MapColorProfileTypeCode for each code 0 to 14 against its expected value, and that codes
 * outside that range, negative or large, give 0.
 */
#include "colorengine/rules/profile_type_map.h"

#include <gtest/gtest.h>

TEST(ProfileTypeMapTest, EveryCodeOfTheTableAndCodesOutsideIt) {
  const int expected[15] = {2, 3, 5, 1, 2, 2, 3, 4, 2, 3, 6, 5, 0, 7, 8};
  for (int code = 0; code < 15; ++code) {
    EXPECT_EQ(MapColorProfileTypeCode(code), expected[code]) << "code " << code;
  }
  for (int code : {-1, 15, 16, 255, 65535, -2147483647}) {
    EXPECT_EQ(MapColorProfileTypeCode(code), 0) << "code " << code;
  }
}
