// Where the test system moves a target window when the dialog's client area changes size:
// 5 % margins at the left, right and top, and a bottom strip of 3.2 times the top margin.
#pragma once

struct TargetMove {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// For a client area of |width| by |height| (either may be negative).
TargetMove TargetMoveFor(int width, int height);
