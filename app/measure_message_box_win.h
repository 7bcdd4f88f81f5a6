// The modal message box of a measurement that cannot write its output. It goes through a
// replaceable function so that tests see the boxes instead of waiting for a click.
#pragma once

#include "sdk/seam.h"

using MeasureMessageBoxFunction = void (*)(const wchar_t* text, const wchar_t* caption);

// The box in use: one without owner with an OK button, returning when it is closed, unless a
// test replaced it.
Seam<MeasureMessageBoxFunction>& MeasureMessageBoxSeam();

void ShowMeasureMessageBox(const wchar_t* text, const wchar_t* caption);
