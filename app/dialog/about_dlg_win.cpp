/*
 * Binds the about box to its IDD_ABOUTBOX dialog template.
 */
#include "app/dialog/about_dlg_win.h"

#include "app/dialog/resource.h"

CAboutDlg::CAboutDlg() : CDialogEx(IDD_ABOUTBOX) {}
