/*
 * Turns a WM_DRAWITEM that reaches the button through OnChildNotify into a DrawItem call.
 */
#include "framework/button_win.h"

void CButton::DrawItem(const DRAWITEMSTRUCT*) {}

bool CButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  // Other messages, or a message without a DRAWITEMSTRUCT, are left to the default handling.
  if (message != WM_DRAWITEM || lParam == 0) return false;
  DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  *result = TRUE;
  // Setting the result to TRUE reports the item as drawn.
  return true;
}
