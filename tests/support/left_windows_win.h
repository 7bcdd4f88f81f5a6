// A test listener that fails a test which leaves a visible top-level window of this process
// behind (a window of an earlier test may lie over what a later one reads from the screen). A
// suite's own windows, made in SetUpTestSuite, must be gone when the suite ends.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <set>

// The visible top-level windows of this process.
std::set<HWND> VisibleWindowsOfThisProcess();

class LeftWindowsCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestSuiteStart(const ::testing::TestSuite& suite) override;
  void OnTestSuiteEnd(const ::testing::TestSuite& suite) override;
  void OnTestStart(const ::testing::TestInfo& test) override;
  void OnTestEnd(const ::testing::TestInfo& test) override;

 private:
  std::set<HWND> beforeSuite_;
  std::set<HWND> beforeTest_;
};
