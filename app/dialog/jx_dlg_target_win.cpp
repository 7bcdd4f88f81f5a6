// The main dialog in the target modes ("collect", "testwindow" and a command line without a
// mode): placing itself over the target display with its target window, start button and
// busy clip, the layout pass, the start button, the measurement thread and the animation
// messages. A dialog whose measurement thread runs cannot be ended (see EndUnlessMeasuring).
#include <cmath>

#include "app/app_exit_code.h"
#include "app/app_log_win.h"
#include "app/app_state_win.h"
#include "app/calibrator/measure_meter_check_win.h"
#include "app/dialog/app_messages.h"
#include "app/dialog/jx_dlg_layout.h"
#include "app/dialog/jx_dlg_win.h"
#include "app/dialog/resource.h"
#include "app/meters/meter_search.h"
#include "app/test_system/test_system_win.h"
#include "framework/text_convert.h"

namespace {

DlgRect ToDlgRect(const RECT& r) {
  return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
          static_cast<int>(r.bottom)};
}

void MoveTo(const CWnd& window, const DlgPlacement& p) {
  window.MoveWindow(p.x, p.y, p.width, p.height, true);
}

}  // namespace

int ComputePatchRect(const RECT& monitor, RECT& out) {
  const DlgRect patch = PatchRectFor(ToDlgRect(monitor));
  out = {patch.left, patch.top, patch.right, patch.bottom};
  return 0;
}

BOOL CjxDlg::PrepareTargetMode() {
  m_targetPnpId = NarrowLowBytes(m_cmdInfo.m_targetPnpId);
  PlaceOverTarget();
  PlaceStartButton();
  if (IsWindowVisible()) PlaceAnimation();
  m_animation.ShowWindow(SW_HIDE);
  m_layoutReady = 1;
  return FALSE;
}

// The dialog goes topmost over the centre of the target display; its WM_SIZE stores the
// client size, which the target window then fills.
void CjxDlg::PlaceOverTarget() {
  m_testSystem->AcquireTargetRects(GetSafeHwnd(), m_targetPnpId);
  RECT monitor = {0, 0, 0, 0};
  m_testSystem->GetTargetRect(monitor, m_cmdInfo.m_targetPnpId);
  RECT patch = {0, 0, 0, 0};
  ComputePatchRect(monitor, patch);
  const int width = std::abs(static_cast<int>(patch.right - patch.left));
  const int height = std::abs(static_cast<int>(patch.bottom - patch.top));
  SetWindowPos(HWND_TOPMOST, patch.left, patch.top, width, height, SWP_SHOWWINDOW);
  RECT target = {0, 0, width, height};
  if (m_clientWidth != 0 && m_clientHeight != 0) {
    target = {0, 0, static_cast<int>(m_clientWidth), static_cast<int>(m_clientHeight)};
    const DlgPlacement size = AnimationSize(m_clientWidth, m_clientHeight);
    m_animationHeight = size.height;
    m_animationWidth = size.width;
  }
  m_testSystem->CreateTargetWindow(target, m_cmdInfo.m_targetPnpId, GetSafeHwnd());
}

void CjxDlg::PlaceStartButton() {
  m_startButton.SetTextColor(RGB(255, 0, 0));
  m_startButton.SetToolTipText(L"");
  m_startButton.EnableWindow(true);
  m_startButton.SetSkin();
  const DlgPlacement p = InitialStartButtonPlacement(m_clientWidth, m_clientHeight);
  m_startButton.SetWindowPos(HWND_TOPMOST, p.x, p.y, p.width, p.height, SWP_SHOWWINDOW);
}

void CjxDlg::PlaceAnimation() {
  MoveTo(m_animation, InitialAnimationPlacement(m_clientWidth, m_clientHeight));
}

void CjxDlg::LayoutPass(const RECT& client) {
  LayoutStartButton(client);
  LayoutAnimation(client);
  LayoutTargetWindow(client);
}

// Each part keeps the client size first, whether or not it moves anything.
int CjxDlg::LayoutStartButton(const RECT& client) {
  m_clientWidth = std::abs(static_cast<double>(client.right - client.left));
  m_clientHeight = std::abs(static_cast<double>(client.bottom - client.top));
  if (IsWindowVisible()) {
    MoveTo(m_startButton,
           StartButtonPlacement(static_cast<int>(m_clientWidth), static_cast<int>(m_clientHeight)));
  }
  return 1;
}

int CjxDlg::LayoutAnimation(const RECT& client) {
  m_clientWidth = std::abs(static_cast<double>(client.right - client.left));
  m_clientHeight = std::abs(static_cast<double>(client.bottom - client.top));
  if (IsWindowVisible()) {
    MoveTo(m_animation,
           AnimationPlacement(static_cast<int>(m_clientWidth), static_cast<int>(m_clientHeight),
                              static_cast<int>(m_animationWidth),
                              static_cast<int>(m_animationHeight)));
  }
  return 1;
}

int CjxDlg::LayoutTargetWindow(const RECT& client) {
  m_clientWidth = std::abs(static_cast<double>(client.right - client.left));
  m_clientHeight = std::abs(static_cast<double>(client.bottom - client.top));
  if (IsWindowVisible() && m_layoutReady == 1 && m_testSystem) {
    const RECT target = {0, 0, static_cast<int>(m_clientWidth), static_cast<int>(m_clientHeight)};
    m_testSystem->MoveTargetWindow(target, WidenBytes(m_targetPnpId));
  }
  return 0;
}

void CjxDlg::OnSize(WPARAM, int cx, int cy) {
  Default();
  LayoutPass(RECT{0, 0, cx, cy});
  if (IsWindowVisible()) Invalidate(true);
}

void CjxDlg::OnSizing(WPARAM, LPARAM) {
  Default();
  LayoutPass(GetClientRect());
}

void CjxDlg::StartBusyClip() {
  m_animation.Open(IDR_BUSY_CLIP);
  m_animation.ShowWindow(SW_SHOW);
  m_animation.Play(0, 0xFFFF, static_cast<UINT>(-1));
}

void CjxDlg::OnStartCollect() {
  // One measurement thread per run: the hidden, disabled button sends nothing more, but a
  // BN_CLICKED can still reach the dialog from elsewhere (another program posting it).
  if (m_measureStarted) return;
  StartBusyClip();
  m_startButton.ShowWindow(SW_HIDE);
  m_startButton.EnableWindow(false);
  m_measureStarted = true;
  m_measureThread = CreateThread(nullptr, 0, MeasureThreadProc, this, 0, nullptr);
  if (m_measureThread == nullptr) {
    AppLog(0, L"CjxDlg::OnStart(): the measurement thread could not be started.\r\n");
    m_measureFinished = true;
    PostMessage(WM_CLOSE);
  }
}

void CjxDlg::OnStartTestWindow() {
  StartBusyClip();
  LayoutAnimation(GetClientRect());
  m_animation.ShowWindow(SW_SHOW);
  m_startButton.ShowWindow(SW_HIDE);
  m_startButton.EnableWindow(false);
  for (const std::string& pnpId : m_testSystem->PnpIds()) {
    if (WidenBytes(pnpId) != m_cmdInfo.m_targetPnpId) continue;
    m_testSystem->SelectDisplay(CTestSystem::DisplayIdFromPnpId(pnpId));
    m_testSystem->ShowWhitePatch();
    break;
  }
}

DWORD WINAPI CjxDlg::MeasureThreadProc(LPVOID dialog) {
  CjxDlg* self = static_cast<CjxDlg*>(dialog);
  self->RunMeasurement();
  CTestSystem::AddRegistryValue(L"ExitCode");
  self->m_measureFinished = true;
  PostMessageW(g_mainWnd, WM_CLOSE, 0, 0);
  return 0;
}

// Without a meter under the key (none attached, or no "enum" run before) nothing is measured
// and the files of an earlier run stay as they are: a run without readings never passes.
void CjxDlg::RunMeasurement() {
  const int meterType = static_cast<int>(GetRegistryValue(L"Meter"));
  CTestSystem::CreateSensor(meterType);
  const std::vector<std::string> pnpIds = m_testSystem->PnpIds();
  const std::wstring target = m_cmdInfo.m_targetPnpId;
  const std::string key = SensorKeyForMeterType(meterType);
  for (const std::string& pnpId : pnpIds) {
    if (WidenBytes(pnpId) != target) continue;
    if (RefuseMeasurementWithoutMeter(key)) return;
    m_testSystem->SelectDisplay(CTestSystem::DisplayIdFromPnpId(pnpId));
    m_testSystem->SetSensorKey(key);
    m_testSystem->SetCalType(m_calibrationType);
    m_testSystem->RunMeasurement();
    return;
  }
}

LRESULT CjxDlg::OnAnimationMessage(UINT message) {
  const bool playing = m_animation.IsPlaying();
  switch (message) {
    case UM_PLAY_ANIMATION:
      if (!playing) m_animation.Play(0, 0xFFFF, static_cast<UINT>(-1));
      break;
    case UM_STOP_ANIMATION:
      if (playing) m_animation.Stop();
      break;
    case UM_SEEK_FIRST_FRAME:
      m_animation.Play(0, 0, 1);
      break;
    case UM_SEEK_LAST_FRAME:
      m_animation.Play(0xFFFF, 0xFFFF, 1);
      break;
    case UM_CLOSE_ANIMATION:
      m_animation.Close();
      break;
    case UM_REFRESH_ANIMATION:
      if (playing) {
        RedrawWindow(m_animation.GetSafeHwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      } else {
        m_animation.Play(0, 0xFFFF, static_cast<UINT>(-1));
      }
      break;
    default:
      break;
  }
  return 0;
}

LRESULT CjxDlg::OnShowPatch(WPARAM color) {
  const COLORREF patch = static_cast<COLORREF>(color);
  if (m_testSystem) m_testSystem->ShowPatch(&patch);
  return 1;
}

LRESULT CjxDlg::OnMeasureDone() {
  if (m_testSystem) m_testSystem->OnMeasureDone();
  return 0;
}

void CjxDlg::OnOK() { EndUnlessMeasuring(IDOK); }

void CjxDlg::OnCancel() { EndUnlessMeasuring(IDCANCEL); }

void CjxDlg::EndUnlessMeasuring(INT_PTR result) {
  if (MeasurementRunning()) {
    AppLog(5,
           L"CjxDlg::EndUnlessMeasuring(): the measurement is running; the dialog stays open.\r\n");
    return;
  }
  WaitForMeasureThread();
  EndDialog(result);
}

// The handle is taken first, so a close request dispatched by the pump below finds no thread
// to wait for.
void CjxDlg::WaitForMeasureThread() {
  HANDLE thread = m_measureThread;
  m_measureThread = nullptr;
  if (thread == nullptr) return;
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  CloseHandle(thread);
}
