// The modal message box of a measurement that cannot write its output. It goes through a
// replaceable function so that tests see the boxes instead of waiting for a click.
#pragma once

using MeasureMessageBoxFunction = void (*)(const wchar_t* text, const wchar_t* caption);

// A box without owner with an OK button; returns when it is closed.
void ShowMeasureMessageBox(const wchar_t* text, const wchar_t* caption);

// Installs `function` (nullptr restores the real box); returns the previous one.
MeasureMessageBoxFunction SetMeasureMessageBoxFunction(MeasureMessageBoxFunction function);
