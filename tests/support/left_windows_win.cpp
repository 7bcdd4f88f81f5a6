/*
 * Takes a snapshot of this process's visible top-level windows when each suite and each test
 * starts, and at its end fails once for every such window missing from that snapshot. Windows a
 * test is failed for join the suite's snapshot, so at the suite's end only windows made outside
 * its tests, such as in SetUpTestSuite, are reported.
 */
#include "tests/support/left_windows_win.h"

#include <string>

namespace {

// EnumWindows visits top-level windows only; returning TRUE keeps it going past windows of other
// processes.
BOOL CALLBACK AddVisibleOfThisProcess(HWND hwnd, LPARAM param) {
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(hwnd))
    reinterpret_cast<std::set<HWND>*>(param)->insert(hwnd);
  return TRUE;
}

std::string Describe(HWND hwnd) {
  // Class names and titles longer than 127 characters are cut, and a window without a title shows
  // empty quotes.
  char name[128] = "", title[128] = "";
  GetClassNameA(hwnd, name, sizeof name);
  GetWindowTextA(hwnd, title, sizeof title);
  RECT r = {};
  GetWindowRect(hwnd, &r);
  return std::string("class ") + name + " \"" + title + "\" at " + std::to_string(r.left) + "," +
         std::to_string(r.top) + " to " + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// Fails the current test (or suite) for each visible window that is not in `before`; those
// windows.
std::set<HWND> ExpectNoNewWindows(const std::set<HWND>& before, const char* who) {
  std::set<HWND> left;
  for (HWND hwnd : VisibleWindowsOfThisProcess()) {
    if (before.count(hwnd) != 0) continue;
    ADD_FAILURE() << who << " left a visible window behind: " << Describe(hwnd);
    left.insert(hwnd);
  }
  return left;
}

}  // namespace

std::set<HWND> VisibleWindowsOfThisProcess() {
  std::set<HWND> windows;
  EnumWindows(AddVisibleOfThisProcess, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

void LeftWindowsCheck::OnTestSuiteStart(const ::testing::TestSuite&) {
  beforeSuite_ = VisibleWindowsOfThisProcess();
}

void LeftWindowsCheck::OnTestSuiteEnd(const ::testing::TestSuite&) {
  ExpectNoNewWindows(beforeSuite_, "the suite");
}

void LeftWindowsCheck::OnTestStart(const ::testing::TestInfo&) {
  beforeTest_ = VisibleWindowsOfThisProcess();
}

// A window a test is failed for does not fail its suite as well.
void LeftWindowsCheck::OnTestEnd(const ::testing::TestInfo&) {
  const std::set<HWND> left = ExpectNoNewWindows(beforeTest_, "the test");
  beforeSuite_.insert(left.begin(), left.end());
}
