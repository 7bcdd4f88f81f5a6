// Initialize and the loader thread: the engine reads the source's maps only after its own
// loader has ended, whatever happens to the shared auto-reset event "CSEvent<n>".
#include <windows.h>
#include <gtest/gtest.h>

#include <thread>

#include "tests/colorengine/color_engine_fixture_win.h"

namespace {

class LoaderHandshakeTest : public ColorEngineTest {
 protected:
  LoaderHandshakeTest() {
    factory_.recipe.colorSpaces = {{"sRGB", RecordWithRamp(257, 4)}};
    factory_.recipe.colorProfiles = {{"ColorProfileData_sRGB", RecordWithRamp(257, 4)}};
  }
  ~LoaderHandshakeTest() override {
    CloseHandle(gate_);
    CloseHandle(atGate_);
  }

  void HoldLoaderAtGate() {
    factory_.recipe.gate = gate_;
    factory_.recipe.atGate = atGate_;
  }

  // A gate the test never opens must not hold the engine for ever: ASSERT_TRUE on this opens it
  // when the loader did not arrive.
  bool LoaderReachedGate() {
    const bool reached = WaitForSingleObject(atGate_, 10000) == WAIT_OBJECT_0;
    if (!reached) SetEvent(gate_);
    return reached;
  }

  static void SignalFromOutside() {
    const HANDLE event = OpenEventA(EVENT_ALL_ACCESS, FALSE, "CSEvent3");
    ASSERT_NE(event, nullptr);
    SetEvent(event);
    CloseHandle(event);
  }

  ScopedMapSourceFactory factory_;
  HANDLE gate_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE atGate_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

}  // namespace

TEST_F(LoaderHandshakeTest, ASignalFromOutsideDoesNotLetTheEngineGoOnBeforeItsLoaderEnds) {
  HoldLoaderAtGate();
  {
    InitializeOnThread run(engine_);
    ASSERT_TRUE(LoaderReachedGate());
    SignalFromOutside();
    SignalFromOutside();
    // An engine that went on at the stray signals would return now, its loader still held.
    EXPECT_FALSE(run.ReturnedWithin(300));
    SetEvent(gate_);
    EXPECT_TRUE(run.ReturnedWithin(10000));
  }
  ASSERT_NE(factory_.last, nullptr);
  EXPECT_FALSE(factory_.last->readBeforeFinished);
  // The maps the loader filled after the gate reached the engine.
  EXPECT_EQ(engine_.GetColorProfileType("sRGB"), 4);
  EXPECT_TRUE(engine_.IsColorDataAvailable());
}

TEST_F(LoaderHandshakeTest, ALoaderThatEndsWithoutSignallingDoesNotLeaveTheEngineWaiting) {
  factory_.recipe.signals = false;
  EXPECT_TRUE(InitializeWithin(engine_, kDisplayIndex, 10000));
  EXPECT_FALSE(factory_.last->readBeforeFinished);
  EXPECT_EQ(engine_.GetColorProfileType("sRGB"), 4);
}

TEST_F(LoaderHandshakeTest, ASignalTakenByAnotherWaiterDoesNotLeaveTheEngineWaiting) {
  HoldLoaderAtGate();
  InitializeOnThread run(engine_);
  ASSERT_TRUE(LoaderReachedGate());
  // Another engine of the same index elsewhere in the session takes the loader's signal: the
  // loader opens the event, and the first waiter to wake resets it.
  const HANDLE other = OpenEventA(SYNCHRONIZE, FALSE, "CSEvent3");
  ASSERT_NE(other, nullptr);
  std::thread otherWaiter([other] { WaitForSingleObject(other, 10000); });
  SetEvent(gate_);
  EXPECT_TRUE(run.ReturnedWithin(10000));
  SignalFromOutside();  // ends the other waiter if the engine took the signal after all
  otherWaiter.join();
  CloseHandle(other);
  EXPECT_FALSE(factory_.last->readBeforeFinished);
}

TEST_F(LoaderHandshakeTest, TheInlineLoaderRunsOnTheCallingThread) {
  ScopedReplacement<LoaderThreadStart> noThread(
      LoaderThreadStartSeam(), [](LPTHREAD_START_ROUTINE, void*) -> HANDLE { return nullptr; });
  // Nobody waits for the inline loader's signal; it stays on the event until the holder goes.
  EXPECT_EQ(engine_.Initialize(0), 1);
  EXPECT_EQ(factory_.last->loaderThread, GetCurrentThreadId());
  EXPECT_EQ(engine_.GetColorProfileType("sRGB"), 4);
  const HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, "CSEvent3");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(event);
}

TEST_F(LoaderHandshakeTest, ASecondInitializeLoadsAgainThroughANewHolder) {
  factory_.recipe.gamutNames = {"Matrix_sRGB"};
  ASSERT_EQ(engine_.Initialize(0), 1);
  EXPECT_EQ(engine_.GetGamutCount(), 1);
  MapColorSource* first = factory_.last;
  factory_.recipe.gamutNames.clear();
  factory_.recipe.colorSpaces = {{"AdobeRGB", RecordWithRamp(257, 9)}};
  factory_.recipe.reportsData = false;
  ASSERT_TRUE(InitializeWithin(engine_, kDisplayIndex, 10000));
  EXPECT_NE(factory_.last, first);
  EXPECT_EQ(engine_.GetColorProfileType("sRGB"), -1);
  EXPECT_EQ(engine_.GetColorProfileType("AdobeRGB"), 9);
  EXPECT_EQ(engine_.GetGamutCount(), 0);
  EXPECT_FALSE(engine_.IsColorDataAvailable());
}
