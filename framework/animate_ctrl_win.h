// The animation control (class "SysAnimate32") that plays a clip from the resources.
#pragma once

#include "framework/wnd_win.h"

class CAnimateCtrl : public CWnd {
 public:
  // Opens clip `resourceId` of the executable; false when the control refuses it.
  bool Open(UINT resourceId);
  // Closes the open clip.
  bool Close();
  // Plays frames `from` to `to` (0xFFFF: the last frame) `repeat` times (-1: without end).
  bool Play(UINT from, UINT to, UINT repeat);
  bool Stop();
  bool Seek(UINT frame) { return Play(frame, frame, 1); }
  // The control's own answer; Wine 8 always answers false.
  bool IsPlaying() const;
};
