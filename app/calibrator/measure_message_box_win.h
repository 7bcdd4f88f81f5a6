// The modal message box of a measurement that cannot write its output. It goes through a seam
// so that tests see the boxes instead of waiting for a click.
#pragma once

#include <windows.h>

#include "sdk/seam.h"

using MeasureMessageBoxFunction = void (*)(HWND owner, const wchar_t* text, const wchar_t* caption);

// The system's box: topmost, with an OK button, owned by `owner` (the main dialog, itself
// topmost, which the box would otherwise hide behind; null or a window that is gone: no owner);
// returns when it is closed.
void SystemMeasureMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption);

// The box in use: the system's, unless a test replaced it.
Seam<MeasureMessageBoxFunction>& MeasureMessageBoxSeam();

void ShowMeasureMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption);
