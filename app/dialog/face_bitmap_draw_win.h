// Draws a button face bitmap into a rectangle: copied at the rectangle's top left, stretched
// over it or tiled, optionally through a transparency mask.
#pragma once

#include <windows.h>

// Draw modes of a face.
enum FaceDrawMode : int { kFaceCopy = 0, kFaceStretch = 1, kFaceTile = 2 };

// Draws `face` into `rect` of `dc`. Tiling starts at the top left and cuts the last row and
// column to the rectangle. Copy and stretch go through `mask` when it is not null: its black
// pixels keep the face, its white ones the background already in `dc` (see MaskBlend);
// tiling ignores the mask. Nothing is drawn without a face.
void DrawFaceBitmap(HDC dc, const RECT& rect, HBITMAP face, HBITMAP mask, int mode);
