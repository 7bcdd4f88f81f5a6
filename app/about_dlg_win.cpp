/*
 * Builds the about box on the dialog template IDD_ABOUTBOX.
 */
#include "app/about_dlg_win.h"

#include "app/resource.h"

CAboutDlg::CAboutDlg() : CDialogEx(IDD_ABOUTBOX) {}
