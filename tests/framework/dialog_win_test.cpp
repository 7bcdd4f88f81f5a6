/*
 * Runs a real modal dialog from the test template and checks how it ends. A posted WM_CLOSE ends
 * through OnCancel with IDCANCEL, and a posted OK command ends with IDOK. A missing template fails
 * with -1 before OnInitDialog runs. DoDataExchange binds both buttons by control ID, and the
 * owner-drawn one must receive DrawItem through its object.
 */
#include "framework/dialog_win.h"

#include <gtest/gtest.h>

#include "framework/button_win.h"
#include "tests/framework/framework_test_ids.h"

namespace {

constexpr UINT kAsk = WM_APP + 7;

class RecordingButton : public CButton {
 public:
  void DrawItem(const DRAWITEMSTRUCT* item) override {
    ++draws;
    lastId = item->CtlID;
  }
  int draws = 0;
  UINT lastId = 0;
};

// Runs its test step in OnInitDialog, then ends the way it is told.
class TestDialog : public CDialog {
 public:
  explicit TestDialog(UINT id = IDD_TEST_DIALOG) : CDialog(id) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    initialised = true;
    // kAsk goes through the overridden WindowProc, which doubles wParam, so 4 comes back as 8.
    askAnswer = SendMessage(kAsk, 4);
    ShowWindow(SW_SHOW);
    // Showing and painting here, before the end message is handled, is what gives the owner-drawn
    // button its DrawItem call.
    UpdateWindow(GetSafeHwnd());
    ::PostMessageW(GetSafeHwnd(), endMessage, endWParam, 0);
    // The end message is posted rather than sent, so the modal loop handles it only after
    // initialisation returns.
    return TRUE;
  }
  UINT endMessage = WM_CLOSE;
  WPARAM endWParam = 0;
  bool initialised = false;
  LRESULT askAnswer = 0;
  bool cancelled = false;
  RecordingButton ownerDrawn;
  CButton plain;

 protected:
  void DoDataExchange() override {
    BindControl(IDC_TEST_OWNERDRAW, ownerDrawn);
    BindControl(IDC_TEST_PLAIN, plain);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kAsk) return static_cast<LRESULT>(wParam) * 2;
    return CDialog::WindowProc(message, wParam, lParam);
  }
  void OnCancel() override {
    cancelled = true;
    CDialog::OnCancel();
  }
};

}  // namespace

TEST(Dialog, ClosingEndsTheModalRunThroughCancel) {
  TestDialog dialog;
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_TRUE(dialog.initialised);
  EXPECT_TRUE(dialog.cancelled);
  EXPECT_EQ(8, dialog.askAnswer);
  EXPECT_EQ(nullptr, dialog.GetSafeHwnd());
  EXPECT_EQ(nullptr, dialog.ownerDrawn.GetSafeHwnd());
}

TEST(Dialog, OkEndsWithIdOk) {
  TestDialog dialog;
  dialog.endMessage = WM_COMMAND;
  dialog.endWParam = MAKEWPARAM(IDOK, BN_CLICKED);
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_FALSE(dialog.cancelled);
}

TEST(Dialog, OwnerDrawnButtonPaintsThroughItsObject) {
  TestDialog dialog;
  dialog.DoModal();
  EXPECT_GE(dialog.ownerDrawn.draws, 1);
  EXPECT_EQ(static_cast<UINT>(IDC_TEST_OWNERDRAW), dialog.ownerDrawn.lastId);
}

TEST(Dialog, AMissingTemplateFails) {
  TestDialog dialog(4321);
  EXPECT_EQ(-1, dialog.DoModal());
  EXPECT_FALSE(dialog.initialised);
}
