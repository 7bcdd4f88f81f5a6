// jx.exe's resources as the tests' executable carries them.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>

#include "app/dialog/resource.h"
#include "app/dialog/resources/asset_colors.h"
#include "framework/animate_ctrl_win.h"
#include "framework/gdi_win.h"
#include "framework/window_class_win.h"

namespace {

// Turns 0xRRGGBB into a COLORREF, which keeps red in the low byte: 0x102030 becomes RGB(0x10,
// 0x20, 0x30).
COLORREF ColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

}  // namespace

TEST(Resources, SkinBitmapsAreSolidInTheirDocumentedColours) {
  struct Case {
    UINT id;
    uint32_t rgb;
  } cases[] = {{IDB_SKIN_DOWN, kSkinDownRgb},
               {IDB_SKIN_NORMAL, kSkinNormalRgb},
               {IDB_SKIN_HOVER, kSkinHoverRgb}};
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(c.id)) << c.id;
    SIZE size = bitmap.GetSize();
    EXPECT_EQ(kSkinWidth, size.cx);
    EXPECT_EQ(kSkinHeight, size.cy);
    // GetPixel reads from a device context, so the bitmap is selected into a memory DC and the old
    // object put back before the bitmap is destroyed.
    HGDIOBJ old = SelectObject(dc, bitmap.GetSafeHandle());
    // Two corners, the centre and the opposite corner; the same colour at all four stands for a
    // solid fill.
    const POINT points[] = {
        {0, 0}, {size.cx - 1, 0}, {size.cx / 2, size.cy / 2}, {size.cx - 1, size.cy - 1}};
    for (POINT p : points) EXPECT_EQ(ColorRef(c.rgb), GetPixel(dc, p.x, p.y)) << c.id;
    SelectObject(dc, old);
  }
  DeleteDC(dc);
  // The three states must differ pairwise, or pressing and hovering would show no change.
  EXPECT_NE(kSkinDownRgb, kSkinNormalRgb);
  EXPECT_NE(kSkinNormalRgb, kSkinHoverRgb);
  EXPECT_NE(kSkinDownRgb, kSkinHoverRgb);
}

TEST(Resources, IconStringAndDialogsArePresent) {
  HINSTANCE self = GetModuleHandleW(nullptr);
  EXPECT_NE(nullptr, LoadIconW(self, MAKEINTRESOURCEW(IDR_MAINFRAME)));
  wchar_t text[64] = {};
  EXPECT_GT(LoadStringW(self, IDS_ABOUTBOX, text, 64), 0);
  EXPECT_STREQ(L"&About jx...", text);
  // Resource type 5 is RT_DIALOG.
  EXPECT_NE(nullptr, FindResourceW(self, MAKEINTRESOURCEW(IDD_JX_DIALOG), MAKEINTRESOURCEW(5)));
  EXPECT_NE(nullptr, FindResourceW(self, MAKEINTRESOURCEW(IDD_ABOUTBOX), MAKEINTRESOURCEW(5)));
}

TEST(Resources, TheBusyClipIsAnUncompressedClipOfEightFrames) {
  HINSTANCE self = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(IDR_BUSY_CLIP), L"AVI");
  ASSERT_NE(nullptr, found);
  const unsigned char* data =
      static_cast<const unsigned char*>(LockResource(LoadResource(self, found)));
  DWORD size = SizeofResource(self, found);
  // The last field read ends at byte 72, so any size above 88 keeps every read inside the
  // resource.
  ASSERT_GT(size, 88u);
  EXPECT_EQ(0, memcmp(data, "RIFF", 4));
  EXPECT_EQ(0, memcmp(data + 8, "AVI ", 4));
  // The main header follows "LIST" size "hdrl" "avih" size, at byte 32.
  ASSERT_EQ(0, memcmp(data + 24, "avih", 4));
  // memcpy reads a little-endian 32-bit field at any offset without an unaligned access.
  auto at = [data](size_t offset) {
    uint32_t v;
    memcpy(&v, data + offset, 4);
    return v;
  };
  // In the AVI main header the frame time is at +0, the total frames at +16, the width at +32 and
  // the height at +36 from its start at byte 32.
  EXPECT_EQ(static_cast<uint32_t>(kClipMicrosecondsPerFrame), at(32));
  EXPECT_EQ(static_cast<uint32_t>(kClipFrames), at(32 + 16));
  EXPECT_EQ(static_cast<uint32_t>(kClipWidth), at(32 + 32));
  EXPECT_EQ(static_cast<uint32_t>(kClipHeight), at(32 + 36));
}

TEST(Resources, TheAnimationControlOpensAndPlaysTheClip) {
  CWnd parent;
  std::wstring cls = RegisterFrameworkWindowClass(0, nullptr, nullptr, nullptr);
  // WS_POPUP without WS_VISIBLE keeps the parent off screen.
  ASSERT_TRUE(parent.CreateEx(0, cls.c_str(), L"", WS_POPUP, RECT{0, 0, 200, 200}, nullptr, 0));
  CAnimateCtrl animation;
  ASSERT_TRUE(animation.CreateEx(0, L"SysAnimate32", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 60, 60},
                                 parent.GetSafeHwnd(), IDC_ANIMATION));
  EXPECT_TRUE(animation.Open(IDR_BUSY_CLIP));
  // From frame 0 to the last frame (0xFFFF), repeating without end (-1); Stop and Seek must then
  // succeed on the open clip.
  EXPECT_TRUE(animation.Play(0, 0xFFFF, static_cast<UINT>(-1)));
  EXPECT_TRUE(animation.Stop());
  EXPECT_TRUE(animation.Seek(0));
  EXPECT_FALSE(animation.Open(9999)) << "no such clip";
  animation.Close();
  animation.DestroyWindow();
  parent.DestroyWindow();
}
