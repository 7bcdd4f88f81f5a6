/*
 * Puts CJXButton objects on a topmost popup host window and checks them through the pixels they
 * paint, their state queries and the clicks the host counts. The suite fixture creates the host
 * once. Each test adds buttons with AddButton, which creates a standard BUTTON child, subclasses
 * it and applies the skin, and TearDown destroys them all before the next test. Pixel checks poll
 * the screen while pumping this thread's messages, because painting happens only as queued paint
 * messages are dispatched. Mouse state is driven both by real input, so that leave tracking sees
 * the cursor, and by messages sent straight to a button.
 */
#include "app/jx_button_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/resources/asset_colors.h"
#include "framework/window_class_win.h"

namespace {

// Turns a 0xRRGGBB value into a COLORREF, which keeps red in the lowest byte; for example 0x102030
// becomes RGB(0x10, 0x20, 0x30), stored as 0x00302010.
COLORREF FromRgb(uint32_t rgb) { return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }
const COLORREF kNormal = FromRgb(kSkinNormalRgb);
const COLORREF kDown = FromRgb(kSkinDownRgb);
const COLORREF kHover = FromRgb(kSkinHoverRgb);
// Set as every button's text colour, so caption pixels can be found by comparing against it.
const COLORREF kRed = RGB(255, 0, 0);

// Dispatches only the messages already queued for this thread and returns once the queue is empty;
// it never blocks waiting for new ones.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Pumps messages until the screen pixel at `at` has colour `want` (2 s at most); the colour
// last read.
COLORREF WaitForScreenPixel(POINT at, COLORREF want) {
  HDC screen = GetDC(nullptr);
  COLORREF seen = CLR_INVALID;
  // 200 rounds of 10 ms give the 2 s limit; each round pumps before reading, so pending repaints
  // reach the screen first.
  for (int i = 0; i < 200; ++i) {
    Pump();
    seen = GetPixel(screen, at.x, at.y);
    if (seen == want) break;
    Sleep(10);
  }
  ReleaseDC(nullptr, screen);
  return seen;
}

// The screen pixels of `rect` (screen coordinates), row by row.
std::vector<COLORREF> ScreenPixels(const RECT& rect) {
  std::vector<COLORREF> pixels;
  HDC screen = GetDC(nullptr);
  // Row-major order: the pixel at (x, y) inside rect lands at index (y - top) * width + (x -
  // left), which the tests invert with i % width and i / width.
  for (LONG y = rect.top; y < rect.bottom; ++y)
    for (LONG x = rect.left; x < rect.right; ++x) pixels.push_back(GetPixel(screen, x, y));
  ReleaseDC(nullptr, screen);
  return pixels;
}

// Moves the cursor through the input queue, so that Windows sees the mouse leave a window.
void MoveMouseByInput(POINT screen) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  // Absolute mouse input measures both axes in 0..65536 across the primary screen; for example x =
  // 960 on a 1920-wide screen maps to 32768.
  input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(input));
  // Pumps after the move so the messages it produced are handled before the caller inspects button
  // state.
  Pump();
}

// The parent of the test buttons: a plain framework window, which reflects WM_DRAWITEM to
// the buttons and counts their clicks.
class Host : public CWnd {
 public:
  // Reset to zero in SetUp, so each test counts only its own clicks.
  int clicks = 0;

 protected:
  // Counts BN_CLICKED notifications only, yet returns true for every command whatever its
  // notification code.
  bool OnCommand(WPARAM wParam, LPARAM) override {
    if (HIWORD(wParam) == BN_CLICKED) ++clicks;
    return true;
  }
};

// The host origin in screen coordinates and each button's size; kFarAway is derived from the host
// origin.
constexpr int kHostX = 100, kHostY = 100, kButtonW = 120, kButtonH = 40;

class JxButtonWindow : public ::testing::Test {
 protected:
  // Runs once per suite, so the host lives across all tests. WS_EX_TOPMOST keeps ordinary windows
  // from covering the pixels being read.
  static void SetUpTestSuite() {
    std::wstring cls = RegisterFrameworkWindowClass(
        0, LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
        reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr);
    // 600 by 200 holds four columns of 140 px: column 3 starts at 10 + 3 * 140 = 430 and ends at
    // 550.
    RECT rect = {kHostX, kHostY, kHostX + 600, kHostY + 200};
    host_ = new Host;
    host_->CreateEx(WS_EX_TOPMOST, cls.c_str(), L"Skinned button", WS_POPUP | WS_VISIBLE, rect,
                    nullptr, 0);
    Pump();
  }
  static void TearDownTestSuite() {
    host_->DestroyWindow();
    delete host_;
    host_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(nullptr, host_->GetSafeHwnd());
    host_->clicks = 0;
  }
  // The handle is read before the wrapper is released, and the window is destroyed only
  // afterwards. The final pump handles the destruction messages before the next test starts.
  void TearDown() override {
    for (auto& button : buttons_) {
      HWND hwnd = button->GetSafeHwnd();
      button.reset();
      ::DestroyWindow(hwnd);
    }
    buttons_.clear();
    Pump();
  }

  // A skinned button of `style` at column `column` of the host, subclassed as the dialog's
  // controls are.
  CJXButton& AddButton(const wchar_t* caption, DWORD style, int column, int id) {
    // Column c places the button at x = 10 + c * 140 in host client coordinates, always at y
    // 20..60; for example column 1 spans 150..270. The id is the control id the host sees in
    // WM_COMMAND.
    HWND hwnd = CreateWindowExW(0, L"BUTTON", caption, WS_CHILD | WS_VISIBLE | style,
                                10 + column * (kButtonW + 20), 20, kButtonW, kButtonH,
                                host_->GetSafeHwnd(), reinterpret_cast<HMENU>(INT_PTR{id}),
                                GetModuleHandleW(nullptr), nullptr);
    // The stock GUI font, which the caption test later selects again to measure one line's height.
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    buttons_.push_back(std::make_unique<CJXButton>());
    CJXButton& button = *buttons_.back();
    // After this, the tests find BS_OWNERDRAW in the low style bits, while Behaviour() still
    // reports the push, check-box or radio kind of the original style.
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
  // Mouse messages carry client coordinates, with x in the low word and y in the high word.
  static LPARAM ClientPoint(const CJXButton& button, POINT screen) {
    ScreenToClient(button.GetSafeHwnd(), &screen);
    return MAKELPARAM(screen.x, screen.y);
  }
  // Puts the cursor on `screen` and tells the button, as the mouse would.
  static void MoveMouse(CJXButton& button, POINT screen, WPARAM flags = 0) {
    MoveMouseByInput(screen);
    button.SendMessage(WM_MOUSEMOVE, flags, ClientPoint(button, screen));
  }

  static Host* host_;
  std::vector<std::unique_ptr<CJXButton>> buttons_;
};

Host* JxButtonWindow::host_ = nullptr;

// Screen point (600, 280): inside the host, but 180 px below its top and so below the buttons'
// band at y 20..60. It lies over no button.
const POINT kFarAway = {kHostX + 500, kHostY + 180};

}  // namespace

TEST_F(JxButtonWindow, FacesFollowHoverPressAndDrag) {
  CJXButton& button = AddButton(L"Start", BS_PUSHBUTTON, 0, 1001);
  // The low four style bits hold the button type, which subclassing replaced.
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), button.GetStyle() & 0x0F);
  MoveMouseByInput(kFarAway);
  const POINT face = FacePoint(button), centre = Centre(button);
  EXPECT_EQ(kNormal, WaitForScreenPixel(face, kNormal)) << "normal face: bitmap 137";

  MoveMouse(button, centre);
  EXPECT_TRUE(button.IsHovering());
  EXPECT_EQ(kHover, WaitForScreenPixel(face, kHover)) << "hover face: bitmap 138";

  MoveMouseByInput(kFarAway);  // the leave tracking reports it
  EXPECT_EQ(kNormal, WaitForScreenPixel(face, kNormal)) << "the face after the mouse left";
  EXPECT_FALSE(button.IsHovering());

  MoveMouseByInput(centre);
  // Sent directly rather than through SendInput. The press must take the mouse capture, which the
  // next check reads.
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(button, centre));
  EXPECT_TRUE(button.IsPressing());
  EXPECT_EQ(button.GetSafeHwnd(), GetCapture());
  EXPECT_EQ(kDown, WaitForScreenPixel(face, kDown)) << "down face: bitmap 135";

  // Dragging off with the button still held shows the normal face; dragging back shows the down
  // face again.
  MoveMouse(button, kFarAway, MK_LBUTTON);
  EXPECT_EQ(kNormal, WaitForScreenPixel(face, kNormal)) << "dragged off the button";
  MoveMouse(button, centre, MK_LBUTTON);
  EXPECT_EQ(kDown, WaitForScreenPixel(face, kDown)) << "dragged back onto the button";

  // Releasing over the button counts exactly one BN_CLICKED at the host.
  button.SendMessage(WM_LBUTTONUP, 0, ClientPoint(button, centre));
  EXPECT_FALSE(button.IsPressing());
  EXPECT_EQ(1, host_->clicks);
  MoveMouse(button, centre);
  EXPECT_EQ(kHover, WaitForScreenPixel(face, kHover)) << "released over the button";
  EXPECT_EQ(0, button.GetCheckState()) << "a push button keeps no check";
  // The button reports WM_ERASEBKGND as handled by returning 1.
  EXPECT_EQ(1, button.SendMessage(WM_ERASEBKGND, 0, 0));
}

TEST_F(JxButtonWindow, CaptionCentredOnOneLineAndGreyTwiceWhenDisabled) {
  CJXButton& button = AddButton(L"Go\nNow", BS_PUSHBUTTON, 0, 1001);
  MoveMouseByInput(kFarAway);
  const POINT face = FacePoint(button);
  ASSERT_EQ(kNormal, WaitForScreenPixel(face, kNormal));
  const RECT rect = ScreenRect(button);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;

  std::vector<COLORREF> pixels = ScreenPixels(rect);
  // Starts inverted, so the first red pixel sets all four sides; right stays -1 when no red pixel
  // exists, which the assert below detects.
  RECT box = {width, height, -1, -1};
  for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
    if (pixels[i] != kRed) continue;
    const int x = i % width, y = i / width;
    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, x), std::max<LONG>(box.bottom, y)};
  }
  ASSERT_GE(box.right, 0) << "no caption in the text colour";
  TEXTMETRICW metrics = {};
  HDC dc = GetDC(button.GetSafeHwnd());
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(button.GetSafeHwnd(), dc);
  // "Go\nNow" is drawn on a single line: the red area is no taller than one line of the same font.
  EXPECT_LE(box.bottom - box.top, metrics.tmHeight) << "the caption is one line";
  EXPECT_NEAR(width / 2.0, (box.left + box.right) / 2.0, 3.0) << "centred across";
  EXPECT_NEAR(height / 2.0, (box.top + box.bottom) / 2.0, 3.0) << "centred up and down";

  button.EnableWindow(false);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), grey = GetSysColor(COLOR_GRAYTEXT);
  // The grey pass is the last; wait until some grey shows.
  for (int i = 0; i < 100; ++i) {
    Pump();
    pixels = ScreenPixels(rect);
    if (std::count(pixels.begin(), pixels.end(), grey) > 0) break;
    Sleep(20);
  }
  EXPECT_EQ(kNormal, WaitForScreenPixel(face, kNormal)) << "disabled face: bitmap 137";
  int greyCount = 0, highlightCount = 0, redCount = 0, shadowed = 0;
  for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
    const int x = i % width, y = i / width;
    highlightCount += pixels[i] == highlight;
    redCount += pixels[i] == kRed;
    if (pixels[i] != grey) continue;
    ++greyCount;
    // The highlight pass lies one pixel right of and below the grey one.
    if (x + 1 < width && y + 1 < height) {
      COLORREF below = pixels[(y + 1) * width + x + 1];
      // The neighbour may itself be grey where the grey pass overlaps the highlight pass.
      shadowed += below == highlight || below == grey;
    }
  }
  EXPECT_GT(greyCount, 0);
  EXPECT_GT(highlightCount, 0);
  EXPECT_EQ(0, redCount) << "a disabled caption is not drawn in the text colour";
  EXPECT_EQ(greyCount, shadowed) << "every grey pixel has the highlight pass below right";
}

TEST_F(JxButtonWindow, CheckBoxAndPushBehaviours) {
  CJXButton& box = AddButton(L"box", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 10);
  CJXButton& push = AddButton(L"push", BS_DEFPUSHBUTTON, 1, 11);
  EXPECT_EQ(ButtonBehaviour::kCheckBox, box.Behaviour());
  EXPECT_EQ(ButtonBehaviour::kPush, push.Behaviour());
  EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), box.GetStyle() & 0x0F);
  MoveMouseByInput(kFarAway);

  // A push button ignores BM_SETCHECK: the next query still reads 0.
  push.SendMessage(BM_SETCHECK, 1);
  EXPECT_EQ(0, push.SendMessage(BM_GETCHECK));

  box.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  box.SendMessage(WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(1, box.SendMessage(BM_GETCHECK)) << "space checks the box";
  EXPECT_EQ(kDown, WaitForScreenPixel(FacePoint(box), kDown)) << "a checked box shows 135";
  box.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  box.SendMessage(WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(0, box.SendMessage(BM_GETCHECK)) << "space clears it again";
  // A key-down alone, with no key-up, for a key other than space.
  box.SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(0, box.SendMessage(BM_GETCHECK)) << "other keys do nothing";

  const POINT centre = Centre(box);
  MoveMouseByInput(centre);
  box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(box, centre));
  box.SendMessage(WM_LBUTTONUP, 0, ClientPoint(box, centre));
  EXPECT_EQ(1, box.SendMessage(BM_GETCHECK)) << "a click on the box toggles it";
  // Pressing and then releasing away from the box leaves the check from the previous click.
  box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(box, centre));
  MoveMouseByInput(kFarAway);
  box.SendMessage(WM_LBUTTONUP, 0, ClientPoint(box, kFarAway));
  EXPECT_EQ(1, box.SendMessage(BM_GETCHECK)) << "released off the box: no toggle";

  // The message returns 0 and clears the check, which brings back the normal face.
  EXPECT_EQ(0, box.SendMessage(UM_CLEAR_CHECK));
  EXPECT_EQ(0, box.SendMessage(BM_GETCHECK));
  EXPECT_EQ(kNormal, WaitForScreenPixel(FacePoint(box), kNormal));
}

TEST_F(JxButtonWindow, CheckingARadioClearsTheOthersOfItsGroup) {
  CJXButton& first = AddButton(L"a", BS_AUTORADIOBUTTON | WS_GROUP, 0, 20);
  CJXButton& second = AddButton(L"b", BS_AUTORADIOBUTTON, 1, 21);
  CJXButton& third = AddButton(L"c", BS_AUTORADIOBUTTON, 2, 22);
  CJXButton& other = AddButton(L"d", BS_AUTORADIOBUTTON | WS_GROUP, 3, 23);
  EXPECT_EQ(ButtonBehaviour::kRadio, first.Behaviour());
  // The fourth button begins its own group because of WS_GROUP, so its check must survive checks
  // in the first group.
  other.SendMessage(BM_SETCHECK, 1);
  first.SendMessage(BM_SETCHECK, 1);
  // Pumps so any messages queued by the check are handled before the states are read.
  Pump();
  EXPECT_EQ(1, first.SendMessage(BM_GETCHECK));
  third.SendMessage(BM_SETCHECK, 1);
  Pump();
  EXPECT_EQ(0, first.SendMessage(BM_GETCHECK));
  EXPECT_EQ(0, second.SendMessage(BM_GETCHECK));
  EXPECT_EQ(1, third.SendMessage(BM_GETCHECK));
  EXPECT_EQ(1, other.SendMessage(BM_GETCHECK)) << "another group keeps its check";

  second.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  second.SendMessage(WM_KEYUP, VK_SPACE, 0);
  Pump();
  EXPECT_EQ(1, second.SendMessage(BM_GETCHECK)) << "space checks a radio button";
  EXPECT_EQ(0, third.SendMessage(BM_GETCHECK));
  second.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  second.SendMessage(WM_KEYUP, VK_SPACE, 0);
  // A radio button is never unchecked by space; only BM_SETCHECK 0 clears it.
  EXPECT_EQ(1, second.SendMessage(BM_GETCHECK)) << "a second space keeps it checked";
  second.SendMessage(BM_SETCHECK, 0);
  EXPECT_EQ(0, second.SendMessage(BM_GETCHECK));
}

TEST_F(JxButtonWindow, DoubleClickPressesAndLosingTheFocusReleases) {
  CJXButton& button = AddButton(L"x", BS_PUSHBUTTON, 0, 30);
  const POINT centre = Centre(button);
  MoveMouseByInput(centre);
  // A double click starts a press just as a button-down does.
  button.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, ClientPoint(button, centre));
  EXPECT_TRUE(button.IsPressing());
  EXPECT_EQ(button.GetSafeHwnd(), GetCapture());
  // Losing the focus ends the press and gives up the capture.
  button.SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(button.IsPressing());
  EXPECT_NE(button.GetSafeHwnd(), GetCapture());
  // Moves the cursor away so the next test does not start in the hover state.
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
  // Setting text again reuses the same tooltip window and keeps a single tool, replacing only the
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
  // BM_SETSTATE shows the down face without a mouse press or capture.
  down.SendMessage(BM_SETSTATE, TRUE);
  disabled.EnableWindow(false);
  EXPECT_EQ(kNormal, WaitForScreenPixel(FacePoint(normal), kNormal));
  EXPECT_EQ(kHover, WaitForScreenPixel(FacePoint(hover), kHover));
  EXPECT_EQ(kDown, WaitForScreenPixel(FacePoint(down), kDown));
  // A disabled button keeps the normal face.
  EXPECT_EQ(kNormal, WaitForScreenPixel(FacePoint(disabled), kNormal));

  // Without the variable the test ends here; otherwise the variable holds milliseconds.
  const char* hold = std::getenv("JX_BUTTON_SHOWCASE_MS");
  if (hold == nullptr) return;
  RECT r;
  GetWindowRect(host_->GetSafeHwnd(), &r);
  // Prints the host window as left, top, width, height in screen coordinates.
  std::printf("showcase ready %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left,
              r.bottom - r.top);
  std::fflush(stdout);
  // atoi yields 0 for text that is not a number, so the loop below ends at once.
  const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(hold));
  // The signed difference survives the tick counter wrapping: with until = 5 after a wrap and a
  // current tick of 0xFFFFFFF0, the difference is 21, so the loop keeps waiting.
  while (static_cast<int>(until - GetTickCount()) > 0) {
    Pump();
    Sleep(20);
  }
}
