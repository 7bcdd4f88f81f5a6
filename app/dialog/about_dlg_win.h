// The about box, from the system menu's "&About jx..." item.
#pragma once

#include "framework/dialog_win.h"

class CAboutDlg : public CDialogEx {
 public:
  CAboutDlg();
};
