// The application object: one per process, built during static initialisation. The entry
// point hands control to it through AfxWinMain.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/command_line_info.h"

class CWnd;

class CWinApp {
 public:
  // Restart-manager support flag: restart the tool after a crash or an update.
  static constexpr DWORD kRestartSupport = 1;

  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The base registers the restart support asked for and returns TRUE. A FALSE from the
  // application skips the message loop: the process ends through ExitInstance.
  virtual BOOL InitInstance();
  // The process exit code; the base returns 0.
  virtual int ExitInstance();
  // The message loop, until WM_QUIT; then ExitInstance.
  virtual int Run();

  // Hands each argument of the process's command line after the program name to `info`.
  void ParseCommandLine(CCommandLineInfo& info) const;
  // The key under which the class layer would keep settings; kept, not used.
  void SetRegistryKey(const wchar_t* key) { registryKey_ = key != nullptr ? key : L""; }
  const std::wstring& RegistryKey() const { return registryKey_; }
  // Whether InitInstance registered the tool for restarts.
  bool RestartRegistered() const { return restartRegistered_; }

  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;
  DWORD m_dwRestartManagerSupportFlags = 0;

 private:
  std::wstring registryKey_;
  bool restartRegistered_ = false;
};

// The one application object, or null before it is built.
CWinApp* AfxGetApp();

// The process's arguments after the program name.
std::vector<std::wstring> ProcessArguments();

// The program: InitInstance, then Run or (after FALSE) ExitInstance. -1 when no application
// object exists.
int AfxWinMain(HINSTANCE instance);
