// The main dialog in its target modes: the patch rectangle, the layout pass on a live
// dialog, and the requests to end it while a measurement runs.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "app/app_exit_code.h"
#include "app/app_registry_win.h"
#include "app/app_state_win.h"
#include "app/calibrator/measurement_files_win.h"
#include "app/calibrator/patch_sequence.h"
#include "app/dialog/jx_dlg_layout.h"
#include "app/dialog/jx_dlg_win.h"
#include "app/dialog/resource.h"
#include "framework/text_convert.h"
#include "tests/app/meters/meter_lab_win.h"
#include "tests/app/test_app_key_win.h"
#include "tests/app/test_back_ends_win.h"
#include "tests/sdk/enumeration_fixture.h"
#include "tests/sdk/support/test_display.h"
#include "tests/support/lab_session.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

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
  const Case cases[] = {{{0, 0, 1920, 1080}, {640, 231, 1280, 848}},
                        {{0, 0, 1280, 1024}, {426, 219, 853, 804}}};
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
  ScopedAppKey appKey(L"JX dialog layout test");
  ScopedReplacement<int> argumentsSeen(g_paramIndex,
                                       0);  // the dialog parses the process's arguments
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
  bool measuring = false;
  bool openAfterClose = false;
  bool openAfterEnter = false;
  bool openAfterCancel = false;
  DWORD codeWhileMeasuring = 0;
};

// The three ways a user ends the dialog: the close box, Enter (IDOK) and Escape (IDCANCEL).
void TryToEnd(HWND dialog, CloseSeen* seen) {
  SendMessageW(dialog, WM_CLOSE, 0, 0);
  seen->openAfterClose = IsWindow(dialog) && IsWindowVisible(dialog);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  seen->openAfterEnter = IsWindow(dialog) && IsWindowVisible(dialog);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  seen->openAfterCancel = IsWindow(dialog) && IsWindowVisible(dialog);
}

void PressStart(HWND dialog, CloseSeen* seen) {
  HWND button = GetDlgItem(dialog, IDC_START_BUTTON);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_START_BUTTON, BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
  seen->buttonHiddenAndDisabled = !IsWindowVisible(button) && !IsWindowEnabled(button);
}

// Holds the application lock, so the measurement thread waits at its registry write, and
// asks the dialog to end meanwhile.
void StartAndTryToClose(CloseSeen* seen) {
  HWND dialog = WaitForDialog();
  if (dialog == nullptr) return;
  EnterCriticalSection(&g_lock);
  PressStart(dialog, seen);
  TryToEnd(dialog, seen);
  LeaveCriticalSection(&g_lock);
}

TEST(JxDlgTarget, EndRequestsWhileTheThreadWritesItsResultsAreRefused) {
  ScopedAppKey appKey(L"JX dialog end requests test");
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
  EXPECT_TRUE(seen.openAfterEnter);
  EXPECT_TRUE(seen.openAfterCancel);
  EXPECT_FALSE(dialog.MeasurementRunning());
  EXPECT_EQ(g_exitCode, EC_METER_FOUND);
  EXPECT_EQ(ReadOrCreateAppValue(DefaultAppKey(), L"ExitCode"), static_cast<DWORD>(EC_METER_FOUND));
}

// The measurement thread's waits, stopped once in the middle of the patches until the test
// lets them go on; each wait lasts at most 10 ms, so the screen has shown a patch when the
// meter reads it.
struct MeasureGate {
  std::atomic<bool> armed{false};
  std::atomic<int> waits{0};
  HANDLE measuring = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD dialogThread = GetCurrentThreadId();
  ~MeasureGate() {
    CloseHandle(measuring);
    CloseHandle(release);
  }
};
MeasureGate* g_gate = nullptr;
constexpr int kGateAtWait = 30;  // the tenth patch

void GatedWait(uint32_t ms) {
  if (g_gate != nullptr && g_gate->armed && GetCurrentThreadId() != g_gate->dialogThread &&
      ++g_gate->waits == kGateAtWait) {
    SetEvent(g_gate->measuring);
    WaitForSingleObject(g_gate->release, 60000);
  }
  Sleep(ms < 10 ? ms : 10);
}

// A real "collect" in the dialog: the test back-end's display "JXL4C41" on the Wine monitor
// (its registry EDID), a meter of type 59 aimed at it, "Meter" 59 under the tool's key, an
// output folder and an application key of the test's own and the measurement's waits through
// the gate.
class MeasuringDialogTest : public enumeration_fixture::EnumerationTest {
 protected:
  static constexpr const char* kPnpId = "JXL4C41";
  static constexpr const char* kMeter = R"([{"type": 59, "serial": "59001", "monitor": 0}])";
  // The panel the meter reads through.
  static constexpr const char* kMeteredGpu = R"([{"vendor": "nvidia", "name": "GPU", "outputs": [
    {"id": 0, "monitor": {"edid": {"pnp_id": "JXL", "product_code": 19521},
                          "panel": {"gamma": 2.2, "black_luminance": 0.25, "white_luminance": 180.0}}}]}])";

  void SetUp() override {
    const std::vector<uint8_t> edid = enumeration_fixture::MakeEdid("JXL", 0x4C41);
    monitorEdid_ = std::make_unique<enumeration_fixture::WineMonitorEdid>(edid);
    END_TEST_UNLESS_GIVEN(monitorEdid_->written(),
                          "the monitor's registry instance cannot be written here");
    enumeration_fixture::ShowPrimaryAdapter("NVIDIA GeForce GTX 1080");
    auto display = std::make_shared<CTestDisplay>(0x10001);
    display->pnpId = kPnpId;
    TestDriver("nvidia")->displaysToAdd.emplace_back(0x10001, display);
    TestDriver("nvidia")->monitors[0x10001] = enumeration_fixture::MakeMonitor(edid);
    lab_ = std::make_unique<MeterLab>(kMeter, kMeteredGpu);
    const DWORD meterType = 59;
    appKey_.SetValue(L"Meter", REG_DWORD, &meterType, sizeof meterType);
  }
  void TearDown() override {
    lab_.reset();
    monitorEdid_.reset();
  }
  std::wstring StoredText() const { return appKey_.Text(L"ExitCodeString"); }

  MeasureGate gate_;
  std::unique_ptr<MeterLab> lab_;
  TempDir output_;

 private:
  TestBackEnds backEnds_;
  ScopedAppKey appKey_{L"JX measuring dialog test"};
  std::unique_ptr<enumeration_fixture::WineMonitorEdid> monitorEdid_;
  ScopedReplacement<CommonAppDataQuery> commonAppData_{
      CommonAppDataSeam(), [root = WidenBytes(output_.path())] { return root; }};
  ScopedReplacement<SdkSleepFunction> sleep_{SdkSleepSeam(), &GatedWait};
  ScopedReplacement<MeasureGate*> globalGate_{g_gate, &gate_};
  ScopedReplacement<int> exitCode_{g_exitCode, EC_METER_FOUND};
  ScopedReplacement<std::wstring> exitCodeString_{g_exitCodeString, L""};
};

// Presses start, and once the measurement has reached the gate tries every way to end the
// dialog; then lets the measurement go on.
void MeasureAndTryToEnd(CloseSeen* seen) {
  HWND dialog = WaitForDialog();
  if (dialog == nullptr) return;
  g_gate->armed = true;
  PressStart(dialog, seen);
  seen->measuring = WaitForSingleObject(g_gate->measuring, 60000) == WAIT_OBJECT_0;
  if (seen->measuring) {
    // A start that reaches the dialog while it measures starts nothing more.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_START_BUTTON, BN_CLICKED), 0);
    TryToEnd(dialog, seen);
  }
  seen->codeWhileMeasuring = ReadOrCreateAppValue(DefaultAppKey(), L"ExitCode");
  SetEvent(g_gate->release);
}

TEST_F(MeasuringDialogTest, NeitherCloseNorEnterEndsTheDialogBeforeTheMeasurementWroteItsResults) {
  TargetModeDlg dialog(kModeCollect, WidenBytes(kPnpId));
  CloseSeen seen;
  std::thread helper(MeasureAndTryToEnd, &seen);
  const INT_PTR result = dialog.DoModal();
  SetEvent(gate_.release);
  helper.join();
  ASSERT_TRUE(seen.measuring) << "the measurement did not reach its tenth patch";
  EXPECT_EQ(result, IDCANCEL) << "the thread's own WM_CLOSE ends the dialog";
  EXPECT_TRUE(seen.openAfterClose);
  EXPECT_TRUE(seen.openAfterEnter);
  EXPECT_TRUE(seen.openAfterCancel);
  EXPECT_EQ(seen.codeWhileMeasuring, static_cast<DWORD>(EC_METER_FOUND))
      << "the start value of a collect run";
  EXPECT_FALSE(dialog.MeasurementRunning());
  EXPECT_EQ(lab_->TraceWith("LM_SDK_Meter_ReadXYZ").size(), static_cast<size_t>(kPatchSteps))
      << "the whole run, once";
  EXPECT_TRUE(g_exitCode == EC_MEASURE_OK || g_exitCode == EC_INVALID_DATA) << g_exitCode;
  EXPECT_EQ(ReadOrCreateAppValue(DefaultAppKey(), L"ExitCode"), static_cast<DWORD>(g_exitCode));
  EXPECT_EQ(StoredText(), ExitCodeText(g_exitCode));
}

}  // namespace
