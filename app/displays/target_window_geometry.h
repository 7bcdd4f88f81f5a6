// Where a target window sits inside its parent: a margin of 5 % of the parent's client area
// at the left, right and top and of 15 % at the bottom, which the dialog keeps for its button
// and animation. And how the window's last placement compares with a new one, as the
// percentages that decide whether the window must move.
#pragma once

struct TargetRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool operator==(const TargetRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator!=(const TargetRect& other) const { return !(*this == other); }
};

// The target window's rectangle for a parent client rectangle `parent` (of any orientation):
// left mx, top my, right W - mx, bottom H - 3 my, with mx and my 5 % of the absolute width
// W and height H, truncated.
TargetRect TargetPlacementIn(const TargetRect& parent);

// The window's size at that placement: W - 2 mx by H - 4 my.
int TargetWidthIn(const TargetRect& parent);
int TargetHeightIn(const TargetRect& parent);

struct TargetPercent {
  double width = 100.0;
  double height = 100.0;

  bool Unchanged() const { return width == 100.0 && height == 100.0; }
};

// The old placement's size as a percentage of the new placement's, starting from `previous`:
// both 100 when the placements are equal; otherwise each dimension whose new size is not 0
// gets |old size| / new size * 100, and a dimension whose new size is 0 keeps its value.
TargetPercent ComparePlacements(const TargetRect& old, const TargetRect& parent,
                                const TargetPercent& previous);
