/*
 * Implements the calibrator's setup and painting. The setters store the display identity, target
 * windows, notify window and meter key, and SetPatchColor paints the matching target window. The
 * calibrator owns its colour-maths module and deletes it when it is replaced and on destruction.
 * The window lookup uses the PnP id and display id, so SetDisplayPnpId and SetDisplayId must run
 * before any patch can be painted.
 */
#include "app/calibrator/display_calibrator_win.h"

#include "app/calibrator/color_math_module.h"
#include "app/displays/target_window_win.h"
#include "framework/text_convert.h"
#include "sdk/sdk_sleep.h"

CDisplayCalibrator::CDisplayCalibrator() = default;

CDisplayCalibrator::~CDisplayCalibrator() { delete m_colorMathModule; }

void CDisplayCalibrator::SetColorMathModule(CColorMathModule* module) {
  // The old module is deleted before the new one is kept.
  delete m_colorMathModule;
  m_colorMathModule = module;
}

void CDisplayCalibrator::SetDisplayPnpId(const char* pnpId) {
  m_pnpId = pnpId != nullptr ? pnpId : "";
  // The module is named only here, so a module set after this call stays unnamed.
  if (m_colorMathModule != nullptr) m_colorMathModule->SetName(m_pnpId);
  m_widePnpId = WidenBytes(m_pnpId);
}

void CDisplayCalibrator::SetDisplayId(int displayId) { m_displayId = displayId; }

int CDisplayCalibrator::GetDisplayId() { return m_displayId; }

int CDisplayCalibrator::SetTargetWindows(const TargetWindowList& windows) {
  m_targetWindows = windows;
  return 1;
}

void CDisplayCalibrator::SetNotifyWindow(const HWND* window) {
  if (window != nullptr) m_notifyWindow = *window;
}

void CDisplayCalibrator::SetSensorKey(const std::string& key) { m_sensorKey = key; }

int CDisplayCalibrator::OnMeasureDone() { return 1; }

CTargetWindow* CDisplayCalibrator::FindTargetWindow() const {
  CTargetWindow* window = FindTargetWindowOf(m_targetWindows, m_widePnpId, m_displayId);
  // A window object without a live HWND counts as absent, so nothing is painted into a destroyed
  // window.
  return window != nullptr && window->GetSafeHwnd() != nullptr ? window : nullptr;
}

int CDisplayCalibrator::SetPatchColor(const COLORREF* color) {
  CTargetWindow* window = color != nullptr ? FindTargetWindow() : nullptr;
  if (window != nullptr) {
    window->SetColor(*color);
    // Removes the cursor shape over the patch.
    SetCursor(nullptr);
    // Paints at once rather than waiting for a later paint message, so the patch is on screen when
    // the wait starts.
    window->PaintNow();
  }
  // The wait happens even when no window was found or the colour is null.
  SdkSleep(kPatchSettleMs);
  return 1;
}

int CDisplayCalibrator::ShowWhitePatch() {
  const COLORREF white = kWhite;
  return SetPatchColor(&white);
}

int CDisplayCalibrator::ShowPatch(const COLORREF* color) {
  SetPatchColor(color);
  return 1;
}
