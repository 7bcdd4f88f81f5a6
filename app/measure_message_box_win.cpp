#include "app/measure_message_box_win.h"

#include <windows.h>

#include <atomic>

namespace {

void RealMessageBox(const wchar_t* text, const wchar_t* caption) { MessageBoxW(nullptr, text, caption, MB_OK); }

std::atomic<MeasureMessageBoxFunction> g_messageBox{RealMessageBox};

}  // namespace

void ShowMeasureMessageBox(const wchar_t* text, const wchar_t* caption) { g_messageBox.load()(text, caption); }

MeasureMessageBoxFunction SetMeasureMessageBoxFunction(MeasureMessageBoxFunction function) {
  return g_messageBox.exchange(function != nullptr ? function : RealMessageBox);
}
