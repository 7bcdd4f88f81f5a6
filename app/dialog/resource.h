// Resource, command and control numbers of jx.exe (shared by jx.rc and the code).
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_JX_DIALOG 102
#define IDR_MAINFRAME 128
#define IDB_SKIN_DOWN 135
#define IDB_SKIN_NORMAL 137
#define IDB_SKIN_HOVER 138
#define IDR_BUSY_CLIP 141

#define IDC_STATIC (-1)
#define IDM_ABOUTBOX 0x0010
#define IDC_START_BUTTON 1001
#define IDC_ANIMATION 1004
#define IDC_ABOUT_VERSION 1005
#define IDC_ABOUT_NOTE 1006
