// screenprobe: prints the monitors Windows shows, one line each,
//   monitor I DEVICE LEFT,TOP WIDTHxHEIGHT [primary]
// in EnumDisplayMonitors order, then puts a small window of its own colour at the centre of each
// monitor and reads the screen DC's pixel there, waiting at most --timeout milliseconds (default
// 10000) for the paint to show:
//   pixel I X,Y RRGGBB want RRGGBB
// Exit codes: 0 every monitor read its colour back, 1 one did not, 2 bad usage or no monitor.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 64;

struct Monitor {
  MONITORINFOEXW info;
  POINT centre;
  COLORREF colour;
  HWND window;
};

BOOL CALLBACK CollectMonitor(HMONITOR handle, HDC, LPRECT, LPARAM param) {
  Monitor m = {};
  m.info.cbSize = sizeof m.info;
  if (GetMonitorInfoW(handle, &m.info))
    reinterpret_cast<std::vector<Monitor>*>(param)->push_back(m);
  return TRUE;
}

// A colour of its own for each monitor, none of them black, white or grey.
COLORREF ColourOf(size_t index) {
  static const COLORREF kColours[] = {RGB(200, 30, 40), RGB(20, 180, 60), RGB(10, 40, 220),
                                      RGB(230, 200, 20)};
  const size_t n = sizeof kColours / sizeof kColours[0];
  const BYTE step = static_cast<BYTE>(index / n);
  const COLORREF c = kColours[index % n];
  return RGB(GetRValue(c) ^ step, GetGValue(c) ^ step, GetBValue(c) ^ step);
}

LRESULT CALLBACK PatchProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wparam, lparam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
  RECT all = {0, 0, kSide, kSide};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  EndPaint(hwnd, &ps);
  return 0;
}

HWND ShowPatch(const Monitor& m) {
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"ScreenProbePatch", L"", WS_POPUP,
                              m.centre.x - kSide / 2, m.centre.y - kSide / 2, kSide, kSide, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  if (hwnd == nullptr) return nullptr;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(m.colour));
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
  return hwnd;
}

// Dispatches this thread's messages; the wait lets Wine copy what was painted to the screen.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, 0);
}

COLORREF ScreenPixel(POINT at) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = screen != nullptr ? GetPixel(screen, at.x, at.y) : CLR_INVALID;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return c;
}

// Whether every monitor's centre shows its colour, waiting at most timeoutMs for it.
bool AllReadBack(std::vector<Monitor>& monitors, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    Pump();
    bool all = true;
    for (const Monitor& m : monitors) all = all && ScreenPixel(m.centre) == m.colour;
    if (all || GetTickCount() - start >= timeoutMs) return all;
  }
}

void PrintColour(COLORREF c) {
  if (c == CLR_INVALID) {
    std::printf("invalid");
  } else {
    std::printf("%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  }
}

}  // namespace

int main(int argc, char** argv) {
  DWORD timeoutMs = 10000;
  if (argc == 3 && std::strcmp(argv[1], "--timeout") == 0) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || value == 0 || value > 600000) {
      std::fprintf(stderr, "screenprobe: --timeout takes 1 to 600000 milliseconds\n");
      return 2;
    }
    timeoutMs = static_cast<DWORD>(value);
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: screenprobe [--timeout MS]\n");
    return 2;
  }
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  if (monitors.empty()) {
    std::fprintf(stderr, "screenprobe: Windows shows no monitor\n");
    return 2;
  }
  WNDCLASSW cls = {};
  cls.lpfnWndProc = PatchProc;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = L"ScreenProbePatch";
  RegisterClassW(&cls);
  for (size_t i = 0; i < monitors.size(); ++i) {
    Monitor& m = monitors[i];
    const RECT& r = m.info.rcMonitor;
    std::printf("monitor %u %ls %ld,%ld %ldx%ld%s\n", static_cast<unsigned>(i), m.info.szDevice,
                r.left, r.top, r.right - r.left, r.bottom - r.top,
                (m.info.dwFlags & MONITORINFOF_PRIMARY) ? " primary" : "");
    m.centre = {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
    m.colour = ColourOf(i);
    m.window = ShowPatch(m);
  }
  const bool ok = AllReadBack(monitors, timeoutMs);
  for (size_t i = 0; i < monitors.size(); ++i) {
    const Monitor& m = monitors[i];
    std::printf("pixel %u %ld,%ld ", static_cast<unsigned>(i), m.centre.x, m.centre.y);
    PrintColour(ScreenPixel(m.centre));
    std::printf(" want ");
    PrintColour(m.colour);
    std::printf("\n");
    if (m.window != nullptr) DestroyWindow(m.window);
  }
  std::fflush(stdout);
  return ok ? 0 : 1;
}
