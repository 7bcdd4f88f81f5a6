/*
 * Computes a move rectangle from a client size, with 5 % margins truncated. The height loses my
 * plus my * 3.2 truncated: for 1000 by 800, my is 40, so the height is 800 - 128 - 40 = 632.
 */
#include "app/displays/target_window_move.h"

#include <cstdlib>

TargetMove TargetMoveFor(int width, int height) {
  const int w = std::abs(width);
  const int h = std::abs(height);
  const int mx = static_cast<int>(w * 0.05);
  const int my = static_cast<int>(h * 0.05);
  TargetMove move;
  move.x = mx;
  move.y = my;
  move.width = w - 2 * mx;
  move.height = h - static_cast<int>(my * 3.2) - my;
  return move;
}
