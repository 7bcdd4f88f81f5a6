#include "app/displays/target_window_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/window_class_win.h"
#include "tests/support/screen_wait_win.h"

namespace {

// IDC_ARROW, as the wide calls take it.
const LPCWSTR kArrowCursor = MAKEINTRESOURCEW(32512);

// A plain top-level window at the screen's origin whose client area is `width` x `height`.
class ParentWindow : public CWnd {
 public:
  ParentWindow(int width, int height) {
    const std::wstring windowClass =
        RegisterFrameworkWindowClass(0, LoadCursorW(nullptr, kArrowCursor),
                                     static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), nullptr);
    const RECT rect = {0, 0, width, height};
    CreateEx(0, windowClass.c_str(), L"target parent", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
  }
  ~ParentWindow() override { DestroyWindow(); }
};

// The extended style each window of this thread was created with, as asked for: Windows
// keeps WS_EX_TOPMOST only on top-level windows, so the window itself does not show it.
class CreationStyles {
 public:
  CreationStyles() {
    instance_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
  }
  ~CreationStyles() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    instance_ = nullptr;
  }
  DWORD ExStyleOf(HWND hwnd) const {
    for (const auto& created : created_) {
      if (created.first == hwnd) return created.second;
    }
    return 0xFFFFFFFF;
  }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && instance_ != nullptr) {
      const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
      instance_->created_.emplace_back(reinterpret_cast<HWND>(wParam), create->lpcs->dwExStyle);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static CreationStyles* instance_;
  HHOOK hook_ = nullptr;
  std::vector<std::pair<HWND, DWORD>> created_;
};
CreationStyles* CreationStyles::instance_ = nullptr;

// The child's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child) {
  RECT rect = {};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void ExpectRect(const RECT& rect, int x, int y, int width, int height) {
  EXPECT_EQ(rect.left, x);
  EXPECT_EQ(rect.top, y);
  EXPECT_EQ(rect.right - rect.left, width);
  EXPECT_EQ(rect.bottom - rect.top, height);
}

void ExpectPlacement(const TargetRect& placement, int l, int t, int r, int b) {
  EXPECT_EQ(placement, (TargetRect{l, t, r, b}));
}

// One parent for all cases: a top-level window takes Wine a while to go away.
class TargetWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { parent_ = new ParentWindow(1000, 800); }
  static void TearDownTestSuite() {
    delete parent_;
    parent_ = nullptr;
  }
  // Each case starts with a parent without children.
  void TearDown() override {
    while (HWND child = GetWindow(parent_->GetSafeHwnd(), GW_CHILD)) ::DestroyWindow(child);
  }
  static ParentWindow* parent_;
};
ParentWindow* TargetWindowTest::parent_ = nullptr;

TEST_F(TargetWindowTest, FirstCreateMakesABorderedVisibleTopmostChildInsideTheMargins) {
  ParentWindow& parent = *parent_;
  ASSERT_NE(parent.GetSafeHwnd(), nullptr);
  CTargetWindow target;
  EXPECT_FALSE(target.IsCreated());
  CreationStyles styles;
  EXPECT_EQ(target.Create(parent.GetClientRect(), parent.GetSafeHwnd()), 1);
  const HWND hwnd = target.GetSafeHwnd();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(target.IsCreated());
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &target);
  EXPECT_EQ(GetParent(hwnd), parent.GetSafeHwnd());
  ExpectRect(RectInParent(hwnd), 50, 40, 900, 640);
  const DWORD style = target.GetStyle();
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_BORDER), DWORD{WS_CHILD | WS_VISIBLE | WS_BORDER});
  EXPECT_EQ(styles.ExStyleOf(hwnd), DWORD{WS_EX_TOPMOST});
  wchar_t title[8] = L"x";
  EXPECT_EQ(GetWindowTextW(hwnd, title, 8), 0);
  WNDCLASSW windowClass = {};
  wchar_t className[128] = {};
  GetClassNameW(hwnd, className, 128);
  ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), className, &windowClass));
  EXPECT_EQ(windowClass.style, 0u);
  EXPECT_EQ(windowClass.hbrBackground, nullptr);
  EXPECT_EQ(windowClass.hCursor, LoadCursorW(nullptr, kArrowCursor));
  // A new window is not repositioned: the placement stays empty.
  ExpectPlacement(target.Placement(), 0, 0, 0, 0);
  EXPECT_EQ(target.WidthPercent(), 100.0);
  EXPECT_EQ(target.HeightPercent(), 100.0);
}

TEST_F(TargetWindowTest, LaterCreatesMoveTheWindowOnlyWhenThePlacementChanged) {
  ParentWindow& parent = *parent_;
  CTargetWindow target;
  const HWND parentHwnd = parent.GetSafeHwnd();
  ASSERT_EQ(target.Create(RECT{0, 0, 800, 600}, parentHwnd), 1);
  const HWND hwnd = target.GetSafeHwnd();
  ExpectRect(RectInParent(hwnd), 40, 30, 720, 480);
  ExpectPlacement(target.Placement(), 0, 0, 0, 0);

  // The empty placement differs from the new one: both percentages are 0 and the window moves.
  EXPECT_EQ(target.Create(RECT{0, 0, 1000, 800}, parentHwnd), 1);
  EXPECT_EQ(target.GetSafeHwnd(), hwnd);
  EXPECT_EQ(target.WidthPercent(), 0.0);
  EXPECT_EQ(target.HeightPercent(), 0.0);
  ExpectRect(RectInParent(hwnd), 50, 40, 900, 640);
  ExpectPlacement(target.Placement(), 50, 40, 950, 680);

  // The same rectangle again: nothing moves, not even a window moved by someone else.
  MoveWindow(hwnd, 5, 5, 100, 100, TRUE);
  EXPECT_EQ(target.Create(RECT{0, 0, 1000, 800}, parentHwnd), 1);
  EXPECT_EQ(target.WidthPercent(), 100.0);
  EXPECT_EQ(target.HeightPercent(), 100.0);
  ExpectRect(RectInParent(hwnd), 5, 5, 100, 100);

  EXPECT_EQ(target.Create(RECT{0, 0, 800, 600}, parentHwnd), 1);
  EXPECT_DOUBLE_EQ(target.WidthPercent(), 125.0);
  EXPECT_DOUBLE_EQ(target.HeightPercent(), 640.0 / 480.0 * 100.0);
  ExpectRect(RectInParent(hwnd), 40, 30, 720, 480);
  ExpectPlacement(target.Placement(), 40, 30, 760, 510);
}

TEST_F(TargetWindowTest, CreateWithoutAParentFailsAndIsNotRetried) {
  CTargetWindow target;
  EXPECT_EQ(target.Create(RECT{0, 0, 800, 600}, nullptr), 0);  // a child needs a parent
  EXPECT_TRUE(target.IsCreated());
  ParentWindow& parent = *parent_;
  EXPECT_EQ(target.Create(RECT{0, 0, 800, 600}, parent.GetSafeHwnd()), 0);
  EXPECT_EQ(target.GetSafeHwnd(), nullptr);
}

TEST_F(TargetWindowTest, PaintingFillsTheWindowWithItsColour) {
  ParentWindow& parent = *parent_;
  CTargetWindow target;
  ASSERT_EQ(target.Create(parent.GetClientRect(), parent.GetSafeHwnd()), 1);
  RECT screenRect = {};
  GetWindowRect(target.GetSafeHwnd(), &screenRect);
  const POINT centre = {(screenRect.left + screenRect.right) / 2,
                        (screenRect.top + screenRect.bottom) / 2};
  for (COLORREF colour : {RGB(255, 255, 255), RGB(12, 200, 34), RGB(0, 0, 0)}) {
    target.SetColor(colour);
    RedrawWindow(target.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(ScreenShows(target.GetSafeHwnd(), centre, colour));
  }
}

}  // namespace
