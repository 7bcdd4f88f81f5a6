#include "framework/win_app_win.h"

#include <shellapi.h>

namespace {
CWinApp* g_currentApp = nullptr;
// The restart manager takes a command line of fewer characters than this.
constexpr size_t kMaxRestartCommandLine = 1024;

// The arguments as one line, each quoted, for the restart registration.
std::wstring JoinQuoted(const std::vector<std::wstring>& args) {
  std::wstring line;
  for (const std::wstring& arg : args) {
    if (!line.empty()) line += L' ';
    line += L'"' + arg + L'"';
  }
  return line;
}
}  // namespace

CWinApp::CWinApp() {
  if (g_currentApp == nullptr) g_currentApp = this;
}

CWinApp::~CWinApp() {
  if (g_currentApp == this) g_currentApp = nullptr;
}

CWinApp* AfxGetApp() { return g_currentApp; }

// Restarts get the arguments of this run, so the tool comes back in the same mode. A line too
// long for the restart manager, or an argument with a quote in it, is not registered.
BOOL CWinApp::InitInstance() {
  if ((m_dwRestartManagerSupportFlags & kRestartSupport) == 0) return TRUE;
  std::vector<std::wstring> args = ProcessArguments();
  for (const std::wstring& arg : args) {
    if (arg.find(L'"') != std::wstring::npos) return TRUE;
  }
  std::wstring line = JoinQuoted(args);
  if (line.size() >= kMaxRestartCommandLine) return TRUE;
  restartRegistered_ = SUCCEEDED(RegisterApplicationRestart(line.c_str(), 0));
  return TRUE;
}

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return ExitInstance();
}

std::vector<std::wstring> ProcessArguments() {
  std::vector<std::wstring> args;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (argv == nullptr) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(argv[i]);
  LocalFree(argv);
  return args;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
  ParseArguments(ProcessArguments(), info);
}

int AfxWinMain(HINSTANCE instance) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  app->m_hInstance = instance;
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}
