/*
 * Tests the window-free rules behind the skinned button. ButtonBehaviourFromStyle derives the
 * behaviour from the style bits, and the click and BM_SETCHECK rules decide the check.
 * SelectButtonLook picks the face and caption look from a ButtonPaintState, and MaskBlend mixes
 * face and background per channel.
 */
#include "app/dialog/jx_button_face.h"

#include <gtest/gtest.h>

#include "app/dialog/jx_button_blend.h"

// In these cases both low bits set give a check box, and bits 3 and 0 without bit 1 give a radio
// button. The other values, including the plain check box and radio styles, are push buttons, and
// bits above the low nibble are ignored.
TEST(JxButtonRules, BehaviourFromStyleBits) {
  struct Case {
    uint32_t style;
    ButtonBehaviour behaviour;
  } cases[] = {
      {0x0, ButtonBehaviour::kPush},          // push button
      {0x1, ButtonBehaviour::kPush},          // default push button
      {0x2, ButtonBehaviour::kPush},          // plain check box: not both low bits
      {0x3, ButtonBehaviour::kCheckBox},      // auto check box
      {0x4, ButtonBehaviour::kPush},          // plain radio button
      {0x9, ButtonBehaviour::kRadio},         // auto radio button
      {0xB, ButtonBehaviour::kCheckBox},      // owner-drawn: low bits win over bit 3
      {0x50010009, ButtonBehaviour::kRadio},  // window style bits above do not matter
      {0x8, ButtonBehaviour::kPush},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.behaviour, ButtonBehaviourFromStyle(c.style)) << std::hex << c.style;
}

TEST(JxButtonRules, ClickRequestsAndSetCheck) {
  // A check box asks for the opposite of its state, and a radio button always asks to be checked.
  // A push button returns -1, meaning no request.
  EXPECT_EQ(1, CheckRequestOnClick(ButtonBehaviour::kCheckBox, false));
  EXPECT_EQ(0, CheckRequestOnClick(ButtonBehaviour::kCheckBox, true));
  EXPECT_EQ(1, CheckRequestOnClick(ButtonBehaviour::kRadio, false));
  EXPECT_EQ(1, CheckRequestOnClick(ButtonBehaviour::kRadio, true));
  EXPECT_EQ(-1, CheckRequestOnClick(ButtonBehaviour::kPush, false));

  // A push button keeps no check even after 1, while a check box counts any non-zero value, such
  // as 2, as checked.
  EXPECT_FALSE(CheckStateAfterSetCheck(ButtonBehaviour::kPush, 1));
  EXPECT_TRUE(CheckStateAfterSetCheck(ButtonBehaviour::kCheckBox, 2));
  EXPECT_FALSE(CheckStateAfterSetCheck(ButtonBehaviour::kCheckBox, 0));
  EXPECT_TRUE(CheckStateAfterSetCheck(ButtonBehaviour::kRadio, 1));
}

namespace {

// Every face bitmap loaded, as SetSkin leaves it apart from the focus face.
ButtonPaintState Skinned() {
  ButtonPaintState s;
  s.haveNormal = s.haveDown = s.haveHover = s.haveDisabled = true;
  return s;
}

}  // namespace

TEST(JxButtonRules, FaceSelection) {
  struct Case {
    const char* name;
    ButtonPaintState state;
    ButtonFace face;
    bool sunken, disabledCaption;
    int shift;
  };
  auto with = [](void (*edit)(ButtonPaintState&)) {
    ButtonPaintState s = Skinned();
    edit(s);
    return s;
  };
  // Disabled wins over everything: it gives the disabled face or the fill, a disabled caption, and
  // no sunken edge even when selected, with a text shift only when checked. Otherwise selected or
  // checked gives the down face, sunken and shifted one pixel, then hover, then focus only if its
  // face was loaded, then normal. A missing hover or focus face falls back to normal, and a
  // missing down or disabled face to the fill.
  const Case cases[] = {
      {"resting", Skinned(), ButtonFace::kNormal, false, false, 0},
      {"hover", with([](ButtonPaintState& s) { s.hovering = true; }), ButtonFace::kHover, false,
       false, 0},
      {"hover without hover face",
       with([](ButtonPaintState& s) { s.hovering = true, s.haveHover = false; }),
       ButtonFace::kNormal, false, false, 0},
      {"focus without focus face", with([](ButtonPaintState& s) { s.focused = true; }),
       ButtonFace::kNormal, false, false, 0},
      {"focus face", with([](ButtonPaintState& s) { s.focused = true, s.haveFocus = true; }),
       ButtonFace::kFocus, false, false, 0},
      {"hover beats focus",
       with([](ButtonPaintState& s) { s.focused = s.haveFocus = s.hovering = true; }),
       ButtonFace::kHover, false, false, 0},
      {"pushed", with([](ButtonPaintState& s) { s.selected = s.hovering = true; }),
       ButtonFace::kDown, true, false, 1},
      {"checked", with([](ButtonPaintState& s) { s.checked = true; }), ButtonFace::kDown, true,
       false, 1},
      {"pushed without down face",
       with([](ButtonPaintState& s) { s.selected = true, s.haveDown = false; }), ButtonFace::kFill,
       true, false, 1},
      {"disabled", with([](ButtonPaintState& s) { s.disabled = s.selected = s.hovering = true; }),
       ButtonFace::kDisabled, false, true, 0},
      {"disabled and checked", with([](ButtonPaintState& s) { s.disabled = s.checked = true; }),
       ButtonFace::kDisabled, false, true, 1},
      {"disabled without disabled face",
       with([](ButtonPaintState& s) { s.disabled = true, s.haveDisabled = false; }),
       ButtonFace::kFill, false, true, 0},
      {"no bitmaps", ButtonPaintState{}, ButtonFace::kFill, false, false, 0},
  };
  for (const Case& c : cases) {
    const ButtonLook look = SelectButtonLook(c.state);
    EXPECT_EQ(c.face, look.face) << c.name;
    EXPECT_EQ(c.sunken, look.sunkenEdge) << c.name;
    EXPECT_EQ(c.disabledCaption, look.disabledCaption) << c.name;
    EXPECT_EQ(c.shift, look.textShift) << c.name;
  }
}

TEST(JxButtonRules, MaskBlackKeepsTheFaceWhiteShowsTheBackground) {
  constexpr uint32_t face = 0x2864C8, background = 0x123456;
  // Black keeps each face channel and white takes each background channel. With a mask of
  // 0x00FF00, the face's 0x28 and 0xC8 around the background's green 0x34 give 0x2834C8.
  EXPECT_EQ(face, MaskBlend(face, 0x000000, background));
  EXPECT_EQ(background, MaskBlend(face, 0xFFFFFF, background));
  // Per channel: a mask channel of 0xFF passes that channel of the background.
  EXPECT_EQ(0x2834C8u, MaskBlend(face, 0x00FF00, background));
}
