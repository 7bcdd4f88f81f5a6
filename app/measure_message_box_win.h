// The modal message box of a measurement that cannot write its output. A test can put a
// function of its own in its place, so that it sees the boxes instead of waiting for a click.
#pragma once

#include <windows.h>

using MeasureMessageBoxFunction = void (*)(const wchar_t* text, const wchar_t* caption);

// A topmost box with an OK button, owned by `owner` (the main dialog, itself topmost, which the
// box would otherwise hide behind; null or a window that is gone: no owner); returns when it is
// closed.
void ShowMeasureMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption);

// Installs `function` in place of the box (nullptr restores the real box); returns the previous
// one (nullptr for the real box).
MeasureMessageBoxFunction SetMeasureMessageBoxFunction(MeasureMessageBoxFunction function);
