// The tests create the common controls of jx.exe's dialogs (the animation control), as
// jx.exe's InitInstance does before its dialog runs.
#include <windows.h>
#include <commctrl.h>

namespace {
struct CommonControls {
  CommonControls() {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    InitCommonControlsEx(&controls);
  }
};
CommonControls g_commonControls;
}  // namespace
