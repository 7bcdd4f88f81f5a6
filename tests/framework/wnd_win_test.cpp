/*
 * Tests how the window wrapper binds one object to one window handle. Probe answers a private
 * message in its WindowProc override and records its PreSubclassWindow and PostNcDestroy calls.
 * That lets each test see when the object is attached, which object gets the window's messages,
 * and when the final teardown reaches it. Windows come from classes made by
 * RegisterFrameworkWindowClass, and the first test checks that equal attributes return the same
 * class name.
 */
#include "framework/wnd_win.h"

#include <gtest/gtest.h>

#include "framework/window_class_win.h"

namespace {

// An application-range message, so no system message reaches Probe with this value.
constexpr UINT kPing = WM_APP + 1;

class Probe : public CWnd {
 public:
  int pings = 0;
  bool nonClientGone = false;
  bool sawPreSubclass = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The reply encodes the call count and wParam together: the first ping with wParam 3 returns 1
    // * 10 + 3 = 13.
    if (message == kPing) return ++pings * 10 + static_cast<LRESULT>(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Records whether the handle is already attached by the time this hook runs.
  void PreSubclassWindow() override { sawPreSubclass = GetSafeHwnd() != nullptr; }
  void PostNcDestroy() override { nonClientGone = true; }
};

std::wstring PlainClass() {
  return RegisterFrameworkWindowClass(0, LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)), nullptr,
                                      nullptr);
}

// Takes width and height, not right and bottom: Rect(10, 20, 200, 100) gives {10, 20, 210, 120}.
RECT Rect(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

}  // namespace

TEST(WindowClass, SameAttributesGiveTheSameClass) {
  std::wstring a = PlainClass();
  ASSERT_FALSE(a.empty());
  // Registering the same attributes again returns the same name, so callers may register
  // repeatedly.
  EXPECT_EQ(a, PlainClass());
  std::wstring b = RegisterFrameworkWindowClass(CS_HREDRAW, nullptr, nullptr, nullptr);
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  WNDCLASSW info = {};
  ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), b.c_str(), &info));
  EXPECT_EQ(static_cast<UINT>(CS_HREDRAW), info.style);
}

TEST(Wnd, CreatedWindowRoutesMessagesThroughTheObject) {
  Probe probe;
  ASSERT_TRUE(probe.CreateEx(0, PlainClass().c_str(), L"probe", WS_POPUP, Rect(10, 20, 200, 100),
                             nullptr, 0));
  EXPECT_TRUE(probe.sawPreSubclass);
  HWND hwnd = probe.GetSafeHwnd();
  EXPECT_EQ(&probe, CWnd::FromHandlePermanent(hwnd));
  EXPECT_EQ(13, probe.SendMessage(kPing, 3));
  EXPECT_EQ(1, probe.pings);
  RECT client = probe.GetClientRect();
  // A borderless popup's client area equals its window size, here 200 by 100.
  EXPECT_EQ(200, client.right);
  EXPECT_EQ(100, client.bottom);
  EXPECT_TRUE(probe.SetWindowText(L"renamed"));
  EXPECT_EQ(L"renamed", probe.GetWindowText());
  EXPECT_TRUE(probe.ModifyStyle(0, WS_BORDER));
  EXPECT_NE(0u, probe.GetStyle() & WS_BORDER);

  EXPECT_TRUE(probe.DestroyWindow());
  // DestroyWindow runs PostNcDestroy and then clears the object's handle.
  EXPECT_TRUE(probe.nonClientGone);
  EXPECT_EQ(nullptr, probe.GetSafeHwnd());
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Wnd, AWindowHasAtMostOneObjectAndAnObjectOneWindow) {
  Probe first, second, third;
  ASSERT_TRUE(
      first.CreateEx(0, PlainClass().c_str(), L"", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
  // A window that already has an object can't take a second one, and a null handle is refused.
  EXPECT_FALSE(second.SubclassWindow(first.GetSafeHwnd()));
  EXPECT_FALSE(second.SubclassWindow(nullptr));
  // An object that already holds a window can't create another one.
  EXPECT_FALSE(
      first.CreateEx(0, PlainClass().c_str(), L"", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
  EXPECT_FALSE(third.CreateEx(0, L"NoSuchClass-jx", L"", WS_POPUP, Rect(0, 0, 10, 10), nullptr, 0));
  first.DestroyWindow();
}

TEST(Wnd, UnsubclassGivesTheWindowBackUntouched) {
  HWND hwnd = CreateWindowExW(0, PlainClass().c_str(), L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, hwnd);
  {
    Probe probe;
    ASSERT_TRUE(probe.SubclassWindow(hwnd));
    EXPECT_EQ(10, SendMessageW(hwnd, kPing, 0, 0));
  }  // the object goes away first
  // Once the object is destroyed, the handle no longer maps to it and the ping gets the default
  // answer of 0.
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hwnd));
  EXPECT_EQ(0, SendMessageW(hwnd, kPing, 0, 0));
  Probe again;
  EXPECT_TRUE(again.SubclassWindow(hwnd));
  // UnsubclassWindow hands back the handle it detached.
  EXPECT_EQ(hwnd, again.UnsubclassWindow());
  DestroyWindow(hwnd);
}
