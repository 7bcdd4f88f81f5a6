/*
 * Turns monitor and client sizes into rectangles and placements for the dialog's controls. The
 * initial placements take doubles and multiply via floats; the layout pass takes whole pixels.
 * Both controls in the layout pass share the line from BottomStripTop.
 */
#include "app/dialog/jx_dlg_layout.h"

#include <cmath>

namespace {

// Truncates toward zero; for example, 3.9 gives 3 and -3.9 gives -3.
int Trunc(double value) { return static_cast<int>(value); }

// The strip's line: the button's and the animation's top for a client height.
int BottomStripTop(int height) {
  // For example, at height 400: 400 + 4 - Trunc(20 × 3.2 = 64) = 340.
  return height + Trunc(height * 0.01) - Trunc(Trunc(height * 0.05) * 3.2);
}

}  // namespace

DlgRect PatchRectFor(const DlgRect& monitor) {
  const double cx = (monitor.left + monitor.right) * 0.5;
  const double cy = (monitor.top + monitor.bottom) * 0.5;
  // For a 1920×1080 monitor at the origin, hw = 320 and hh ≈ 308.57, which gives left 640, top
  // 231, right 1280 and bottom 848.
  const double hw = std::fabs(static_cast<double>(monitor.right) - monitor.left) / 6;
  const double hh = std::fabs(static_cast<double>(monitor.bottom) - monitor.top) / 3.5;
  return {Trunc(cx - hw), Trunc(cy - hh), Trunc(cx + hw), Trunc(cy + hh)};
}

DlgPlacement InitialStartButtonPlacement(double w, double h) {
  const float wf = static_cast<float>(w);
  const float hf = static_cast<float>(h);
  // The products are taken in float, so they can truncate differently from StartButtonPlacement's
  // int path.
  return {Trunc(w) - Trunc(wf * 0.05) - Trunc(wf * 0.1),
          Trunc(h) - Trunc(hf * 0.05) - Trunc(hf * 0.1), Trunc(wf * 0.1), Trunc(hf * 0.1)};
}

DlgPlacement InitialAnimationPlacement(double w, double h) {
  const float wf = static_cast<float>(w);
  const float hf = static_cast<float>(h);
  return {Trunc(wf * 0.05), Trunc(Trunc(hf * 0.01) + h) - Trunc(Trunc(hf * 0.05) * 3.2),
          Trunc(wf * 0.1), Trunc(hf * 0.1)};
}

DlgPlacement AnimationSize(double w, double h) { return {0, 0, Trunc(w * 0.1), Trunc(h * 0.1)}; }

DlgPlacement StartButtonPlacement(int w, int h) {
  return {w - Trunc(w * 0.05) - Trunc(w * 0.1), BottomStripTop(h), Trunc(w * 0.1), Trunc(h * 0.1)};
}

DlgPlacement AnimationPlacement(int w, int h, int animationWidth, int animationHeight) {
  return {Trunc(w * 0.05), BottomStripTop(h), animationWidth, animationHeight};
}
