/*
 * Routes the measurement message box through a seam whose default shows the system's topmost OK
 * box.
 */
#include "app/calibrator/measure_message_box_win.h"

void SystemMeasureMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption) {
  MessageBoxW(IsWindow(owner) ? owner : nullptr, text, caption, MB_OK | MB_TOPMOST);
}

Seam<MeasureMessageBoxFunction>& MeasureMessageBoxSeam() {
  // Built once, on the first call; every later call and any test replacement use this one seam.
  static Seam<MeasureMessageBoxFunction> seam(&SystemMeasureMessageBox);
  return seam;
}

void ShowMeasureMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption) {
  MeasureMessageBoxSeam().Current()(owner, text, caption);
}
