/*
 * Computes a target window's rectangle and size from its parent's client rectangle. It also
 * compares an earlier placement with the placement a new parent gives, as the percentages that
 * CTargetWindow uses to decide whether to move the window.
 */
#include "app/displays/target_window_geometry.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// Truncates toward zero: an extent of 1000 gives 50, and an extent of 19 gives 0.
int Margin(int extent) { return static_cast<int>(extent * 0.05); }

// |b - a|, computed wide so that no pair of coordinates overflows; at most INT_MAX.
int Extent(int a, int b) {
  const int64_t extent = std::llabs(static_cast<int64_t>(b) - a);
  return extent > INT_MAX ? INT_MAX : static_cast<int>(extent);
}
int Width(const TargetRect& rect) { return Extent(rect.left, rect.right); }
int Height(const TargetRect& rect) { return Extent(rect.top, rect.bottom); }

}  // namespace

TargetRect TargetPlacementIn(const TargetRect& parent) {
  const int w = Width(parent);
  const int h = Height(parent);
  const int mx = Margin(w);
  const int my = Margin(h);
  // Example: a 1000 by 800 parent gives mx 50 and my 40, so left 50, top 40, right 950 and bottom
  // 680. The size functions then give 900 by 640.
  return TargetRect{mx, my, w - mx, h - 3 * my};
}

int TargetWidthIn(const TargetRect& parent) {
  const int w = Width(parent);
  return w - 2 * Margin(w);
}

int TargetHeightIn(const TargetRect& parent) {
  const int h = Height(parent);
  return h - 4 * Margin(h);
}

TargetPercent ComparePlacements(const TargetRect& old, const TargetRect& parent,
                                const TargetPercent& previous) {
  // Equal placements give the default 100 and 100, which Unchanged reads as no move. In that case
  // `previous` is ignored.
  if (old == TargetPlacementIn(parent)) return TargetPercent{};
  TargetPercent percent = previous;
  const int width = TargetWidthIn(parent);
  const int height = TargetHeightIn(parent);
  // Example: an old placement of 0, 0, 450, 320 against a new size of 900 by 640 gives 50 and 50.
  if (width != 0) percent.width = static_cast<double>(Width(old)) / width * 100.0;
  if (height != 0) percent.height = static_cast<double>(Height(old)) / height * 100.0;
  return percent;
}
