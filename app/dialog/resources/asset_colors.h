// The solid colours and sizes of the generated start-button skin bitmaps and the busy clip.
// make_assets.py reads the kSkin... lines of this file, so the tests and the pictures agree.
#pragma once

#include <cstdint>

// 0xRRGGBB of each skin bitmap; every pixel of the bitmap has this colour.
constexpr uint32_t kSkinDownRgb = 0x1E8C3C;    // bitmap 135: pressed or checked
constexpr uint32_t kSkinNormalRgb = 0x2864C8;  // bitmap 137: normal and disabled
constexpr uint32_t kSkinHoverRgb = 0xE69614;   // bitmap 138: mouse over the button
constexpr int kSkinWidth = 96;
constexpr int kSkinHeight = 32;

// The busy clip: 8 frames of 49 x 45 pixels, 200 ms each.
constexpr int kClipFrames = 8;
constexpr int kClipWidth = 49;
constexpr int kClipHeight = 45;
constexpr int kClipMicrosecondsPerFrame = 200000;
