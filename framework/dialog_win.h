// Modal dialogs over the Win32 dialog manager. The dialog window is subclassed at
// WM_INITDIALOG, so its messages reach WindowProc like any other window's; the dialog
// manager's own procedure is the default handling.
#pragma once

#include "framework/wnd_win.h"

class CDialog : public CWnd {
 public:
  // `templateId` names a dialog resource of the executable.
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  // Runs the dialog until EndDialog; the value given to EndDialog, or -1 when the dialog
  // could not be created (no such template, or a control class that is not registered).
  INT_PTR DoModal();
  void EndDialog(INT_PTR result);
  UINT TemplateId() const { return templateId_; }

  // The dialog's start. The base binds the controls (DoDataExchange) and returns TRUE, which
  // lets the dialog manager set the focus.
  virtual BOOL OnInitDialog();

 protected:
  // Binds control objects to their controls (see BindControl).
  virtual void DoDataExchange() {}
  // Subclasses control `id` of this dialog into `control`; false when there is no such control.
  bool BindControl(int id, CWnd& control);
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  UINT templateId_;
  CWnd* parent_;
};

// The class layer names the extended dialog the same way; jx needs nothing beyond CDialog.
class CDialogEx : public CDialog {
 public:
  using CDialog::CDialog;
};
