#include "app/measure_message_box_win.h"

#include <windows.h>

namespace {

void RealMessageBox(const wchar_t* text, const wchar_t* caption) { MessageBoxW(nullptr, text, caption, MB_OK); }

}  // namespace

Seam<MeasureMessageBoxFunction>& MeasureMessageBoxSeam() {
  static Seam<MeasureMessageBoxFunction> seam(&RealMessageBox);
  return seam;
}

void ShowMeasureMessageBox(const wchar_t* text, const wchar_t* caption) {
  MeasureMessageBoxSeam().Current()(text, caption);
}
