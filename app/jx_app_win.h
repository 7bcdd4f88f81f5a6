// The application object of jx.exe.
#pragma once

#include "framework/win_app_win.h"

class CjxApp : public CWinApp {
 public:
  // Asks for restart support and creates the application log.
  CjxApp();

  // Registers the product's back-ends, starts the common controls and COM, runs the main
  // dialog modally; always FALSE, so the process ends through ExitInstance.
  BOOL InitInstance() override;
  // Ends COM; the result, g_exitCode, is the process exit code.
  int ExitInstance() override;
};

extern CjxApp theApp;
