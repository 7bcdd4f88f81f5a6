/*
 * Creates, places and paints the one-colour target window. Create makes the window on its first
 * call. Later calls compare the stored placement with the one the new parent rectangle gives, and
 * the window is moved and repainted only when the percentages are not both 100. Painting fills the
 * client area with the colour stored by the measurement thread, either on WM_PAINT or on the
 * kPaintNowMessage that PaintNow sends.
 */
#include "app/displays/target_window_win.h"

#include "framework/gdi_win.h"
#include "framework/window_class_win.h"

namespace {

// IDC_ARROW, as the wide calls take it.
const LPCWSTR kArrowCursor = MAKEINTRESOURCEW(32512);

TargetRect FromRect(const RECT& rect) {
  return TargetRect{rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

int CTargetWindow::Create(const RECT& parentClient, HWND parent) {
  const TargetRect client = FromRect(parentClient);
  if (m_created != 0) {
    // m_percent is carried over, so a dimension whose new size is 0 keeps its previous percentage.
    m_percent = ComparePlacements(m_placement, client, m_percent);
  } else {
    MakeWindow(client, parent);
  }
  // On the first call m_percent is still the default 100 by 100, so a newly made window is not
  // moved here; MakeWindow has already placed it.
  if (!m_percent.Unchanged()) {
    const TargetRect target = TargetPlacementIn(client);
    // SetWindowPos takes a width and a height, so the size functions are used rather than the
    // rectangle's right and bottom.
    SetWindowPos(HWND_TOPMOST, target.left, target.top, TargetWidthIn(client),
                 TargetHeightIn(client), SWP_SHOWWINDOW);
    // The placement is stored only after a move, and it is what the next Create compares against.
    m_placement = target;
    Invalidate(true);
  }
  return GetSafeHwnd() != nullptr ? 1 : 0;
}

void CTargetWindow::MakeWindow(const TargetRect& parentClient, HWND parent) {
  // When no class name comes back, no window is made but m_created is still set. Later calls then
  // only compare placements, and GetSafeHwnd decides Create's result.
  const std::wstring windowClass =
      RegisterFrameworkWindowClass(0, LoadCursorW(nullptr, kArrowCursor), nullptr, nullptr);
  const TargetRect target = TargetPlacementIn(parentClient);
  // CreateEx takes a rectangle, so right is left plus the width and bottom is top plus the height.
  const RECT rect = {target.left, target.top, target.left + TargetWidthIn(parentClient),
                     target.top + TargetHeightIn(parentClient)};
  if (!windowClass.empty()) {
    CreateEx(WS_EX_TOPMOST, windowClass.c_str(), L"", WS_CHILD | WS_VISIBLE | WS_BORDER, rect,
             parent, 0);
  }
  m_created = 1;
}

void CTargetWindow::OnPaint() {
  CPaintDC dc(GetSafeHwnd());
  if (dc.GetSafeHdc() == nullptr) return;
  FillSolidRect(dc.GetSafeHdc(), GetClientRect(), Color());
}

void CTargetWindow::PaintNow() { SendMessage(kPaintNowMessage); }

LRESULT CTargetWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    OnPaint();
    return 0;
  }
  if (message == kPaintNowMessage) {
    // This runs on the window's own thread, where RDW_UPDATENOW paints before the sent message
    // returns. That is what lets PaintNow wait for the paint.
    RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CTargetWindow* FindTargetWindowOf(const std::vector<std::shared_ptr<CTargetWindow>>& windows,
                                  const std::wstring& name, int displayId) {
  for (const std::shared_ptr<CTargetWindow>& window : windows) {
    // Both the name and the display id must match, so two displays that share one PnP id are told
    // apart. Null entries are skipped.
    if (window && window->Name() == name && window->DisplayId() == displayId) return window.get();
  }
  return nullptr;
}
