#include "app/dialog/face_bitmap_draw_win.h"

#include <algorithm>

namespace {

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info = {};
  if (GetObjectW(bitmap, sizeof(info), &info) != sizeof(info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

// A memory DC with one bitmap selected; both are released with the object.
class SelectedBitmap {
 public:
  SelectedBitmap(HDC like, HBITMAP bitmap)
      : m_dc(CreateCompatibleDC(like)), m_old(m_dc ? SelectObject(m_dc, bitmap) : nullptr) {}
  ~SelectedBitmap() {
    if (m_dc == nullptr) return;
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
  }
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;
  HDC dc() const { return m_dc; }

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

// Puts `source` (of `size`) into the `width` x `height` area at (x, y) of `target`: stretched
// in stretch mode, else copied at the origin and cut to the area.
void PutFace(HDC target, int x, int y, int width, int height, HDC source, SIZE size, int mode,
             DWORD rop) {
  if (mode == kFaceStretch) {
    int oldMode = SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, x, y, width, height, source, 0, 0, size.cx, size.cy, rop);
    SetStretchBltMode(target, oldMode);
    return;
  }
  BitBlt(target, x, y, std::min<LONG>(width, size.cx), std::min<LONG>(height, size.cy), source, 0,
         0, rop);
}

void DrawTiled(HDC dc, const RECT& rect, HDC face, SIZE size) {
  if (size.cx <= 0 || size.cy <= 0) return;
  for (LONG y = rect.top; y < rect.bottom; y += size.cy) {
    for (LONG x = rect.left; x < rect.right; x += size.cx) {
      BitBlt(dc, x, y, std::min<LONG>(size.cx, rect.right - x),
             std::min<LONG>(size.cy, rect.bottom - y), face, 0, 0, SRCCOPY);
    }
  }
}

// Background XOR face, AND mask, XOR face, composed off screen and copied back at once.
void DrawMasked(HDC dc, const RECT& rect, HDC face, SIZE faceSize, HBITMAP mask, int mode) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HBITMAP scratch = CreateCompatibleBitmap(dc, width, height);
  if (scratch == nullptr) return;
  {
    SelectedBitmap work(dc, scratch);
    SelectedBitmap maskDc(dc, mask);
    BitBlt(work.dc(), 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
    PutFace(work.dc(), 0, 0, width, height, face, faceSize, mode, SRCINVERT);
    PutFace(work.dc(), 0, 0, width, height, maskDc.dc(), BitmapSize(mask), mode, SRCAND);
    PutFace(work.dc(), 0, 0, width, height, face, faceSize, mode, SRCINVERT);
    BitBlt(dc, rect.left, rect.top, width, height, work.dc(), 0, 0, SRCCOPY);
  }
  DeleteObject(scratch);
}

}  // namespace

void DrawFaceBitmap(HDC dc, const RECT& rect, HBITMAP face, HBITMAP mask, int mode) {
  if (dc == nullptr || face == nullptr) return;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  SelectedBitmap faceDc(dc, face);
  const SIZE size = BitmapSize(face);
  if (mode == kFaceTile) {
    DrawTiled(dc, rect, faceDc.dc(), size);
  } else if (mask != nullptr) {
    DrawMasked(dc, rect, faceDc.dc(), size, mask, mode);
  } else {
    PutFace(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, faceDc.dc(),
            size, mode, SRCCOPY);
  }
}
