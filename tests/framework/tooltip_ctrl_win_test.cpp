/*
 * Checks the tooltip control's tool list against real windows: a popup parent and a child tool are
 * made from a framework-registered class, the tooltip is created on the parent, the child is added
 * as a tool, and its text is read back after each replacement.
 */
#include "framework/tooltip_ctrl_win.h"

#include <gtest/gtest.h>

#include "framework/window_class_win.h"

TEST(ToolTipCtrl, AddsAWindowAsToolAndReplacesItsText) {
  CWnd parent, tool;
  std::wstring cls = RegisterFrameworkWindowClass(0, nullptr, nullptr, nullptr);
  ASSERT_TRUE(
      parent.CreateEx(0, cls.c_str(), L"parent", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
  ASSERT_TRUE(tool.CreateEx(0, cls.c_str(), L"", WS_CHILD | WS_VISIBLE, RECT{5, 5, 50, 30},
                            parent.GetSafeHwnd(), 7));
  CToolTipCtrl tip;
  EXPECT_FALSE(tip.AddTool(&tool, L"early"));  // no tooltip window yet
  ASSERT_TRUE(tip.Create(&parent));
  EXPECT_EQ(0, tip.GetToolCount());
  ASSERT_TRUE(tip.AddTool(&tool, L"Start"));
  EXPECT_EQ(1, tip.GetToolCount());
  EXPECT_EQ(L"Start", tip.GetText(&tool));
  tip.UpdateTipText(L"", &tool);
  EXPECT_EQ(L"", tip.GetText(&tool));
  tip.UpdateTipText(std::wstring(2000, L'x'), &tool);
  // A 2000-character text comes back as 1023 characters, so the stored tip text is expected to be
  // cut to that length rather than refused.
  EXPECT_EQ(1023u, tip.GetText(&tool).size());
  tip.Activate(true);
  // Teardown goes tooltip first, then the tool, then the parent.
  tip.DestroyWindow();
  tool.DestroyWindow();
  parent.DestroyWindow();
}
