/*
 * Both waits loop the same way until kScreenWaitMs has passed: pump this thread's messages so Wine
 * copies its painting out, check that the test's window owns the probed points, read the screen,
 * and sleep kPollMs. ScreenRectSettles captures the whole rectangle into a 32-bit top-down DIB and
 * also needs two equal reads in a row.
 */
#include "tests/support/screen_wait_win.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr DWORD kPollMs = 10;

std::string Hex(COLORREF c) {
  if (c == CLR_INVALID) return "nothing";
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

std::string Where(POINT at) { return std::to_string(at.x) + "," + std::to_string(at.y); }

// The window at `at` as a message names it.
std::string Describe(POINT at) {
  HWND hwnd = WindowFromPoint(at);
  if (hwnd == nullptr) return "no window";
  char name[128] = "", title[128] = "";
  GetClassNameA(hwnd, name, sizeof name);
  GetWindowTextA(hwnd, title, sizeof title);
  return std::string("a window of class ") + name + " \"" + title + "\"";
}

COLORREF PixelAt(POINT at) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return c;
}

// Unsigned subtraction keeps the elapsed time right across the wrap of GetTickCount.
bool TimeIsUp(DWORD start) { return GetTickCount() - start >= kScreenWaitMs; }

// The centre and the four corners of `rect`.
std::vector<POINT> Probes(const RECT& rect) {
  // Right and bottom are exclusive, hence the minus one: for 10,10 to 20,20 the corners are 10,10,
  // 19,10, 10,19 and 19,19, and the centre is 15,15.
  return {{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2},
          {rect.left, rect.top},
          {rect.right - 1, rect.top},
          {rect.left, rect.bottom - 1},
          {rect.right - 1, rect.bottom - 1}};
}

// The first probe of `rect` that is not `window`'s, or nullptr.
const POINT* ForeignProbe(HWND window, const std::vector<POINT>& probes) {
  for (const POINT& p : probes) {
    if (!WindowIsAt(window, p)) return &p;
  }
  return nullptr;
}

::testing::AssertionResult NotSettled(const POINT* foreign, const RECT& rect) {
  auto failure = ::testing::AssertionFailure() << "after " << kScreenWaitMs << " ms ";
  if (foreign != nullptr) {
    return failure << "Windows shows " << Describe(*foreign) << " at " << Where(*foreign)
                   << ", not the test's window";
  }
  return failure << "the screen in " << Where({rect.left, rect.top}) << " to "
                 << Where({rect.right, rect.bottom}) << " is still changing or not as awaited";
}

}  // namespace

void PumpThreadMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool WindowIsAt(HWND window, POINT at) {
  HWND there = WindowFromPoint(at);
  return there != nullptr && (there == window || IsChild(window, there));
}

std::vector<COLORREF> ScreenPixels(const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  std::vector<COLORREF> pixels;
  // An empty or inverted rectangle gives no pixels, just as a failed capture does.
  if (width <= 0 || height <= 0) return pixels;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  // At 32 bits per pixel the rows need no padding, so the pixels lie in one run of width times
  // height values.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  if (bits != nullptr &&
      BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY)) {
    // GDI may batch the BitBlt; flushing makes sure it has written the bits before they are read
    // directly.
    GdiFlush();
    const auto* row = static_cast<const uint32_t*>(bits);
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int i = 0; i < width * height; ++i) {
      // Each DIB pixel holds blue, green and red in its low three bytes, so red is shifted down 16
      // and the value is repacked as a COLORREF that compares equal to RGB().
      pixels.push_back(RGB(row[i] >> 16 & 0xFF, row[i] >> 8 & 0xFF, row[i] & 0xFF));
    }
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

::testing::AssertionResult ScreenShows(HWND window, POINT at, COLORREF want) {
  const DWORD start = GetTickCount();
  for (;;) {
    PumpThreadMessages();
    const bool ours = WindowIsAt(window, at);
    const COLORREF seen = PixelAt(at);
    // Both must hold in the same round, so the right colour painted by another window is not
    // taken.
    if (ours && seen == want) return ::testing::AssertionSuccess();
    if (TimeIsUp(start)) {
      auto failure = ::testing::AssertionFailure()
                     << "after " << kScreenWaitMs << " ms the screen at " << Where(at) << " shows "
                     << Hex(seen) << ", not " << Hex(want);
      if (!ours)
        failure << ", and Windows shows " << Describe(at) << " there, not the test's window";
      return failure;
    }
    Sleep(kPollMs);
  }
}

::testing::AssertionResult ScreenRectSettles(HWND window, const RECT& rect, const ScreenCheck& done,
                                             std::vector<COLORREF>* pixels) {
  const std::vector<POINT> probes = Probes(rect);
  const DWORD start = GetTickCount();
  for (;;) {
    PumpThreadMessages();
    const POINT* foreign = ForeignProbe(window, probes);
    *pixels = ScreenPixels(rect);
    if (foreign == nullptr && done(*pixels)) {
      // A second read straight after shows whether a paint is still arriving; when it differs,
      // polling goes on from the newer pixels.
      const std::vector<COLORREF> again = ScreenPixels(rect);
      if (again == *pixels) return ::testing::AssertionSuccess();
      *pixels = again;
    }
    // foreign comes from this round's probes, so the message tells the last state seen.
    if (TimeIsUp(start)) return NotSettled(foreign, rect);
    Sleep(kPollMs);
  }
}
