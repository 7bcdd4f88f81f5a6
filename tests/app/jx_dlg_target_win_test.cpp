// The main dialog in its target modes: the patch rectangle, the layout pass on a live
// dialog, and a close request while the measurement thread runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "app/app_exit_code.h"
#include "app/app_registry_win.h"
#include "app/app_state_win.h"
#include "app/jx_dlg_layout.h"
#include "app/jx_dlg_win.h"
#include "app/resource.h"
#include "tests/support/scoped_replacement.h"

namespace {

HWND WaitForDialog() {
  for (int i = 0; i < 400; ++i) {
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, nullptr, L"Jaxora")) != nullptr) {
      DWORD pid = 0;
      GetWindowThreadProcessId(found, &pid);
      if (pid == GetCurrentProcessId() && IsWindowVisible(found)) return found;
    }
    Sleep(50);
  }
  return nullptr;
}

// The dialog with the mode and PnP id a command line would give, and no calibration type: the
// test program's own arguments are no command line of the tool's.
class TargetModeDlg : public CjxDlg {
 public:
  TargetModeDlg(int mode, const std::wstring& pnpId) {
    m_cmdInfo.m_mode = mode;
    m_cmdInfo.m_targetPnpId = pnpId;
    m_cmdInfo.m_calibrationType = -1;
  }
};

RECT ChildRectInClient(HWND dialog, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST(JxDlgTarget, ComputePatchRectCentresAThirdByFourSevenths) {
  struct Case {
    RECT monitor;
    RECT patch;
  };
  const Case cases[] = {{{0, 0, 1920, 1080}, {640, 231, 1280, 848}}, {{0, 0, 1280, 1024}, {426, 219, 853, 804}}};
  for (const Case& c : cases) {
    RECT out = {-1, -1, -1, -1};
    EXPECT_EQ(ComputePatchRect(c.monitor, out), 0);
    EXPECT_EQ(out.left, c.patch.left);
    EXPECT_EQ(out.top, c.patch.top);
    EXPECT_EQ(out.right, c.patch.right);
    EXPECT_EQ(out.bottom, c.patch.bottom);
  }
}

struct LayoutSeen {
  RECT client = {};
  RECT button = {};
  RECT animation = {};
  RECT animationBefore = {};
};

void ResizeAndLook(LayoutSeen* seen) {
  HWND dialog = WaitForDialog();
  if (dialog == nullptr) return;
  seen->animationBefore = ChildRectInClient(dialog, IDC_ANIMATION);
  SetWindowPos(dialog, nullptr, 100, 50, 660, 650, SWP_NOZORDER);
  GetClientRect(dialog, &seen->client);
  seen->button = ChildRectInClient(dialog, IDC_START_BUTTON);
  seen->animation = ChildRectInClient(dialog, IDC_ANIMATION);
  PostMessageW(dialog, WM_CLOSE, 0, 0);
}

TEST(JxDlgTarget, TheLayoutPassKeepsButtonAndAnimationInTheBottomStrip) {
  ScopedReplacement<int> argumentsSeen(g_paramIndex, 0);  // the dialog parses the process's arguments
  TargetModeDlg dialog(kModeNone, L"NONE001");
  LayoutSeen seen;
  std::thread helper(ResizeAndLook, &seen);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  helper.join();
  const int w = seen.client.right;
  const int h = seen.client.bottom;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  EXPECT_EQ(dialog.ClientWidth(), w);
  EXPECT_EQ(dialog.ClientHeight(), h);
  const DlgPlacement button = StartButtonPlacement(w, h);
  EXPECT_EQ(seen.button.left, button.x);
  EXPECT_EQ(seen.button.top, button.y);
  EXPECT_EQ(seen.button.right - seen.button.left, button.width);
  EXPECT_EQ(seen.button.bottom - seen.button.top, button.height);
  EXPECT_EQ(seen.animation.left, static_cast<int>(w * 0.05));
  EXPECT_EQ(seen.animation.top, button.y);
  // The layout pass moves the animation but keeps the size the first placement fixed (which is
  // 0 x 0 when, as here, the PnP id names no display and the dialog starts without a client area).
  EXPECT_EQ(seen.animation.right - seen.animation.left, static_cast<int>(dialog.AnimationWidth()))
      << "the animation keeps its first size";
  EXPECT_EQ(seen.animation.bottom - seen.animation.top, static_cast<int>(dialog.AnimationHeight()));
}

struct CloseSeen {
  bool buttonHiddenAndDisabled = false;
  bool openAfterClose = false;
  bool openAfterCancel = false;
};

// Holds the application lock, so the measurement thread waits at its registry write, and
// asks the dialog to close meanwhile.
void StartAndTryToClose(CloseSeen* seen) {
  HWND dialog = WaitForDialog();
  if (dialog == nullptr) return;
  HWND button = GetDlgItem(dialog, IDC_START_BUTTON);
  EnterCriticalSection(&g_lock);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_START_BUTTON, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  seen->buttonHiddenAndDisabled = !IsWindowVisible(button) && !IsWindowEnabled(button);
  Sleep(100);
  SendMessageW(dialog, WM_CLOSE, 0, 0);
  seen->openAfterClose = IsWindow(dialog) && IsWindowVisible(dialog);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  seen->openAfterCancel = IsWindow(dialog) && IsWindowVisible(dialog);
  LeaveCriticalSection(&g_lock);
}

TEST(JxDlgTarget, ACloseRequestDuringAMeasurementIsRefusedAndTheRunEndsWithItsCode) {
  ScopedReplacement<int> exitCode(g_exitCode, EC_METER_FOUND);
  ScopedReplacement<std::wstring> exitCodeString(g_exitCodeString, L"");
  ScopedReplacement<int> argumentsSeen(g_paramIndex, 0);
  TargetModeDlg dialog(kModeCollect, L"NONE001");  // matches no display: nothing to measure
  CloseSeen seen;
  std::thread helper(StartAndTryToClose, &seen);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "the thread's own WM_CLOSE ends the dialog";
  helper.join();
  EXPECT_TRUE(seen.buttonHiddenAndDisabled);
  EXPECT_TRUE(seen.openAfterClose);
  EXPECT_TRUE(seen.openAfterCancel);
  EXPECT_FALSE(dialog.MeasurementRunning());
  EXPECT_EQ(g_exitCode, EC_METER_FOUND);
  EXPECT_EQ(ReadOrCreateAppValue(DefaultAppKey(), L"ExitCode"), static_cast<DWORD>(EC_METER_FOUND));
}

}  // namespace
