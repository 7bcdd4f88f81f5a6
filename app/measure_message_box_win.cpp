/*
 * Hands a measurement's message to a function a test installed, or else shows a real topmost box.
 */
#include "app/measure_message_box_win.h"

#include <atomic>

namespace {

std::atomic<MeasureMessageBoxFunction> g_messageBox{nullptr};

}  // namespace

void ShowMeasureMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption) {
  if (MeasureMessageBoxFunction function = g_messageBox.load()) {
    function(text, caption);
    return;
  }
  // A handle to a window that is gone is dropped, so the box still shows, unowned.
  MessageBoxW(IsWindow(owner) ? owner : nullptr, text, caption, MB_OK | MB_TOPMOST);
}

MeasureMessageBoxFunction SetMeasureMessageBoxFunction(MeasureMessageBoxFunction function) {
  return g_messageBox.exchange(function);
}
