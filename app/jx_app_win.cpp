#include "app/jx_app_win.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/app_exit_code.h"
#include "app/app_log_win.h"
#include "app/app_state_win.h"
#include "app/dialog/jx_dlg_win.h"
#include "app/measurement_guard_win.h"
#include "backends/product_drivers.h"
#include "sdk/driver_registry.h"

// The pieces of process-wide state that are built and destroyed, in the order they are
// defined here: at exit the display wrappers go first, then the meters, the exit text, the
// application object, the lock and last the log.
namespace {

struct AppLogOwner {
  ~AppLogOwner() {
    delete g_appLog;
    g_appLog = nullptr;
  }
};
AppLogOwner g_appLogOwner;

struct AppLock {
  AppLock() { InitializeCriticalSectionAndSpinCount(&g_lock, 1024); }
  ~AppLock() { DeleteCriticalSection(&g_lock); }
};

}  // namespace

CRITICAL_SECTION g_lock;
namespace {
AppLock g_appLock;
}  // namespace
CjxApp theApp;
std::wstring g_exitCodeString;
std::map<std::string, std::shared_ptr<CXSensor>> g_sensors;
std::vector<std::shared_ptr<ZPDisplay>> g_displays;

int g_exitCode = EC_METER_FOUND;
int g_meterType = 0;
HWND g_mainWnd = nullptr;
int g_paramIndex = 0;

CjxApp::CjxApp() {
  m_dwRestartManagerSupportFlags = kRestartSupport;
  CAppLog* log = new CAppLog();
  delete g_appLog;
  g_appLog = log;
}

// The class layer has no control container, shell manager or visual manager: the dialog is
// drawn with the system's own look. The back-ends are entered first, before the dialog's
// start-up enumerates the displays.
BOOL CjxApp::InitInstance() {
  RegisterProductDrivers(DriverRegistry());
  INITCOMMONCONTROLSEX controls = {};
  controls.dwSize = sizeof(controls);
  controls.dwICC = 0xFF;
  static_assert(sizeof(INITCOMMONCONTROLSEX) == 8, "common-controls record");
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  CoInitialize(nullptr);
  SetRegistryKey(L"Local AppWizard-Generated Applications");

  CMeasurementGuard guard;  // released only once the dialog and its measurement thread are gone
  CjxDlg dialog;
  // Another measurement of this session runs: nothing is shown or written, the exit code stays 1.
  if (ModeNeedsMeasurementGuard(dialog.CommandLine().m_mode) && !guard.TryAcquire()) return FALSE;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

int CjxApp::ExitInstance() {
  CWinApp::ExitInstance();
  CoUninitialize();
  return g_exitCode;
}
