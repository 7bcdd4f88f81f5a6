/*
 * Checks the target window's pure geometry: where it sits inside a parent rectangle, its width and
 * height, and how an earlier placement compares with a new one as width and height percentages.
 * Each test is table driven and traces the parent size, so a failing row can be found.
 */
#include "app/displays/target_window_geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TargetWindowGeometryTest, PlacementKeepsFivePercentMarginsAndFifteenAtTheBottom) {
  // Each row gives a parent and the expected placement in the parent's own coordinates. For
  // 1279x1023 the side margin is 63.95, truncated to 63, and the top margin is 51. The bottom
  // strip is 153. That gives right 1216, bottom 870 and a size of 1153x819. For 19x19 every margin
  // truncates to 0, so the placement is the whole parent.
  const struct {
    TargetRect parent;
    TargetRect placement;
    int width;
    int height;
  } cases[] = {
      {{0, 0, 800, 600}, {40, 30, 760, 510}, 720, 480},
      {{0, 0, 1000, 800}, {50, 40, 950, 680}, 900, 640},
      {{0, 0, 1279, 1023}, {63, 51, 1216, 870}, 1153, 819},  // margins truncate
      {{800, 600, 0, 0}, {40, 30, 760, 510}, 720, 480},      // inverted rectangle
      {{100, 50, 900, 650}, {40, 30, 760, 510}, 720, 480},   // only the size counts
      {{0, 0, 19, 19}, {0, 0, 19, 19}, 19, 19},              // margins below one pixel
      {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.parent.right << "x" << c.parent.bottom);
    EXPECT_EQ(TargetPlacementIn(c.parent), c.placement);
    EXPECT_EQ(TargetWidthIn(c.parent), c.width);
    EXPECT_EQ(TargetHeightIn(c.parent), c.height);
  }
}

// With corners at INT_MIN and INT_MAX the true width does not fit in an int, so the test asks only
// that the placement stays ordered and the width positive.
TEST(TargetWindowGeometryTest, ExtremeCoordinatesDoNotOverflow) {
  const TargetRect parent{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  const TargetRect placement = TargetPlacementIn(parent);
  EXPECT_GT(placement.right, placement.left);
  EXPECT_GT(TargetWidthIn(parent), 0);
}

TEST(TargetWindowGeometryTest, PercentagesCompareTheLastPlacementWithTheNewOne) {
  const TargetRect none{};
  const TargetRect at1000{50, 40, 950, 680};
  // The percentage is the old size over the new size times 100. A width of 900 over 720 gives 125,
  // and a height of 640 over 480 gives 133.3. An empty old placement gives 0, and a new size of 0
  // keeps that axis's previous value.
  const struct {
    const char* name;
    TargetRect old;
    TargetRect parent;
    TargetPercent previous;
    double width;
    double height;
  } cases[] = {
      {"nothing placed yet", none, {0, 0, 1000, 800}, {}, 0.0, 0.0},
      {"same placement", at1000, {0, 0, 1000, 800}, {0.0, 0.0}, 100.0, 100.0},
      {"smaller parent", at1000, {0, 0, 800, 600}, {}, 125.0, 640.0 / 480.0 * 100.0},
      {"zero-width parent keeps the width",
       at1000,
       {0, 0, 0, 600},
       {7.0, 7.0},
       7.0,
       640.0 / 480.0 * 100.0},
      {"zero-size parent keeps both", at1000, {0, 0, 0, 0}, {7.0, 8.0}, 7.0, 8.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TargetPercent percent = ComparePlacements(c.old, c.parent, c.previous);
    EXPECT_DOUBLE_EQ(percent.width, c.width);
    EXPECT_DOUBLE_EQ(percent.height, c.height);
  }
  // A pair with a height of 99 does not count as unchanged.
  EXPECT_TRUE(TargetPercent{}.Unchanged());
  EXPECT_FALSE((TargetPercent{100.0, 99.0}).Unchanged());
}

}  // namespace
