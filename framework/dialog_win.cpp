/*
 * Runs a modal dialog from a resource template. DoModal passes this object through
 * DialogBoxParamW, and DialogProc recovers it at WM_INITDIALOG and subclasses the window. From
 * then on OnInitDialog binds the controls and OnCommand routes OK and Cancel to their handlers.
 */
#include "framework/dialog_win.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

INT_PTR CDialog::DoModal() {
  // Without a parent the dialog has no owner window.
  HWND owner = parent_ != nullptr ? parent_->GetSafeHwnd() : nullptr;
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), owner,
                         &DialogProc, reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(INT_PTR result) {
  // Nothing happens before the dialog window exists.
  if (GetSafeHwnd() != nullptr) ::EndDialog(GetSafeHwnd(), result);
}

BOOL CDialog::OnInitDialog() {
  DoDataExchange();
  return TRUE;
}

bool CDialog::BindControl(int id, CWnd& control) {
  // A control that is already bound is left as it is, so a second DoDataExchange does not subclass
  // it again.
  if (control.GetSafeHwnd() != nullptr) return true;
  return control.SubclassDlgItem(id, this);
}

bool CDialog::OnCommand(WPARAM wParam, LPARAM) {
  // The low word is the command id; any other id returns false and is left to the default
  // handling.
  switch (LOWORD(wParam)) {
    case IDOK:
      OnOK();
      return true;
    case IDCANCEL:
      OnCancel();
      return true;
    default:
      return false;
  }
}

// Only WM_INITDIALOG is taken here: from then on the dialog is subclassed and every other
// message passes through WindowProc before the dialog manager sees it.
INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* self = reinterpret_cast<CDialog*>(lParam);
  // Without an object, or when subclassing fails, the dialog ends at once with -1, which DoModal
  // then returns.
  if (self == nullptr || !self->SubclassWindow(hwnd)) {
    ::EndDialog(hwnd, -1);
    return FALSE;
  }
  // OnInitDialog's return decides whether the dialog manager sets the focus.
  return self->OnInitDialog();
}
