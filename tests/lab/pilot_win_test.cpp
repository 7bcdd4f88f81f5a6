/*
 * Runs the pilot executable as a child process against windows that this test process shows, then
 * checks its exit code, its output and what it did to the dialog. TestDialog builds its window and
 * button on a thread of its own. The constructor blocks on the ready_ event until both exist, and
 * the destructor posts WM_CLOSE and joins that thread. Proc runs on the dialog thread and records
 * the click, the message box answer and the destruction in atomics, which the test thread reads
 * after RunChild returns.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/lab/child_process_win.h"

namespace {

// A stand-in for the jx dialog: a top-level "Jaxora" window with a button 1001 that opens an
// "ERROR MESSAGE" box, as a failing measurement would. It is made on a thread of its own, which
// the constructor waits for (at most 10 s).
class TestDialog {
 public:
  // thread_ is declared after every other member, and members are initialised in declaration
  // order, so ready_ and the atomics exist before Loop starts; thread_ must stay last.
  TestDialog() : thread_([this] { Loop(); }) {
    if (WaitForSingleObject(ready_, 10000) != WAIT_OBJECT_0)
      ADD_FAILURE() << "the test dialog was not made within 10 s";
  }
  ~TestDialog() {
    // The window belongs to the dialog thread, so the close is posted. Default handling of
    // WM_CLOSE destroys the window, WM_DESTROY posts the quit message, Loop returns and join can
    // finish. If the pilot already closed the window, IsWindow is false and Loop has already
    // ended.
    if (hwnd_ != nullptr && IsWindow(hwnd_)) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
    thread_.join();
    CloseHandle(ready_);
  }
  bool Clicked() const { return clicked_; }
  int BoxResult() const { return boxResult_; }
  bool Destroyed() const { return destroyed_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // GWLP_USERDATA is set only after CreateWindowExA returns, so messages sent during creation
    // see a null self; hence the null checks.
    TestDialog* self = reinterpret_cast<TestDialog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_COMMAND && LOWORD(wp) == 1001 && HIWORD(wp) == BN_CLICKED && self != nullptr) {
      self->clicked_ = true;
      // MessageBoxA runs its own modal loop and returns only once the box is answered, so
      // boxResult_ becomes IDOK when the pilot's answer step presses OK.
      self->boxResult_ = MessageBoxA(hwnd, "ERROR: output file could not be written successfully.",
                                     "ERROR MESSAGE", MB_OK);
      return 0;
    }
    if (msg == WM_DESTROY) {
      if (self != nullptr) self->destroyed_ = true;
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }

  void Loop() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "JxPilotTestDialog";
    // A later TestDialog in the same process fails to register the class again, but the class from
    // the first one stays registered with the same Proc, so creation still finds it.
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, wc.lpszClassName, "Jaxora", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                            100, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The control ID 1001 goes in the HMENU slot; WM_COMMAND carries it in LOWORD, and the pilot's
    // "click 1001" names it.
    CreateWindowExA(0, "BUTTON", "Start", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30,
                    hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), wc.hInstance,
                    nullptr);
    // Signalled only after the window and the button exist, so the pilot never starts before it
    // can find them.
    SetEvent(ready_);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  HWND hwnd_ = nullptr;
  HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> clicked_{false};
  std::atomic<int> boxResult_{0};
  std::atomic<bool> destroyed_{false};
  std::thread thread_;
};

TEST(Pilot, ClicksStartAnswersTheMessageBoxAndCloses) {
  TestDialog dialog;
  const ChildResult r =
      RunChild(JX_PILOT_EXE, "--timeout 10000 wait click 1001 answer pixel 5 5 close", 60000);
  ASSERT_TRUE(r.started);
  ASSERT_TRUE(r.finished) << r.output;
  EXPECT_EQ(0u, r.exitCode) << r.output;
  EXPECT_TRUE(dialog.Clicked());
  EXPECT_EQ(IDOK, dialog.BoxResult());
  EXPECT_TRUE(dialog.Destroyed());
  EXPECT_NE(std::string::npos, r.output.find("pixel 5 5 ")) << r.output;
}

TEST(Pilot, FailsCleanlyWhenNothingAppears) {
  struct Case {
    const char* args;
    unsigned long code;
    const char* message;
  };
  // Steps that find nothing end with code 3 and name the step; unknown or missing steps end with
  // code 2.
  const Case cases[] = {
      {"--timeout 300 --caption \"No Such Window\" wait", 3,
       "step 1 (wait): no window captioned \"No Such Window\""},
      {"--timeout 300 answer", 3, "step 1 (answer): no message box captioned \"ERROR MESSAGE\""},
      {"--timeout 300 fly", 2, "unknown or incomplete step \"fly\""},
      {"", 2, "no steps"},
  };
  for (const Case& c : cases) {
    const ChildResult r = RunChild(JX_PILOT_EXE, c.args, 30000);
    ASSERT_TRUE(r.finished) << c.args;
    EXPECT_EQ(c.code, r.exitCode) << c.args;
    EXPECT_NE(std::string::npos, r.output.find(c.message)) << c.args << ": " << r.output;
  }
}

TEST(Pilot, ClickWithoutTheControlFails) {
  TestDialog dialog;
  // There is no control 1002, so step 2 fails with code 3 after step 1's wait has found the
  // dialog.
  const ChildResult r = RunChild(JX_PILOT_EXE, "--timeout 300 wait click 1002", 30000);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(3u, r.exitCode);
  EXPECT_NE(std::string::npos, r.output.find("step 2 (click): no enabled control 1002"))
      << r.output;
  EXPECT_FALSE(dialog.Clicked());
}

}  // namespace
