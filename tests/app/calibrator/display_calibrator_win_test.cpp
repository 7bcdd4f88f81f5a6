// The calibrator's set-up operations and the painting of its display's target window.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/calibrator/color_math_module.h"
#include "app/calibrator/display_calibrator_vendors_win.h"
#include "app/displays/target_window_win.h"
#include "sdk/sdk_sleep.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/screen_wait_win.h"

namespace {

// True only when both the calibrator class and the class of its colour module match.
template <typename Calibrator, typename Module>
bool IsVendor(CDisplayCalibrator* calibrator) {
  return dynamic_cast<Calibrator*>(calibrator) != nullptr &&
         dynamic_cast<Module*>(calibrator->ColorMathModule()) != nullptr;
}

// The API name must match exactly: a lower-case part such as "nv3", or an empty string, gives
// null.
TEST(DisplayCalibrator, CreateFollowsTheApiNameWithEachVendorsModule) {
  // unique_ptr owns each result, so a null result is also handled.
  std::unique_ptr<CDisplayCalibrator> nv(CreateDisplayCalibrator("NV3 DDC API"));
  std::unique_ptr<CDisplayCalibrator> intel(CreateDisplayCalibrator("INTEL CUI"));
  std::unique_ptr<CDisplayCalibrator> ati(CreateDisplayCalibrator("ATI3 ADL"));
  EXPECT_TRUE((IsVendor<CNVidiaDisplayCalibrator, CNVidiaColorMathModule>(nv.get())));
  EXPECT_TRUE((IsVendor<CIntelDisplayCalibrator, CIntelColorMathModule>(intel.get())));
  EXPECT_TRUE((IsVendor<CATIDisplayCalibrator, CATIColorMathModule>(ati.get())));
  EXPECT_EQ(nullptr, CreateDisplayCalibrator("nv3"));
  EXPECT_EQ(nullptr, CreateDisplayCalibrator(""));
}

TEST(DisplayCalibrator, IdentityGoesToTheModuleAndTheWideName) {
  CNVidiaDisplayCalibrator calibrator;
  // A byte above 0x7F checks that the wide name maps each byte to the code point of the same
  // value: 0xE9 becomes U+00E9.
  calibrator.SetDisplayPnpId("EIZ2347\xE9");
  calibrator.SetDisplayId(0x10002);
  calibrator.SetSensorKey("#vid_0765&pid_5020#");
  EXPECT_EQ("EIZ2347\xE9", calibrator.PnpId());
  EXPECT_EQ(std::wstring(L"EIZ2347\u00E9"), calibrator.WidePnpId()) << "each byte widened";
  // Setting the PnP id also names the colour module.
  EXPECT_EQ("EIZ2347\xE9", calibrator.ColorMathModule()->Name());
  EXPECT_EQ(0x10002, calibrator.GetDisplayId());
  EXPECT_EQ("#vid_0765&pid_5020#", calibrator.SensorKey());
  EXPECT_EQ(1, calibrator.OnMeasureDone());

  // A null id leaves both names empty.
  calibrator.SetDisplayPnpId(nullptr);
  EXPECT_EQ("", calibrator.PnpId());
  EXPECT_EQ(L"", calibrator.WidePnpId());

  HWND window = reinterpret_cast<HWND>(0x1234);
  // The handle is copied out of the pointer given. A null pointer leaves the handle already set in
  // place.
  calibrator.SetNotifyWindow(&window);
  calibrator.SetNotifyWindow(nullptr);
  EXPECT_EQ(window, calibrator.NotifyWindow());
}

// Shared by every test in the fixture through the sleep replacement, so SetUp clears it.
std::vector<uint32_t>& Waits() {
  static std::vector<uint32_t> waits;
  return waits;
}
// Records the requested time instead of sleeping.
void RecordWait(uint32_t ms) { Waits().push_back(ms); }

// Two visible topmost parents side by side, each with a target window named after a display.
class PatchTest : public ::testing::Test {
 protected:
  // The wait list is static, so it is cleared before each test.
  void SetUp() override {
    Waits().clear();
    // Placed at 100 and 600, 400 pixels wide, the two parents do not overlap, so each centre shows
    // only its own window.
    windows_ = {MakeWindow(L"AAA0001", 100), MakeWindow(L"BBB0002", 600)};
  }
  void TearDown() override {
    // The target windows are destroyed before their parents.
    for (auto& window : windows_) window->DestroyWindow();
    for (HWND parent : parents_) DestroyWindow(parent);
  }
  std::shared_ptr<CTargetWindow> MakeWindow(const wchar_t* name, int x) {
    // Visible and topmost, so what the targets paint is what the screen shows at their centres.
    HWND parent =
        CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"parent", WS_POPUP | WS_VISIBLE, x, 100, 400,
                        200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    parents_.push_back(parent);
    auto window = std::make_shared<CTargetWindow>();
    window->SetName(name);
    window->Create({0, 0, 400, 200}, parent);
    return window;
  }
  // The centre of a window on the screen.
  static POINT Centre(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Target window `i` shows `colour` on the screen.
  ::testing::AssertionResult Shows(size_t i, COLORREF colour) const {
    const HWND window = windows_[i]->GetSafeHwnd();
    return ScreenShows(window, Centre(window), colour);
  }

  // Lasts as long as the fixture, so every wait in a test is recorded rather than slept.
  ScopedReplacement<SdkSleepFunction> sleep_{SdkSleepSeam(), &RecordWait};
  std::vector<HWND> parents_;
  std::vector<std::shared_ptr<CTargetWindow>> windows_;
};

TEST_F(PatchTest, SetPatchColorPaintsOnlyTheWindowOfItsPnpIdAndWaits) {
  CIntelDisplayCalibrator calibrator;
  calibrator.SetDisplayPnpId("BBB0002");
  // Only the window named "BBB0002" matches the PnP id, so index 1 is painted and index 0 must
  // stay black.
  EXPECT_EQ(1, calibrator.SetTargetWindows(windows_));
  const COLORREF black = RGB(0, 0, 0);
  ASSERT_TRUE(Shows(0, black)) << "a new target window is black";

  const COLORREF colour = RGB(0x33, 0x66, 0x99);
  EXPECT_EQ(1, calibrator.ShowPatch(&colour));
  EXPECT_EQ(colour, windows_[1]->Color());
  EXPECT_TRUE(Shows(1, colour));
  EXPECT_EQ(0u, windows_[0]->Color());
  EXPECT_TRUE(Shows(0, black));

  EXPECT_EQ(1, calibrator.ShowWhitePatch());
  EXPECT_TRUE(Shows(1, RGB(255, 255, 255)));
  // ShowPatch and ShowWhitePatch each wait 50 ms, and nothing else waits.
  EXPECT_EQ((std::vector<uint32_t>{50, 50}), Waits());
}

// The colour a window's own pixels have at its centre: what it painted, whether or not the
// screen shows it yet.
COLORREF PaintedCentre(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  // Reads the window's own pixel at the client centre, whatever the screen shows yet.
  HDC dc = GetDC(window);
  const COLORREF c = GetPixel(dc, r.right / 2, r.bottom / 2);
  ReleaseDC(window, dc);
  return c;
}

// The measurement sets the patches from a thread of its own while the window's thread pumps
// messages, as the dialog's does: each patch is painted when SetPatchColor begins its wait.
TEST_F(PatchTest, APatchSetFromAnotherThreadIsPaintedBeforeTheWait) {
  CNVidiaDisplayCalibrator calibrator;
  calibrator.SetDisplayPnpId("AAA0001");
  calibrator.SetTargetWindows(windows_);
  const HWND target = windows_[0]->GetSafeHwnd();
  // With 1000 patches the test can catch a paint that does not happen before the wait.
  constexpr int kPatches = 1000;
  std::atomic<bool> done{false};
  int unpainted = 0;
  std::thread measurement([&] {
    for (int i = 1; i <= kPatches; ++i) {
      // i & 0xFF and i >> 8 give each i its own colour, so a paint left over from the previous
      // patch never matches.
      const COLORREF colour = RGB(i & 0xFF, i >> 8, 7);
      calibrator.SetPatchColor(&colour);
      // Read by the main thread only after join.
      unpainted += PaintedCentre(target) != colour;
    }
    done = true;
  });
  // The windows were made on this thread, so this thread must pump their messages or no paint
  // would happen.
  while (!done) {
    PumpThreadMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  measurement.join();
  EXPECT_EQ(0, unpainted) << "of " << kPatches << " patches";
}

TEST_F(PatchTest, WithoutAWindowOfItsNameNothingIsPaintedButTheWaitStays) {
  CATIDisplayCalibrator calibrator;
  // Lower case does not match "BBB0002": the name must match exactly, including case.
  calibrator.SetDisplayPnpId("bbb0002");
  calibrator.SetTargetWindows(windows_);
  const COLORREF colour = RGB(0x10, 0x20, 0x30);
  EXPECT_EQ(1, calibrator.SetPatchColor(&colour));
  // A null colour is accepted, paints nothing and still waits.
  EXPECT_EQ(1, calibrator.SetPatchColor(nullptr));
  for (auto& window : windows_) EXPECT_EQ(0u, window->Color());
  // Each call waits 50 ms even though nothing was painted.
  EXPECT_EQ((std::vector<uint32_t>{50, 50}), Waits());
}

}  // namespace
