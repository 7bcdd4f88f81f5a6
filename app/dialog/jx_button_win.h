// The start button of the main dialog: an owner-drawn button painted from the skin bitmaps
// of the resources, with a hover look and a tooltip. It can also behave as a check box or a
// radio button, according to its window style when it is attached.
#pragma once

#include <windows.h>

#include <string>

#include "app/dialog/jx_button_face.h"
#include "framework/button_win.h"
#include "framework/gdi_win.h"
#include "framework/tooltip_ctrl_win.h"

// Posted to the other buttons of a radio group when one of them is checked.
#define UM_CLEAR_CHECK (WM_USER + 288)

class CJXButton : public CButton {
 public:
  CJXButton();
  ~CJXButton() override;

  // Loads the skin: bitmap 137 for the normal and disabled faces, 135 pressed, 138 hover; no
  // focus face and no mask; no edge, stretched faces, no focus margin. The arguments are
  // kept for callers that name their own bitmaps, and not used.
  void SetSkin(UINT normal = 0, UINT down = 0, UINT over = 0, UINT disabled = 0, UINT focus = 0,
               UINT mask = 0, short drawMode = 1, short border = 1, short margin = 4);
  // The tooltip's text; the first call creates the tooltip.
  void SetToolTipText(const std::wstring& text);
  void SetTextColor(COLORREF colour) { m_textColour = colour; }

  bool GetCheckState() const { return m_checked; }
  ButtonBehaviour Behaviour() const { return m_behaviour; }
  bool IsHovering() const { return m_hovering; }
  bool IsPressing() const { return m_pressing; }
  const CToolTipCtrl& ToolTip() const { return m_toolTip; }

  void DrawItem(const DRAWITEMSTRUCT* item) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  LRESULT OnEraseBkgnd() { return 1; }
  LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  LRESULT OnLButtonUp(WPARAM flags, LPARAM point);
  LRESULT OnLButtonDblClk(WPARAM flags, LPARAM point);
  LRESULT OnMouseMove(WPARAM flags, LPARAM point);
  LRESULT OnMouseLeave();
  LRESULT OnKillFocus();
  LRESULT OnKeyDown(WPARAM key);
  LRESULT OnClearCheck();
  LRESULT OnSetCheck(WPARAM check);
  LRESULT OnGetCheck() const { return m_checked ? 1 : 0; }

  bool m_checked = false;
  ButtonBehaviour m_behaviour = ButtonBehaviour::kPush;
  bool m_hovering = false;
  bool m_pressing = false;
  CToolTipCtrl m_toolTip;
  CBitmap m_normal;
  CBitmap m_down;
  CBitmap m_disabled;
  CBitmap m_mask;
  CBitmap m_hover;
  CBitmap m_focus;
  short m_focusMargin = 0;
  COLORREF m_textColour;
  bool m_drawEdge = false;
  short m_drawMode = 1;

 private:
  void Repaint() const { Invalidate(true); }
  void RelayToToolTip(UINT message, WPARAM wParam, LPARAM lParam);
  void TrackLeave(DWORD flags);
  void RequestClickCheck(LPARAM point);
  bool CursorOverButton(POINT screenPoint) const;
  bool PushedStateFollowsCursor();
  void PostClearCheckToGroup();
  HBITMAP FaceBitmap(ButtonFace face) const;
  void DrawFace(HDC dc, const RECT& rect, ButtonFace face) const;
  void DrawCaption(HDC dc, RECT rect, const std::wstring& text, COLORREF colour) const;
};
