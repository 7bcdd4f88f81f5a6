// jx.exe's entry point: the application object does the rest.
#include <windows.h>

#include "app/jx_app_win.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  CWinApp* app = &theApp;
  return app == AfxGetApp() ? AfxWinMain(instance) : -1;
}
