// main of the Windows test programs: gtest's, with the check that no test leaves a window on
// the screen. gtest tells the end of a test to its listeners last-added first, so the check
// reports ahead of the result printer and a test it fails shows as failed.
#include <gtest/gtest.h>

#include "tests/support/left_windows_win.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftWindowsCheck);
  return RUN_ALL_TESTS();
}
