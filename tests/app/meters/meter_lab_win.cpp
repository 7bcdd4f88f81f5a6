/*
 * Builds the per-test meter lab and a full-screen colour patch. MeterLab writes the lab JSON into
 * its temporary folder and replaces the sensor factory so the SDK starts against that file; its
 * destructor lets go of the meters before the factory. Trace and TraceWith read the trace file
 * back line by line. ColourPatch covers the screen with a topmost popup whose window class has the
 * wanted colour as its background brush, and Shown checks the pixel at the screen centre.
 */
#include "tests/app/meters/meter_lab_win.h"

#include <windows.h>

#include <fstream>

#include "app/app_state_win.h"
#include "app/meters/sensor_factory_win.h"
#include "sim/lab/trace.h"
#include "tests/support/screen_wait_win.h"

MeterLab::MeterLab(const std::string& meters, const std::string& gpus)
    : labPath_(dir_.File("lab.json")), tracePath_(dir_.File("trace.txt")) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // SDK starts.
  std::ofstream(labPath_) << "{\"name\": \"meter test\", \"gpus\": " << gpus
                          << ", \"meters\": " << meters << "}\n";
  // Any factory left from before is dropped, so GetSensorFactory builds a new one.
  DestroySensorFactory();
  GetSensorFactory();
}

MeterLab::~MeterLab() {
  g_sensors.clear();  // this lab's meters give their SDK meters back while the SDK still runs
  DestroySensorFactory();
}

std::vector<std::string> MeterLab::Trace() const { return ReadTraceLines(tracePath_); }

std::vector<std::string> MeterLab::TraceWith(const std::string& text) const {
  std::vector<std::string> found;
  for (const std::string& line : Trace()) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

ColourPatch::ColourPatch(unsigned char r, unsigned char g, unsigned char b)
    : colour_(RGB(r, g, b)) {
  brush_ = CreateSolidBrush(colour_);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(brush_);
  wc.lpszClassName = L"JxMeterTestPatch";
  // Registering fails if the class already exists, and an old registration would keep an older
  // brush.
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
  RegisterClassW(&wc);
  window_ = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"patch", WS_POPUP | WS_VISIBLE, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                            nullptr, wc.hInstance, nullptr);
  // Paints at once, so the colour is on screen by the time the constructor returns.
  RedrawWindow(static_cast<HWND>(window_), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

::testing::AssertionResult ColourPatch::Shown() const {
  const POINT centre = {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
  return ScreenShows(static_cast<HWND>(window_), centre, colour_);
}

ColourPatch::~ColourPatch() {
  DestroyWindow(static_cast<HWND>(window_));
  UnregisterClassW(L"JxMeterTestPatch", GetModuleHandleW(nullptr));
  // Deleted last, after the class that uses it as a background is gone.
  DeleteObject(static_cast<HBRUSH>(brush_));
}
