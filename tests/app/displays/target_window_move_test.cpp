/*
 * Checks the move computed from a parent size, and the fixed table of searched meter types with
 * their sensor keys.
 */
#include "app/displays/target_window_move.h"

#include <gtest/gtest.h>

#include "app/meters/meter_search.h"

namespace {

TEST(TargetWindowMove, MarginsAndBottomStripTruncateTowardZero) {
  struct Case {
    int width, height;
    TargetMove move;
  };
  // For 1000x800 the move starts at 50,40 and is 900x632. A negative size gives the same move as
  // its magnitude. For 99x19 the margins truncate to 4 and 0, and 0x0 stays empty.
  const Case cases[] = {
      {1000, 800, {50, 40, 900, 632}},
      {-1000, -800, {50, 40, 900, 632}},
      {99, 19, {4, 0, 91, 19}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const TargetMove move = TargetMoveFor(c.width, c.height);
    EXPECT_EQ(c.move.x, move.x) << c.width << "x" << c.height;
    EXPECT_EQ(c.move.y, move.y) << c.width << "x" << c.height;
    EXPECT_EQ(c.move.width, move.width) << c.width << "x" << c.height;
    EXPECT_EQ(c.move.height, move.height) << c.width << "x" << c.height;
  }
}

// The four types come in this order. Types 59, 61 and 58 share one key, 67 has another, and an
// unsearched type gets an empty key.
TEST(MeterSearch, SearchedTypesInOrderWithTheirUsbKeys) {
  const int expected[] = {59, 67, 61, 58};
  ASSERT_EQ(4u, sizeof kSearchedMeterTypes / sizeof kSearchedMeterTypes[0]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i], kSearchedMeterTypes[i]);
  EXPECT_STREQ("#vid_0765&pid_5020#", SensorKeyForMeterType(59));
  EXPECT_STREQ("#vid_0765&pid_6003#", SensorKeyForMeterType(67));
  EXPECT_STREQ("#vid_0765&pid_5020#", SensorKeyForMeterType(61));
  EXPECT_STREQ("#vid_0765&pid_5020#", SensorKeyForMeterType(58));
  EXPECT_STREQ("", SensorKeyForMeterType(0));
  EXPECT_FALSE(IsSearchedMeterType(0));
  EXPECT_TRUE(IsSearchedMeterType(67));
}

}  // namespace
