// Owners of GDI objects and the paint context.
#pragma once

#include <windows.h>

// A bitmap that is deleted with its owner.
class CBitmap {
 public:
  CBitmap() = default;
  ~CBitmap() { DeleteObject(); }
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  // Loads bitmap `resourceId` of the executable, replacing any held one.
  bool LoadBitmap(UINT resourceId);
  void DeleteObject();
  HBITMAP GetSafeHandle() const { return bitmap_; }
  // Width and height; (0, 0) without a bitmap.
  SIZE GetSize() const;

 private:
  HBITMAP bitmap_ = nullptr;
};

// BeginPaint / EndPaint for one WM_PAINT.
class CPaintDC {
 public:
  explicit CPaintDC(HWND hwnd);
  ~CPaintDC();
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  HDC GetSafeHdc() const { return dc_; }
  const PAINTSTRUCT& Paint() const { return paint_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT paint_ = {};
  HDC dc_;
};

// Fills `rect` of `dc` with a solid colour.
void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);
