/*
 * Decides, without a window, how the skinned button treats clicks and check messages, and which
 * face each paint shows. SelectButtonLook ranks disabled above pushed or checked, and both above
 * the resting faces. It falls back to a plain fill whenever the bitmap of the chosen face is
 * missing.
 */
#include "app/dialog/jx_button_face.h"

ButtonBehaviour ButtonBehaviourFromStyle(uint32_t style) {
  // The check box test comes first: style 11 has bits 0 and 3 as a radio does, yet is a check box;
  // style 9 is a radio.
  if ((style & 3u) == 3u) return ButtonBehaviour::kCheckBox;
  if ((style & 9u) == 9u) return ButtonBehaviour::kRadio;
  return ButtonBehaviour::kPush;
}

int CheckRequestOnClick(ButtonBehaviour behaviour, bool checked) {
  switch (behaviour) {
    case ButtonBehaviour::kCheckBox:
      return checked ? 0 : 1;
    case ButtonBehaviour::kRadio:
      return 1;
    case ButtonBehaviour::kPush:
      break;
  }
  return -1;
}

bool CheckStateAfterSetCheck(ButtonBehaviour behaviour, uintptr_t wParam) {
  return behaviour != ButtonBehaviour::kPush && wParam != 0;
}

namespace {

ButtonFace OrFill(bool have, ButtonFace face) { return have ? face : ButtonFace::kFill; }

ButtonFace RestingFace(const ButtonPaintState& state) {
  // Hover beats focus, and each needs its own bitmap; otherwise the normal face is shown.
  if (state.hovering && state.haveHover) return ButtonFace::kHover;
  if (state.focused && state.haveFocus) return ButtonFace::kFocus;
  return OrFill(state.haveNormal, ButtonFace::kNormal);
}

}  // namespace

ButtonLook SelectButtonLook(const ButtonPaintState& state) {
  ButtonLook look;
  if (state.disabled) {
    look.face = OrFill(state.haveDisabled, ButtonFace::kDisabled);
    look.disabledCaption = true;
    look.textShift = state.checked ? 1 : 0;
  } else if (state.selected || state.checked) {
    look.face = OrFill(state.haveDown, ButtonFace::kDown);
    look.sunkenEdge = true;
    look.textShift = 1;
  } else {
    look.face = RestingFace(state);
  }
  return look;
}
