// The main dialog's geometry: where it sits over the target display and where the start
// button and the busy animation go in the bottom strip the target window leaves free.
#pragma once

struct DlgRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const DlgRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// A placement of a control: position and size.
struct DlgPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const DlgPlacement& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// One third of the monitor's width and four sevenths of its height, centred on it.
DlgRect PatchRectFor(const DlgRect& monitor);

// The start button as OnInitDialog first places it for the client size (w, h).
DlgPlacement InitialStartButtonPlacement(double clientWidth, double clientHeight);
// The animation as OnInitDialog first places it for the client size (w, h).
DlgPlacement InitialAnimationPlacement(double clientWidth, double clientHeight);
// The animation's fixed size for the client size known at the end of the first placement.
DlgPlacement AnimationSize(double clientWidth, double clientHeight);

// The layout pass for a client size W x H (whole pixels): the button at the bottom right,
// the animation (of its fixed size) at the bottom left on the same line.
DlgPlacement StartButtonPlacement(int clientWidth, int clientHeight);
DlgPlacement AnimationPlacement(int clientWidth, int clientHeight, int animationWidth,
                                int animationHeight);
