/*
 * Runs the main dialog modally on the test thread while a helper thread inspects it. The helper
 * finds the dialog by caption, checks its two children and the end of its system menu, opens the
 * About box through IDM_ABOUTBOX, reads its texts and closes it. It then posts WM_CLOSE, which
 * ends DoModal. Seen carries what the helper found, and the test reads it only after join. A
 * second test checks the application state that static initialisation sets up.
 */
#include "app/dialog/jx_dlg_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <thread>

#include "app/app_log_win.h"
#include "app/app_state_win.h"
#include "app/dialog/resource.h"
#include "tests/app/test_app_key_win.h"
#include "tests/support/scoped_replacement.h"

namespace {

// A visible top-level window of this process with that caption, waited for up to 20 s. A dialog
// is shown only after its initialisation, so its controls and menu are complete by then.
HWND WaitForWindow(const wchar_t* caption) {
  // 400 polls 50 ms apart give the 20 s limit; on timeout the result is null.
  for (int i = 0; i < 400; ++i) {
    HWND found = nullptr;
    // Passing the previous hit as the start continues the search among windows with the same
    // caption, so a match owned by another process is skipped.
    while ((found = FindWindowExW(nullptr, found, nullptr, caption)) != nullptr) {
      DWORD pid = 0;
      GetWindowThreadProcessId(found, &pid);
      if (pid == GetCurrentProcessId() && IsWindowVisible(found)) return found;
    }
    Sleep(50);
  }
  return nullptr;
}

std::wstring MenuText(HMENU menu, int position, UINT* id, UINT* type) {
  wchar_t text[128] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
  info.dwTypeData = text;
  info.cch = 127;
  if (!GetMenuItemInfoW(menu, position, TRUE, &info)) return L"<none>";
  *id = info.wID;
  *type = info.fType;
  return text;
}

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[128] = {};
  GetDlgItemTextW(dialog, id, text, 128);
  return text;
}

// What the helper thread saw of the running dialogs.
struct Seen {
  HWND main = nullptr;
  std::wstring lastItem, aboutVersion, aboutNote, aboutCaption;
  UINT lastId = 0, lastType = 0, separatorType = 0;
  bool animationChild = false, startButtonChild = false;
};

void Inspect(Seen* seen) {
  seen->main = WaitForWindow(L"Jaxora");
  if (seen->main == nullptr) return;
  seen->startButtonChild = GetDlgItem(seen->main, IDC_START_BUTTON) != nullptr;
  seen->animationChild = GetDlgItem(seen->main, IDC_ANIMATION) != nullptr;
  HMENU menu = GetSystemMenu(seen->main, FALSE);
  int count = GetMenuItemCount(menu);
  UINT id = 0;
  seen->lastItem = MenuText(menu, count - 1, &seen->lastId, &seen->lastType);
  MenuText(menu, count - 2, &id, &seen->separatorType);
  // The message is posted, not sent: a sent WM_SYSCOMMAND would block this thread until the About
  // box's modal loop returned.
  PostMessageW(seen->main, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
  HWND about = WaitForWindow(L"About jx");
  if (about != nullptr) {
    seen->aboutCaption = L"About jx";
    seen->aboutVersion = ItemText(about, IDC_ABOUT_VERSION);
    seen->aboutNote = ItemText(about, IDC_ABOUT_NOTE);
    PostMessageW(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Waits up to 10 s for the About box to go, so the WM_CLOSE below reaches the main dialog once
    // it is back in its own loop.
    for (int i = 0; i < 200 && IsWindow(about); ++i) Sleep(50);
  }
  PostMessageW(seen->main, WM_CLOSE, 0, 0);
}

}  // namespace

namespace {

// The dialog of jx.exe started without arguments: the test program's own arguments are no
// command line of the tool's.
class NoArgumentsDlg : public CjxDlg {
 public:
  // Overrides whatever the base constructor parsed, so the run has no mode, no target and no type.
  NoArgumentsDlg() {
    m_cmdInfo.m_mode = kModeNone;
    m_cmdInfo.m_targetPnpId.clear();
    m_cmdInfo.m_calibrationType = -1;
  }
};

}  // namespace

TEST(JxDlg, RunsUntilClosedAndOffersTheAboutBox) {
  const int exitCodeBefore = g_exitCode;
  ScopedAppKey appKey(L"JX dialog test");  // what the dialog reads and writes lands here
  ScopedReplacement<int> argumentsSeen(g_paramIndex,
                                       0);  // the dialog parses the process's arguments
  NoArgumentsDlg dialog;
  // Before the run the type is the -1 set above; the dialog's own initialisation turns it into 5.
  EXPECT_EQ(-1, dialog.CalibrationType());
  Seen seen;
  std::thread helper(Inspect, &seen);
  INT_PTR result = dialog.DoModal();
  // The join orders the helper's writes to seen before the checks below.
  helper.join();

  ASSERT_NE(nullptr, seen.main) << "no \"Jaxora\" window appeared";
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_EQ(seen.main, g_mainWnd);
  EXPECT_TRUE(seen.startButtonChild);
  EXPECT_TRUE(seen.animationChild);
  EXPECT_EQ(L"&About jx...", seen.lastItem);
  EXPECT_EQ(static_cast<UINT>(IDM_ABOUTBOX), seen.lastId);
  EXPECT_EQ(static_cast<UINT>(MFT_SEPARATOR), seen.separatorType & MFT_SEPARATOR);
  EXPECT_EQ(L"About jx", seen.aboutCaption) << "the about box did not open";
  EXPECT_EQ(L"jx, Version 1.0", seen.aboutVersion);
  EXPECT_FALSE(seen.aboutNote.empty());
  EXPECT_EQ(5, dialog.CalibrationType()) << "no type on the command line gives 5";
  EXPECT_EQ(exitCodeBefore, g_exitCode) << "a run without mode keyword keeps the exit code";

  // Even a run that leaves g_exitCode alone stores ExitCode, as a DWORD, under the scoped key.
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), appKey.ValueType(L"ExitCode"));
}

TEST(AppState, StaticInitialisationState) {
  ASSERT_NE(nullptr, GetAppLog());
  EXPECT_TRUE(g_displays.empty());
  EXPECT_TRUE(g_sensors.empty());
  // Succeeding proves the lock is initialised and free; it must be left again, or later tests
  // taking it would block.
  EXPECT_NE(FALSE, TryEnterCriticalSection(&g_lock)) << "g_lock is initialised";
  LeaveCriticalSection(&g_lock);
}
