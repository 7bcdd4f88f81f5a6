/*
 * Drives real skinned buttons on screen. Each test creates standard BUTTON windows on one shared
 * topmost host and subclasses them as CJXButton with SetSkin and a red caption. It then sends
 * mouse, key and button messages and checks the button's state, the host's click count and the
 * colours read back from the screen. MoveMouseByInput moves the real cursor so the button's leave
 * tracking can fire, while MoveMouse also sends WM_MOUSEMOVE so the button reacts before the call
 * returns.
 */
#include "app/dialog/jx_button_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/dialog/resources/asset_colors.h"
#include "framework/window_class_win.h"
#include "tests/support/screen_wait_win.h"

namespace {

// Skin colours are kept as 0xRRGGBB, while a COLORREF stores red in the low byte. So the channels
// are taken apart and rebuilt with RGB, and 0x123456 becomes RGB(0x12, 0x34, 0x56).
COLORREF FromRgb(uint32_t rgb) { return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }
const COLORREF kNormal = FromRgb(kSkinNormalRgb);
const COLORREF kDown = FromRgb(kSkinDownRgb);
const COLORREF kHover = FromRgb(kSkinHoverRgb);
const COLORREF kRed = RGB(255, 0, 0);

// Moves the cursor through the input queue, so that Windows sees the mouse leave a window.
void MoveMouseByInput(POINT screen) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // Absolute mouse input takes coordinates scaled to 0..65536 across the primary screen, so a
  // point at half the screen width becomes 32768.
  input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(input));
  // Pumping lets the button handle the move, and any mouse-leave message, before the caller checks
  // it.
  PumpThreadMessages();
}

// The parent of the test buttons: a plain framework window, which reflects WM_DRAWITEM to
// the buttons and counts their clicks.
class Host : public CWnd {
 public:
  int clicks = 0;

 protected:
  // Returns true for every command. Only BN_CLICKED notifications are counted, so other
  // notifications from the buttons leave clicks unchanged.
  bool OnCommand(WPARAM wParam, LPARAM) override {
    if (HIWORD(wParam) == BN_CLICKED) ++clicks;
    return true;
  }
};

// Buttons sit in columns 140 pixels apart: their width plus a 20-pixel gap.
constexpr int kHostX = 100, kHostY = 100, kButtonW = 120, kButtonH = 40;

class JxButtonWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One host serves every test in the suite. It is topmost so that no other window covers the
    // pixels the tests read from the screen.
    std::wstring cls = RegisterFrameworkWindowClass(
        0, LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
        reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr);
    RECT rect = {kHostX, kHostY, kHostX + 600, kHostY + 200};
    host_ = new Host;
    host_->CreateEx(WS_EX_TOPMOST, cls.c_str(), L"Skinned button", WS_POPUP | WS_VISIBLE, rect,
                    nullptr, 0);
    LOGFONTW font = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfQuality = NONANTIALIASED_QUALITY;
    font_ = CreateFontIndirectW(&font);
    PumpThreadMessages();
  }
  static void TearDownTestSuite() {
    host_->DestroyWindow();
    delete host_;
    host_ = nullptr;
    DeleteObject(font_);
    font_ = nullptr;
  }
  void SetUp() override {
    // Every test needs the host, so a failed creation stops the test here.
    ASSERT_NE(nullptr, host_->GetSafeHwnd());
    host_->clicks = 0;
  }
  void TearDown() override {
    for (auto& button : buttons_) {
      HWND hwnd = button->GetSafeHwnd();
      // The handle is read before the object is released, since the released object can no longer
      // supply it.
      button.reset();
      ::DestroyWindow(hwnd);
    }
    buttons_.clear();
    PumpThreadMessages();
  }

  // A skinned button of `style` at column `column` of the host, subclassed as the dialog's
  // controls are.
  CJXButton& AddButton(const wchar_t* caption, DWORD style, int column, int id) {
    // Columns start 10 pixels in from the host's left edge, all on one row 20 pixels from its top.
    HWND hwnd =
        CreateWindowExW(0, L"BUTTON", caption, WS_CHILD | WS_VISIBLE | style,
                        10 + column * (kButtonW + 20), 20, kButtonW, kButtonH, host_->GetSafeHwnd(),
                        reinterpret_cast<HMENU>(INT_PTR{id}), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
    buttons_.push_back(std::make_unique<CJXButton>());
    CJXButton& button = *buttons_.back();
    // Once subclassed, the button is skinned and given a red text colour so the caption's pixels
    // can be found. Invalidate makes it repaint in the new look.
    EXPECT_TRUE(button.SubclassWindow(hwnd));
    button.SetSkin();
    button.SetTextColor(kRed);
    button.Invalidate();
    return button;
  }

  static RECT ScreenRect(const CJXButton& button) {
    RECT rect;
    GetWindowRect(button.GetSafeHwnd(), &rect);
    return rect;
  }
  // A point on the face away from the centred caption.
  static POINT FacePoint(const CJXButton& button) {
    RECT r = ScreenRect(button);
    return POINT{r.left + 4, (r.top + r.bottom) / 2};
  }
  static POINT Centre(const CJXButton& button) {
    RECT r = ScreenRect(button);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static LPARAM ClientPoint(const CJXButton& button, POINT screen) {
    ScreenToClient(button.GetSafeHwnd(), &screen);
    // Mouse messages carry client coordinates packed into lParam, so the screen point is converted
    // first.
    return MAKELPARAM(screen.x, screen.y);
  }
  // Puts the cursor on `screen` and tells the button, as the mouse would.
  static void MoveMouse(CJXButton& button, POINT screen, WPARAM flags = 0) {
    MoveMouseByInput(screen);
    // The real move puts the cursor where the message says, and the sent message makes the button
    // handle the move before returning.
    button.SendMessage(WM_MOUSEMOVE, flags, ClientPoint(button, screen));
  }

  // The screen at `at` shows `colour` on the host.
  static ::testing::AssertionResult Shows(POINT at, COLORREF colour) {
    return ScreenShows(host_->GetSafeHwnd(), at, colour);
  }

  static Host* host_;
  // The captions' font, without anti-aliasing: every pixel of a glyph is in the caption's
  // colour exactly, so the passes of a caption can be told apart on the screen.
  static HFONT font_;
  std::vector<std::unique_ptr<CJXButton>> buttons_;
};

Host* JxButtonWindow::host_ = nullptr;
HFONT JxButtonWindow::font_ = nullptr;

// Inside the host but below the row of buttons, at host y 180 while the buttons span 20 to 60, so
// a cursor there hovers none of them.
const POINT kFarAway = {kHostX + 500, kHostY + 180};

// A screen check: some pixel has `colour`.
ScreenCheck Showing(COLORREF colour) {
  return [colour](const std::vector<COLORREF>& pixels) {
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
  };
}

// The smallest box around the pixels of `colour` in rows of `width` pixels.
RECT BoxOf(const std::vector<COLORREF>& pixels, int width, COLORREF colour) {
  // The box starts inverted: larger than any position on the left and top, and -1 on the right and
  // bottom. The first matching pixel therefore sets every edge, and with no match the box stays
  // inverted. Right and bottom are the last matching column and row, not one past them.
  RECT box = {width, static_cast<LONG>(pixels.size()), -1, -1};
  for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
    if (pixels[i] != colour) continue;
    const int x = i % width, y = i / width;
    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, x), std::max<LONG>(box.bottom, y)};
  }
  return box;
}

// The pixels of a disabled caption: its grey and highlight passes, any in the text colour,
// and the grey ones with the highlight pass (or more grey) one pixel right of and below them.
struct CaptionCount {
  int grey = 0, highlight = 0, red = 0, shadowed = 0;
};

CaptionCount CountCaption(const std::vector<COLORREF>& pixels, int width, int height, COLORREF grey,
                          COLORREF highlight) {
  CaptionCount count;
  for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
    const int x = i % width, y = i / width;
    count.highlight += pixels[i] == highlight;
    count.red += pixels[i] == kRed;
    if (pixels[i] != grey) continue;
    ++count.grey;
    // Grey pixels in the last row or column have no neighbour below right, so they are never
    // counted as shadowed.
    if (x + 1 < width && y + 1 < height) {
      const COLORREF below = pixels[(y + 1) * width + x + 1];
      count.shadowed += below == highlight || below == grey;
    }
  }
  return count;
}

}  // namespace

TEST_F(JxButtonWindow, FacesFollowHoverPressAndDrag) {
  CJXButton& button = AddButton(L"Start", BS_PUSHBUTTON, 0, 1001);
  // Subclassing makes the button owner-drawn; the low four style bits hold the button type.
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), button.GetStyle() & 0x0F);
  MoveMouseByInput(kFarAway);
  const POINT face = FacePoint(button), centre = Centre(button);
  EXPECT_TRUE(Shows(face, kNormal)) << "normal face: bitmap 137";

  MoveMouse(button, centre);
  EXPECT_TRUE(button.IsHovering());
  EXPECT_TRUE(Shows(face, kHover)) << "hover face: bitmap 138";

  // Only the real cursor moves here. The button learns of the leave through its mouse tracking,
  // not from a sent message.
  MoveMouseByInput(kFarAway);  // the leave tracking reports it
  EXPECT_TRUE(Shows(face, kNormal)) << "the face after the mouse left";
  EXPECT_FALSE(button.IsHovering());

  MoveMouseByInput(centre);
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(button, centre));
  EXPECT_TRUE(button.IsPressing());
  // Pressing captures the mouse, so moves off the button still reach it during a drag.
  EXPECT_EQ(button.GetSafeHwnd(), GetCapture());
  EXPECT_TRUE(Shows(face, kDown)) << "down face: bitmap 135";

  // With the button held, dragging away shows the normal face and dragging back shows the down
  // face again, without a release.
  MoveMouse(button, kFarAway, MK_LBUTTON);
  EXPECT_TRUE(Shows(face, kNormal)) << "dragged off the button";
  MoveMouse(button, centre, MK_LBUTTON);
  EXPECT_TRUE(Shows(face, kDown)) << "dragged back onto the button";

  button.SendMessage(WM_LBUTTONUP, 0, ClientPoint(button, centre));
  EXPECT_FALSE(button.IsPressing());
  // A release over the button counts as one click on the host.
  EXPECT_EQ(1, host_->clicks);
  MoveMouse(button, centre);
  EXPECT_TRUE(Shows(face, kHover)) << "released over the button";
  EXPECT_EQ(0, button.GetCheckState()) << "a push button keeps no check";
  // A non-zero answer to WM_ERASEBKGND tells Windows the background needs no erasing.
  EXPECT_EQ(1, button.SendMessage(WM_ERASEBKGND, 0, 0));
}

TEST_F(JxButtonWindow, CaptionCentredOnOneLineAndGreyTwiceWhenDisabled) {
  // The caption holds a line break, yet its red pixels must fit in one text line's height and be
  // centred within 3 pixels both ways.
  CJXButton& button = AddButton(L"Go\nNow", BS_PUSHBUTTON, 0, 1001);
  MoveMouseByInput(kFarAway);
  const POINT face = FacePoint(button);
  ASSERT_TRUE(Shows(face, kNormal));
  const RECT rect = ScreenRect(button);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;

  std::vector<COLORREF> pixels;
  // Reads the button's rectangle once red shows in it, and keeps those pixels for the
  // measurements.
  ASSERT_TRUE(ScreenRectSettles(host_->GetSafeHwnd(), rect, Showing(kRed), &pixels))
      << "the caption in the text colour";
  const RECT box = BoxOf(pixels, width, kRed);
  TEXTMETRICW metrics = {};
  HDC dc = GetDC(button.GetSafeHwnd());
  HGDIOBJ old = SelectObject(dc, font_);
  // The font's line height bounds the caption. The old font is put back and the DC released before
  // the checks.
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(button.GetSafeHwnd(), dc);
  EXPECT_LE(box.bottom - box.top, metrics.tmHeight) << "the caption is one line";
  EXPECT_NEAR(width / 2.0, (box.left + box.right) / 2.0, 3.0) << "centred across";
  EXPECT_NEAR(height / 2.0, (box.top + box.bottom) / 2.0, 3.0) << "centred up and down";

  button.EnableWindow(false);
  // A disabled caption is drawn in two passes, highlight and grey, so those colours are counted
  // instead of the red. The highlight pass lies one pixel right of and below the grey one.
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), grey = GetSysColor(COLOR_GRAYTEXT);
  // The grey pass is painted last.
  ASSERT_TRUE(ScreenRectSettles(host_->GetSafeHwnd(), rect, Showing(grey), &pixels))
      << "the disabled caption";
  EXPECT_TRUE(Shows(face, kNormal)) << "disabled face: bitmap 137";
  const CaptionCount count = CountCaption(pixels, width, height, grey, highlight);
  EXPECT_GT(count.grey, 0);
  EXPECT_GT(count.highlight, 0);
  EXPECT_EQ(0, count.red) << "a disabled caption is not drawn in the text colour";
  // Equal counts mean every grey pixel has the offset pass beside it, which also requires that no
  // grey pixel lies on the last row or column.
  EXPECT_EQ(count.grey, count.shadowed) << "every grey pixel has the highlight pass below right";
}

TEST_F(JxButtonWindow, CheckBoxAndPushBehaviours) {
  CJXButton& box = AddButton(L"box", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 10);
  CJXButton& push = AddButton(L"push", BS_DEFPUSHBUTTON, 1, 11);
  // BS_AUTOCHECKBOX gives a check box and BS_DEFPUSHBUTTON a push button, matching the style
  // rules.
  EXPECT_EQ(ButtonBehaviour::kCheckBox, box.Behaviour());
  EXPECT_EQ(ButtonBehaviour::kPush, push.Behaviour());
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), box.GetStyle() & 0x0F);
  MoveMouseByInput(kFarAway);

  // A push button still reports unchecked after BM_SETCHECK 1.
  push.SendMessage(BM_SETCHECK, 1);
  EXPECT_EQ(0, push.SendMessage(BM_GETCHECK));

  // Each keyboard toggle sends the full space key-down and key-up pair.
  box.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  box.SendMessage(WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(1, box.SendMessage(BM_GETCHECK)) << "space checks the box";
  EXPECT_TRUE(Shows(FacePoint(box), kDown)) << "a checked box shows 135";
  box.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  box.SendMessage(WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(0, box.SendMessage(BM_GETCHECK)) << "space clears it again";
  box.SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(0, box.SendMessage(BM_GETCHECK)) << "other keys do nothing";

  const POINT centre = Centre(box);
  MoveMouseByInput(centre);
  box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(box, centre));
  box.SendMessage(WM_LBUTTONUP, 0, ClientPoint(box, centre));
  EXPECT_EQ(1, box.SendMessage(BM_GETCHECK)) << "a click on the box toggles it";
  box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(box, centre));
  // The press starts on the box but the release comes off it, so no click happens and the check
  // stays.
  MoveMouseByInput(kFarAway);
  box.SendMessage(WM_LBUTTONUP, 0, ClientPoint(box, kFarAway));
  EXPECT_EQ(1, box.SendMessage(BM_GETCHECK)) << "released off the box: no toggle";

  // UM_CLEAR_CHECK returns 0, unchecks the box and brings back the normal face.
  EXPECT_EQ(0, box.SendMessage(UM_CLEAR_CHECK));
  EXPECT_EQ(0, box.SendMessage(BM_GETCHECK));
  EXPECT_TRUE(Shows(FacePoint(box), kNormal));
}

TEST_F(JxButtonWindow, CheckingARadioClearsTheOthersOfItsGroup) {
  // WS_GROUP starts a group, so the first three buttons form one group and the fourth begins
  // another.
  CJXButton& first = AddButton(L"a", BS_AUTORADIOBUTTON | WS_GROUP, 0, 20);
  CJXButton& second = AddButton(L"b", BS_AUTORADIOBUTTON, 1, 21);
  CJXButton& third = AddButton(L"c", BS_AUTORADIOBUTTON, 2, 22);
  CJXButton& other = AddButton(L"d", BS_AUTORADIOBUTTON | WS_GROUP, 3, 23);
  EXPECT_EQ(ButtonBehaviour::kRadio, first.Behaviour());
  other.SendMessage(BM_SETCHECK, 1);
  first.SendMessage(BM_SETCHECK, 1);
  // Messages are pumped before the checks are read, so anything the check left queued for the
  // group has run.
  PumpThreadMessages();
  EXPECT_EQ(1, first.SendMessage(BM_GETCHECK));
  third.SendMessage(BM_SETCHECK, 1);
  PumpThreadMessages();
  EXPECT_EQ(0, first.SendMessage(BM_GETCHECK));
  EXPECT_EQ(0, second.SendMessage(BM_GETCHECK));
  EXPECT_EQ(1, third.SendMessage(BM_GETCHECK));
  EXPECT_EQ(1, other.SendMessage(BM_GETCHECK)) << "another group keeps its check";

  // Space on an unchecked radio button checks it and clears the one checked in its group. A second
  // space leaves it checked, since a radio click always asks to be checked.
  second.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  second.SendMessage(WM_KEYUP, VK_SPACE, 0);
  PumpThreadMessages();
  EXPECT_EQ(1, second.SendMessage(BM_GETCHECK)) << "space checks a radio button";
  EXPECT_EQ(0, third.SendMessage(BM_GETCHECK));
  second.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  second.SendMessage(WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(1, second.SendMessage(BM_GETCHECK)) << "a second space keeps it checked";
  // BM_SETCHECK 0 can still clear a radio button directly.
  second.SendMessage(BM_SETCHECK, 0);
  EXPECT_EQ(0, second.SendMessage(BM_GETCHECK));
}

TEST_F(JxButtonWindow, DoubleClickPressesAndLosingTheFocusReleases) {
  CJXButton& button = AddButton(L"x", BS_PUSHBUTTON, 0, 30);
  const POINT centre = Centre(button);
  MoveMouseByInput(centre);
  // A double-click starts a press just as a button-down does, capturing the mouse.
  button.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, ClientPoint(button, centre));
  EXPECT_TRUE(button.IsPressing());
  EXPECT_EQ(button.GetSafeHwnd(), GetCapture());
  // Losing the focus ends the press and gives up the capture without a click.
  button.SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(button.IsPressing());
  EXPECT_NE(button.GetSafeHwnd(), GetCapture());
  // The cursor is moved away so the next test does not start over this button.
  MoveMouseByInput(kFarAway);
}

TEST_F(JxButtonWindow, ToolTipIsCreatedOnceAndItsTextReplaced) {
  CJXButton& button = AddButton(L"t", BS_PUSHBUTTON, 0, 40);
  // No tooltip window exists until text is first set.
  EXPECT_EQ(nullptr, button.ToolTip().GetSafeHwnd());
  button.SetToolTipText(L"first");
  HWND tip = button.ToolTip().GetSafeHwnd();
  ASSERT_NE(nullptr, tip);
  EXPECT_EQ(1, button.ToolTip().GetToolCount());
  EXPECT_EQ(L"first", button.ToolTip().GetText(&button));
  button.SetToolTipText(L"second");
  // Setting the text again reuses the same tooltip window and its one tool, replacing only the
  // text.
  EXPECT_EQ(tip, button.ToolTip().GetSafeHwnd());
  EXPECT_EQ(1, button.ToolTip().GetToolCount());
  EXPECT_EQ(L"second", button.ToolTip().GetText(&button));
}

// Four buttons side by side in their four looks. With JX_BUTTON_SHOWCASE_MS set, the window
// stays up that long after a "showcase ready" line, for scripts/screenshot-button.sh.
TEST_F(JxButtonWindow, ShowcaseOfTheFourLooks) {
  CJXButton& normal = AddButton(L"normal", BS_PUSHBUTTON, 0, 50);
  CJXButton& hover = AddButton(L"hover", BS_PUSHBUTTON, 1, 51);
  CJXButton& down = AddButton(L"down", BS_PUSHBUTTON, 2, 52);
  CJXButton& disabled = AddButton(L"disabled", BS_PUSHBUTTON, 3, 53);
  MoveMouse(hover, Centre(hover));
  // BM_SETSTATE puts the button in its pushed look without a click.
  down.SendMessage(BM_SETSTATE, TRUE);
  disabled.EnableWindow(false);
  EXPECT_TRUE(Shows(FacePoint(normal), kNormal));
  EXPECT_TRUE(Shows(FacePoint(hover), kHover));
  EXPECT_TRUE(Shows(FacePoint(down), kDown));
  // A disabled button shows the normal face.
  EXPECT_TRUE(Shows(FacePoint(disabled), kNormal));

  const char* hold = std::getenv("JX_BUTTON_SHOWCASE_MS");
  if (hold == nullptr) return;
  RECT r;
  GetWindowRect(host_->GetSafeHwnd(), &r);
  std::printf("showcase ready %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left,
              r.bottom - r.top);
  std::fflush(stdout);
  // The hold time is in milliseconds. A value atoi cannot read gives 0, so the wait ends at once.
  const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(hold));
  // Comparing the signed difference keeps the loop correct when GetTickCount wraps.
  while (static_cast<int>(until - GetTickCount()) > 0) {
    // Pumping keeps the window painting and answering while it stays up.
    PumpThreadMessages();
    Sleep(20);
  }
}
