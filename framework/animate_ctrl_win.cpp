/*
 * Wraps the animation control's messages: each call sends one ACM message and turns the control's
 * nonzero-for-success answer into a bool.
 */
#include "framework/animate_ctrl_win.h"

#include <commctrl.h>

bool CAnimateCtrl::Open(UINT resourceId) {
  // The clip resource is looked up in the executable's own module.
  return SendMessage(ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)),
                     reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(resourceId))) != 0;
}

// ACM_OPENW with no resource name closes the open clip.
bool CAnimateCtrl::Close() { return SendMessage(ACM_OPENW, 0, 0) != 0; }

bool CAnimateCtrl::Play(UINT from, UINT to, UINT repeat) {
  // MAKELONG puts from in the low word and to in the high word.
  return SendMessage(ACM_PLAY, static_cast<WPARAM>(repeat), MAKELONG(from, to)) != 0;
}

bool CAnimateCtrl::Stop() { return SendMessage(ACM_STOP) != 0; }

bool CAnimateCtrl::IsPlaying() const { return SendMessage(ACM_ISPLAYING) != 0; }
