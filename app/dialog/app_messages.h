// The main dialog's own messages. The animation and patch messages are handled by the
// dialog but sent by no part of the tool; UM_MEASURE_DONE is posted by the calibrator at the
// end of a measurement. (UM_CLEAR_CHECK, WM_USER + 288, belongs to the start button.)
#pragma once

#include <windows.h>

#define UM_REFRESH_ANIMATION (WM_USER + 289)
#define UM_PLAY_ANIMATION (WM_USER + 290)
#define UM_STOP_ANIMATION (WM_USER + 291)
#define UM_CLOSE_ANIMATION (WM_USER + 292)
#define UM_SEEK_FIRST_FRAME (WM_USER + 293)
#define UM_SEEK_LAST_FRAME (WM_USER + 294)
#define UM_SHOW_PATCH (WM_USER + 295)
#define UM_MEASURE_DONE (WM_USER + 296)
