// A push button, check box or radio button control. Owner-drawn buttons get their
// WM_DRAWITEM back from the parent as a DrawItem call.
#pragma once

#include "framework/wnd_win.h"

class CButton : public CWnd {
 public:
  // Paints an owner-drawn button; the base draws nothing.
  virtual void DrawItem(const DRAWITEMSTRUCT* item);

 protected:
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
