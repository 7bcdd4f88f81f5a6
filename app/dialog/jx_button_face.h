// The rules of the skinned button that need no window: its behaviour from the window style,
// what a click or BM_SETCHECK does to the check state, and which face a paint shows.
#pragma once

#include <cstdint>

// How the button reacts to clicks; the numbers are the ones the button stores.
enum class ButtonBehaviour : int { kPush = 0, kCheckBox = 2, kRadio = 4 };

// Check box when the low two style bits are both set, else radio when bits 0 and 3 are set,
// else push button.
ButtonBehaviour ButtonBehaviourFromStyle(uint32_t style);

// The BM_SETCHECK argument a click (or the space bar) sends: the inverse of the check state
// for a check box, 1 for a radio button; -1 when a push button sends nothing.
int CheckRequestOnClick(ButtonBehaviour behaviour, bool checked);

// The check state after BM_SETCHECK with `wParam`: a push button never holds a check.
bool CheckStateAfterSetCheck(ButtonBehaviour behaviour, uintptr_t wParam);

// The faces a paint can draw; kFill stands for "no bitmap: fill with the button colour".
enum class ButtonFace { kNormal, kDown, kHover, kFocus, kDisabled, kFill };

// What the paint knows about the item and which bitmaps are loaded.
struct ButtonPaintState {
  bool disabled = false;
  bool selected = false;  // pushed, as the owner-draw record says
  bool focused = false;
  bool checked = false;
  bool hovering = false;
  bool haveNormal = false;
  bool haveDown = false;
  bool haveHover = false;
  bool haveFocus = false;
  bool haveDisabled = false;
};

// The look of one paint.
struct ButtonLook {
  ButtonFace face = ButtonFace::kFill;
  bool sunkenEdge = false;       // the 3-D edge, when drawn, is sunken (else raised)
  bool disabledCaption = false;  // the caption is drawn twice, highlight then grey
  int textShift = 0;             // pixels the caption moves right and down (the first pass)
};

ButtonLook SelectButtonLook(const ButtonPaintState& state);
