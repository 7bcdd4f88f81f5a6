/*
 * Wraps GDI handles so that their owner releases them: CBitmap holds one loaded bitmap, CPaintDC
 * pairs BeginPaint with EndPaint, and FillSolidRect makes and deletes a brush on each call.
 */
#include "framework/gdi_win.h"

bool CBitmap::LoadBitmap(UINT resourceId) {
  // Releasing the old handle first keeps the earlier bitmap from leaking, and a failed load leaves
  // the object empty.
  DeleteObject();
  bitmap_ = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
  return bitmap_ != nullptr;
}

void CBitmap::DeleteObject() {
  if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
  bitmap_ = nullptr;
}

SIZE CBitmap::GetSize() const {
  SIZE size = {0, 0};
  BITMAP info = {};
  if (bitmap_ != nullptr && GetObjectW(bitmap_, sizeof(info), &info) == sizeof(info)) {
    size.cx = info.bmWidth;
    size.cy = info.bmHeight;
  }
  return size;
}

// paint_ is declared before dc_, so it is zeroed before BeginPaint fills it.
CPaintDC::CPaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}

CPaintDC::~CPaintDC() {
  if (dc_ != nullptr) EndPaint(hwnd_, &paint_);
}

void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  if (brush == nullptr) return;
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}
