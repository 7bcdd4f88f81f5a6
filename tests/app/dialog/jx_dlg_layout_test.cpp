/*
 * Tests the pure layout arithmetic of the main dialog. PatchRectFor centres a patch a third of the
 * monitor's width wide and four-sevenths of its height high. The placement functions put the start
 * button at the right and the animation at the left of one bottom strip. The first placement of
 * the button and the animation differs slightly from the placement the layout pass gives them.
 */
#include "app/dialog/jx_dlg_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(JxDlgLayout, PatchIsAThirdWideAndFourSeventhsHighCentred) {
  struct PatchCase {
    DlgRect monitor;
    DlgRect patch;
  };
  // A 1920 x 1080 monitor gives a patch 640 wide and 617 high (1080 * 4 / 7 = 617.1, truncated).
  // For negative coordinates the truncation goes toward zero. A reversed monitor gives the same
  // patch as its forward form, and an empty monitor gives an empty patch.
  const PatchCase cases[] = {
      {{0, 0, 1920, 1080}, {640, 231, 1280, 848}},
      {{0, 0, 1280, 1024}, {426, 219, 853, 804}},
      {{-1920, 0, 0, 1080}, {-1280, 231, -640, 848}},  // truncation toward zero
      {{1920, 0, 0, 1080}, {640, 231, 1280, 848}},     // reversed: absolute extent
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const PatchCase& c : cases) {
    const DlgRect r = PatchRectFor(c.monitor);
    EXPECT_EQ(r, c.patch) << c.monitor.left << "," << c.monitor.right << " -> " << r.left << ","
                          << r.top << "," << r.right << "," << r.bottom;
  }
  const DlgRect full = PatchRectFor({0, 0, 1920, 1080});
  EXPECT_EQ(full.Width(), 640);
  EXPECT_EQ(full.Height(), 617);
}

TEST(JxDlgLayout, LayoutPassPutsButtonRightAndAnimationLeftOnOneLine) {
  struct LayoutCase {
    int w, h;
    DlgPlacement button;
    int animationX;
  };
  const LayoutCase cases[] = {
      {640, 617, {544, 527, 64, 61}, 32},
      {427, 585, {364, 498, 42, 58}, 21},
      {0, 0, {0, 0, 0, 0}, 0},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(StartButtonPlacement(c.w, c.h), c.button) << c.w << "x" << c.h;
    // The animation keeps the size it is given (17 x 19 here) and takes the button's y, so both
    // sit on one line.
    const DlgPlacement anim = AnimationPlacement(c.w, c.h, 17, 19);
    EXPECT_EQ(anim, (DlgPlacement{c.animationX, c.button.y, 17, 19})) << c.w << "x" << c.h;
  }
}

TEST(JxDlgLayout, FirstPlacementOfButtonAndAnimation) {
  // The first placement puts the button one pixel higher (526) than the layout pass does (527).
  // The first animation takes the button's 64 x 61 size.
  EXPECT_EQ(InitialStartButtonPlacement(640, 617), (DlgPlacement{544, 526, 64, 61}));
  EXPECT_EQ(InitialAnimationPlacement(640, 617), (DlgPlacement{32, 527, 64, 61}));
  EXPECT_EQ(InitialStartButtonPlacement(427, 585), (DlgPlacement{364, 498, 42, 58}));
  EXPECT_EQ(AnimationSize(640, 617), (DlgPlacement{0, 0, 64, 61}));
}

}  // namespace
