// The 96 bytes the NVIDIA colour engine's GetGamutAndWhitePoint answers: the current 3x3
// correction as nine doubles, row-major, then three doubles that the NVIDIA display uses as
// the fourth column of the colour-space record's matrix 1: the extra values of the colour
// space selected last (0 while none is).
#pragma once

#include <cstddef>

struct NvGamutAnswer {
  double correction[9];
  double fourthColumn[3];
};
static_assert(sizeof(NvGamutAnswer) == 96, "the NVIDIA engine's answer is 96 bytes");
static_assert(offsetof(NvGamutAnswer, fourthColumn) == 72, "the fourth column follows at 72");
