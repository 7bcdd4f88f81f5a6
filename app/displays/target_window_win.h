// CTargetWindow: the child window of the main dialog in which the colour patches appear. It
// is filled with one colour and nothing else; the calibrator sets the colour and repaints.
// The test system gives it the monitor rectangle, the display's PnP id as its name and the
// display id before the first Create.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/displays/target_window_geometry.h"
#include "framework/wnd_win.h"

class CTargetWindow : public CWnd {
 public:
  CTargetWindow() = default;

  // Makes the window on the first call and places it inside `parentClient` of `parent` (see
  // target_window_geometry.h); later calls move it when the placement changed. 1 when the
  // window exists.
  int Create(const RECT& parentClient, HWND parent);
  void OnPaint();
  // Repaints the window in its colour and returns once it is painted, from any thread: the
  // thread that owns the window paints it while it handles the sent kPaintNowMessage. (A
  // RedrawWindow with RDW_UPDATENOW from another thread returns at once when the owner has
  // already begun a paint of its own, which may not be done yet.)
  void PaintNow();
  static constexpr UINT kPaintNowMessage = WM_USER + 1;

  const RECT& MonitorRect() const { return m_monitorRect; }
  void SetMonitorRect(const RECT& rect) { m_monitorRect = rect; }
  // Written by the measurement thread, read when painting.
  COLORREF Color() const { return m_color.load(); }
  void SetColor(COLORREF color) { m_color.store(color); }
  const std::wstring& Name() const { return m_name; }
  void SetName(const std::wstring& name) { m_name = name; }
  int DisplayId() const { return m_displayId; }
  void SetDisplayId(int id) { m_displayId = id; }

  bool IsCreated() const { return m_created != 0; }
  const TargetRect& Placement() const { return m_placement; }
  double WidthPercent() const { return m_percent.width; }
  double HeightPercent() const { return m_percent.height; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void MakeWindow(const TargetRect& parentClient, HWND parent);

  RECT m_monitorRect = {0, 0, 0, 0};
  std::atomic<COLORREF> m_color{0};
  int m_created = 0;
  TargetRect m_placement;
  TargetPercent m_percent;
  std::wstring m_name;
  int m_displayId = 0;
};

// The window of display `displayId` among `windows`, found by its name (the display's wide PnP
// id, same length and characters) and its display id: of two displays with one PnP id each
// keeps its own window. Null when there is none.
CTargetWindow* FindTargetWindowOf(const std::vector<std::shared_ptr<CTargetWindow>>& windows,
                                  const std::wstring& name, int displayId);
