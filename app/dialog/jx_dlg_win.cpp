/*
 * The main dialog's setup and dispatch. The constructor parses the command line. OnInitDialog
 * creates the test system, resets registry results for the mode, then runs the enum search or
 * prepares the target mode. WindowProc routes paint, size and the app's own messages. OnCommand
 * sends the start button's click to the handler for the mode. WM_CLOSE is swallowed while a
 * measurement runs.
 */
#include "app/dialog/jx_dlg_win.h"

#include "app/app_exit_code.h"
#include "app/app_log_win.h"
#include "app/app_registry_win.h"
#include "app/app_state_win.h"
#include "app/dialog/about_dlg_win.h"
#include "app/dialog/app_messages.h"
#include "app/dialog/resource.h"
#include "app/test_system/test_system_win.h"
#include "framework/gdi_win.h"
#include "framework/text_convert.h"
#include "framework/win_app_win.h"

namespace {

// OnInitDialog applies this value, and InitMode replaces it when the command line gives a
// calibration type.
constexpr int kDefaultCalibrationType = 5;

}  // namespace

CjxDlg::CjxDlg() : CDialogEx(IDD_JX_DIALOG), m_cmdInfo(g_paramIndex) {
  m_hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
  // The command line is parsed only when an application object exists.
  if (CWinApp* app = AfxGetApp()) app->ParseCommandLine(m_cmdInfo);
}

CjxDlg::~CjxDlg() {
  // The measurement thread uses this dialog and its test system, so it is waited for first; the
  // test system is destroyed last.
  WaitForMeasureThread();
  m_animation.DestroyWindow();
  m_startButton.DestroyWindow();
  m_testSystem.reset();
}

void CjxDlg::DoDataExchange() {
  CDialogEx::DoDataExchange();
  BindControl(IDC_START_BUTTON, m_startButton);
  BindControl(IDC_ANIMATION, m_animation);
}

DWORD CjxDlg::GetRegistryValue(const std::wstring& name) {
  AppLogText(5, L"Entering CjxDlg::GetRegistryValue.\r\n");
  return ReadOrCreateAppValue(DefaultAppKey(), name);
}

BOOL CjxDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_calibrationType = kDefaultCalibrationType;
  AppLogText(5, L"Entering CjxDlg::OnInitDialog.\r\n");
  AddAboutItemToSystemMenu();
  InitIcons();
  // MeasureThreadProc posts its WM_CLOSE to g_mainWnd.
  g_mainWnd = GetSafeHwnd();
  CreateTestSystem();
  InitMode();
  // Returning FALSE tells the framework that the code has set the focus itself.
  return m_cmdInfo.m_mode == kModeEnum ? RunEnumMode() : PrepareTargetMode();
}

void CjxDlg::AddAboutItemToSystemMenu() {
  HMENU menu = GetSystemMenu(false);
  wchar_t text[64] = {};
  if (menu == nullptr) return;
  // If the string can't be loaded, no menu items are added; longer text is cut to 63 characters.
  if (LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUTBOX, text, 64) <= 0) return;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, text);
}

void CjxDlg::InitIcons() {
  SetIcon(m_hIcon, true);
  SetIcon(m_hIcon, false);
}

void CjxDlg::CreateTestSystem() {
  m_testSystem.reset(new CTestSystem());
  m_testSystem->Initialize();
}

// Makes sure the application key and "ExitCode" exist, clears the results of an earlier run
// for the two modes that write their own, then takes the command line's calibration type
// when it gave one.
void CjxDlg::InitMode() {
  GetRegistryValue(L"ExitCode");
  if (m_cmdInfo.m_mode == kModeEnum) CTestSystem::StartRunResults(EC_NO_METER);
  if (m_cmdInfo.m_mode == kModeCollect) CTestSystem::StartRunResults(EC_METER_FOUND);
  // -1 means the command line gave no calibration type.
  if (m_cmdInfo.m_calibrationType != -1) m_calibrationType = m_cmdInfo.m_calibrationType;
}

BOOL CjxDlg::RunEnumMode() {
  // Reading "Meter" first creates it if it is missing, before the search writes it.
  GetRegistryValue(L"Meter");
  const bool found = CTestSystem::FindSensors();
  if (found) {
    CTestSystem::AddRegistryValue(L"Meter");
    g_exitCode = EC_METER_FOUND;
  } else {
    g_exitCode = EC_NO_METER;
  }
  CTestSystem::AddRegistryValue(L"ExitCode");
  AppLog(5, L"CjxDlg::OnInitDialog(): ENUMERATE Meter %d, ExitCode %d \r\n", g_meterType,
         g_exitCode);
  // The close is posted, not sent, so it is handled after OnInitDialog returns. No measurement is
  // running, so WM_CLOSE passes.
  PostMessage(WM_CLOSE);
  return found ? TRUE : FALSE;
}

void CjxDlg::OnStart() {
  switch (m_cmdInfo.m_mode) {
    case kModeEnum:
      OnStartEnum();
      break;
    case kModeCollect:
      OnStartCollect();
      break;
    case kModeTestWindow:
      OnStartTestWindow();
      break;
    // A click does nothing in any mode other than these three.
    default:
      break;
  }
}

void CjxDlg::OnStartEnum() {
  GetRegistryValue(L"Meter");
  if (CTestSystem::FindSensors()) CTestSystem::AddRegistryValue(L"Meter");
  PostMessage(WM_CLOSE);
}

LRESULT CjxDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      OnSysCommand(wParam, lParam);
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(m_hIcon);
    case WM_CLOSE:
      // Because the thread sets m_measureFinished before posting its WM_CLOSE, its own close
      // request gets through.
      if (MeasurementRunning()) return 0;
      return CDialogEx::WindowProc(message, wParam, lParam);
    case WM_SIZE:
      // For WM_SIZE, the low and high words of lParam carry the new client width and height.
      OnSize(wParam, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_SIZING:
      OnSizing(wParam, lParam);
      return TRUE;
    case UM_REFRESH_ANIMATION:
    case UM_PLAY_ANIMATION:
    case UM_STOP_ANIMATION:
    case UM_CLOSE_ANIMATION:
    case UM_SEEK_FIRST_FRAME:
    case UM_SEEK_LAST_FRAME:
      return OnAnimationMessage(message);
    case UM_SHOW_PATCH:
      return OnShowPatch(wParam);
    case UM_MEASURE_DONE:
      return OnMeasureDone();
    default:
      return CDialogEx::WindowProc(message, wParam, lParam);
  }
}

bool CjxDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only BN_CLICKED from the start button is handled here; every other command goes to the base
  // class.
  if (LOWORD(wParam) == IDC_START_BUTTON && HIWORD(wParam) == BN_CLICKED) {
    OnStart();
    return true;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CjxDlg::OnSysCommand(WPARAM id, LPARAM) {
  // The low four bits of a system command ID are reserved for the system, so they are masked off
  // before comparing.
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  Default();
}

// Minimised: the icon centred on its background; otherwise the client area is black.
void CjxDlg::OnPaint() {
  CPaintDC dc(GetSafeHwnd());
  RECT client = GetClientRect();
  if (!IsIconic(GetSafeHwnd())) {
    FillSolidRect(dc.GetSafeHdc(), client, RGB(0, 0, 0));
    return;
  }
  // The default handling paints the icon's background before the icon is drawn.
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const int iconWidth = GetSystemMetrics(SM_CXICON);
  const int iconHeight = GetSystemMetrics(SM_CYICON);
  // The +1 rounds an odd difference up; for example, a 33 px client and a 32 px icon give x = 1.
  const int x = (client.right - client.left - iconWidth + 1) / 2;
  const int y = (client.bottom - client.top - iconHeight + 1) / 2;
  DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}
