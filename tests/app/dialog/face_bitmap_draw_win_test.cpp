/*
 * Draws face bitmaps with DrawFaceBitmap into a 12 by 10 memory bitmap filled with a background
 * colour, then compares every pixel with the expected picture. The face is copied from its
 * top-left, stretched, or tiled into the rectangle. An optional mask of the face's size chooses
 * per channel between face and background through MaskBlend, except when tiling. Pixels outside
 * the rectangle must keep the background.
 */
#include "app/dialog/face_bitmap_draw_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "app/dialog/jx_button_blend.h"

namespace {

// A top-down 32-bit bitmap whose pixels the test reads and writes directly (0x00RRGGBB).
class Dib {
 public:
  Dib(int width, int height, const std::function<uint32_t(int, int)>& paint)
      : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, so pixels_[y * width + x] is the pixel at (x,
    // y).
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels_[y * width + x] = paint(x, y);
  }
  ~Dib() { DeleteObject(bitmap_); }
  HBITMAP handle() const { return bitmap_; }
  // Comparisons use only the colour bits; the top byte is masked off.
  uint32_t at(int x, int y) const { return pixels_[y * width_ + x] & 0xFFFFFFu; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  uint32_t* pixels_ = nullptr;
};

constexpr uint32_t kBack = 0x123456, kFaceA = 0x2864C8, kFaceC = 0xE69614;

// A face whose every pixel tells where it came from (x in blue, y in green, red marks it).
uint32_t Coded(int x, int y) { return 0xA00000u | static_cast<uint32_t>(y << 8 | x); }

// One drawing case. The face and the optional mask are both faceW by faceH, and rect is in target
// coordinates with exclusive right and bottom edges.
struct Case {
  const char* name;
  int mode;
  int faceW, faceH;
  std::function<uint32_t(int, int)> face;
  std::function<uint32_t(int, int)> mask;  // empty: no mask
  RECT rect;
  // The expected pixel at (x, y) inside the rectangle, in rectangle coordinates.
  std::function<uint32_t(int, int)> inside;
};

}  // namespace

TEST(FaceBitmapDraw, ModesAndMask) {
  auto solid = [](uint32_t c) { return [c](int, int) { return c; }; };
  // For stretch, the 4 by 3 face fills an 8 by 6 rectangle, so each face pixel covers 2 by 2. For
  // tile, the 8 by 5 rectangle holds two whole tiles and 2 of 3 columns across, and two whole
  // tiles and 1 of 2 rows down. A mask of 0x00FF00 passes only the background's green.
  const Case cases[] = {
      {"copy cuts to the face size",
       kFaceCopy,
       4,
       3,
       Coded,
       nullptr,
       {2, 1, 10, 9},
       [](int x, int y) { return x < 4 && y < 3 ? Coded(x, y) : kBack; }},
      {"copy cuts to the rectangle",
       kFaceCopy,
       6,
       6,
       Coded,
       nullptr,
       {2, 1, 5, 3},
       [](int x, int y) { return Coded(x, y); }},
      {"stretch doubles each pixel",
       kFaceStretch,
       4,
       3,
       Coded,
       nullptr,
       {2, 1, 10, 7},
       [](int x, int y) { return Coded(x / 2, y / 2); }},
      {"tile repeats and cuts the last row and column",
       kFaceTile,
       3,
       2,
       Coded,
       nullptr,
       {1, 2, 9, 7},
       [](int x, int y) { return Coded(x % 3, y % 2); }},
      {"tile ignores the mask",
       kFaceTile,
       3,
       2,
       Coded,
       solid(0xFFFFFF),
       {1, 2, 9, 7},
       [](int x, int y) { return Coded(x % 3, y % 2); }},
      {"mask: black keeps the face, white the background",
       kFaceCopy,
       4,
       4,
       solid(kFaceA),
       [](int x, int) { return x < 2 ? 0x000000u : 0xFFFFFFu; },
       {3, 3, 9, 9},
       [](int x, int y) { return x < 2 && y < 4 ? kFaceA : kBack; }},
      {"mask stretched with the face",
       kFaceStretch,
       4,
       4,
       solid(kFaceC),
       [](int x, int) { return x < 2 ? 0x000000u : 0xFFFFFFu; },
       {0, 0, 8, 8},
       [](int x, int) { return x < 4 ? kFaceC : kBack; }},
      {"mask channels blend",
       kFaceCopy,
       2,
       2,
       solid(kFaceA),
       solid(0x00FF00),
       {4, 4, 6, 6},
       [](int, int) { return MaskBlend(kFaceA, 0x00FF00, kBack); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dib target(12, 10, solid(kBack));
    Dib face(c.faceW, c.faceH, c.face);
    // A mask bitmap is built even when the case has none, but it is passed only when the case has
    // one.
    Dib mask(c.faceW, c.faceH, c.mask ? c.mask : solid(0));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target.handle());
    DrawFaceBitmap(dc, c.rect, face.handle(), c.mask ? mask.handle() : nullptr, c.mode);
    // GDI may batch drawing, so the flush has to come before the pixels are read straight from
    // memory.
    GdiFlush();
    int wrong = 0;
    for (int y = 0; y < target.height(); ++y) {
      for (int x = 0; x < target.width(); ++x) {
        POINT p = {x, y};
        // PtInRect leaves out the right and bottom edges, which matches the exclusive rectangle
        // the expected-pixel functions assume.
        uint32_t want = PtInRect(&c.rect, p) ? c.inside(x - c.rect.left, y - c.rect.top) : kBack;
        // Only the first three wrong pixels of a case are reported, so a broken mode does not
        // flood the log.
        if (target.at(x, y) != want && ++wrong <= 3)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << target.at(x, y)
                        << ", expected " << want;
      }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
  }
}

TEST(FaceBitmapDraw, NothingWithoutAFaceOrAnEmptyRectangle) {
  Dib target(4, 4, [](int, int) { return kBack; });
  Dib face(2, 2, [](int, int) { return kFaceA; });
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target.handle());
  // A null face and a zero-width rectangle, with left equal to right, must both leave the target
  // untouched.
  DrawFaceBitmap(dc, RECT{0, 0, 4, 4}, nullptr, nullptr, kFaceStretch);
  DrawFaceBitmap(dc, RECT{2, 2, 2, 4}, face.handle(), nullptr, kFaceTile);
  GdiFlush();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(kBack, target.at(x, y)) << x << "," << y;
  SelectObject(dc, old);
  DeleteDC(dc);
}
