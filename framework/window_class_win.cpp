/*
 * Finds or registers a window class keyed by its style, cursor, background and icon. Each distinct
 * combination is registered once, and later calls reuse it by name.
 */
#include "framework/window_class_win.h"

#include <cwchar>

std::wstring RegisterFrameworkWindowClass(UINT style, HCURSOR cursor, HBRUSH background,
                                          HICON icon) {
  wchar_t name[96] = {};
  // The name spells out each attribute in hex, so equal attributes give the same name. Its longest
  // form is 65 characters, which fits the 96 units.
  swprintf(name, sizeof(name) / sizeof(name[0]), L"JxWnd:%x:%llx:%llx:%llx", style,
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(cursor)),
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(background)),
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(icon)));
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW existing = {};
  if (GetClassInfoW(instance, name, &existing)) return name;
  WNDCLASSW wc = {};
  wc.style = style;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = instance;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = name;
  if (RegisterClassW(&wc) == 0) return std::wstring();
  return name;
}
