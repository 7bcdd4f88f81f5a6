/*
 * Tests CWaitableObject as a lock its owner may take repeatedly, probing from a fresh thread
 * whether others can take it. It also tests that the SdkSleep seam can be replaced and is restored
 * afterwards.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <thread>

#include "sdk/sdk_sleep.h"
#include "sdk/waitable_object.h"
#include "tests/support/scoped_replacement.h"

namespace {

// Asks, from another thread, whether the object can be taken right now.
int TryFromOtherThread(CWaitableObject& object) {
  // The result stays -1 only if the thread never ran. Joining before returning keeps the captured
  // reference valid.
  int result = -1;
  std::thread other([&] {
    result = object.LockTimeout(0);
    // A successful probe unlocks at once, so probing never leaves the object held.
    if (result == WAIT_OBJECT_0) object.Unlock();
  });
  other.join();
  return result;
}

TEST(WaitableObjectTest, OwnerLocksTwiceAndMustUnlockTwice) {
  CWaitableObject object;
  EXPECT_EQ(static_cast<int>(WAIT_OBJECT_0), object.Lock());
  // The owner's second take succeeds without waiting, and each take needs its own Unlock.
  EXPECT_EQ(static_cast<int>(WAIT_OBJECT_0), object.LockTimeout(0));
  EXPECT_EQ(static_cast<int>(WAIT_TIMEOUT), TryFromOtherThread(object));
  EXPECT_NE(0, object.Unlock());
  EXPECT_EQ(static_cast<int>(WAIT_TIMEOUT), TryFromOtherThread(object));
  EXPECT_NE(0, object.Unlock());
  EXPECT_EQ(static_cast<int>(WAIT_OBJECT_0), TryFromOtherThread(object));
}

TEST(WaitableObjectTest, UnlockWithoutOwnershipFails) {
  CWaitableObject object;
  EXPECT_EQ(0, object.Unlock());
}

TEST(WaitableObjectTest, BlockedThreadProceedsAfterTheLastUnlock) {
  CWaitableObject object;
  object.Lock();
  object.Lock();
  // The event is manual-reset and starts unsignalled, so the waiter's signal stays visible to
  // later waits.
  HANDLE acquired = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(acquired, nullptr);
  std::thread waiter([&] {
    object.Lock();
    SetEvent(acquired);
    object.Unlock();
  });
  object.Unlock();
  EXPECT_EQ(static_cast<int>(WAIT_TIMEOUT), TryFromOtherThread(object))
      << "one Unlock of two leaves the lock held";
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(acquired, 0)) << "and the waiter waiting";
  object.Unlock();
  // The 10 s bound makes a lost wake-up fail rather than hang.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(acquired, 10000))
      << "the waiter did not take the lock within 10 s of the last Unlock";
  waiter.join();
  CloseHandle(acquired);
}

TEST(WaitableObjectTest, ScopedLockReleasesOnEveryExit) {
  CWaitableObject object;
  auto early = [&](bool leave) {
    CScopedLock guard(&object);
    if (leave) return 1;
    return 2;
  };
  // Both exits, the early return included, must leave the lock free.
  early(true);
  early(false);
  EXPECT_EQ(static_cast<int>(WAIT_OBJECT_0), TryFromOtherThread(object));
}

std::vector<uint32_t> g_waits;
void RecordWait(uint32_t ms) { g_waits.push_back(ms); }

TEST(SdkSleepTest, ReplacementRecordsWaitsAndRestores) {
  g_waits.clear();
  const SdkSleepFunction before = SdkSleepSeam().Current();
  {
    ScopedReplacement<SdkSleepFunction> sleep(SdkSleepSeam(), &RecordWait);
    SdkSleep(100);
    SdkSleep(20);
    EXPECT_EQ((std::vector<uint32_t>{100, 20}), g_waits);
  }
  // Leaving the scope restores the previous function, so SdkSleep(0) no longer reaches RecordWait
  // and the count stays 2.
  EXPECT_EQ(before, SdkSleepSeam().Current());
  SdkSleep(0);
  EXPECT_EQ(2u, g_waits.size());
}

}  // namespace
