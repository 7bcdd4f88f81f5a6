#include "sim/meter/screen_meter_win.h"

#include <windows.h>

#include <vector>

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  auto* list = reinterpret_cast<std::vector<MONITORINFO>*>(param);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) list->push_back(info);
  return TRUE;
}

// Windows' monitors, the primary first.
std::vector<MONITORINFO> MonitorsPrimaryFirst() {
  std::vector<MONITORINFO> all;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&all));
  std::vector<MONITORINFO> ordered;
  for (const MONITORINFO& m : all) {
    if (m.dwFlags & MONITORINFOF_PRIMARY) ordered.push_back(m);
  }
  for (const MONITORINFO& m : all) {
    if (!(m.dwFlags & MONITORINFOF_PRIMARY)) ordered.push_back(m);
  }
  return ordered;
}

// Wine paints a window into a buffer of its process and copies the buffer to the X screen
// when a thread of the process waits for messages, so the screen may not show yet what was
// painted a moment ago. The meter runs inside the painting program: a zero-length message
// wait on this thread copies everything the program has painted, and the pixel read after it
// (on the same X connection) is the screen as the program painted it.
void ShowWhatThisProcessPainted() { MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0); }

}  // namespace

bool ScreenMeterWin::Sample(uint32_t monitor, uint8_t rgb[3], std::string* where) {
  const std::vector<MONITORINFO> monitors = MonitorsPrimaryFirst();
  if (monitor >= monitors.size()) {
    *where = "monitor " + std::to_string(monitor) + " (Windows shows " +
             std::to_string(monitors.size()) + ")";
    return false;
  }
  const RECT& r = monitors[monitor].rcMonitor;
  const int x = r.left + (r.right - r.left) / 2;
  const int y = r.top + (r.bottom - r.top) / 2;
  *where = std::to_string(x) + "," + std::to_string(y);
  ShowWhatThisProcessPainted();
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  if (c == CLR_INVALID) return false;
  rgb[0] = GetRValue(c);
  rgb[1] = GetGValue(c);
  rgb[2] = GetBValue(c);
  return true;
}

void ScreenMeterWin::Wait(uint32_t ms) { Sleep(ms); }
