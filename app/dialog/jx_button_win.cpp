/*
 * An owner-drawn button that paints its own faces, tracks hover and press, and can act as a check
 * box or radio button. PreSubclassWindow reads the behaviour from the attached style and switches
 * the button to owner-draw, so DrawItem does all the painting. WindowProc sends mouse, key, focus
 * and check messages to handlers that keep m_hovering, m_pressing and m_checked and call Repaint.
 * DrawItem turns those flags and the item state into a ButtonPaintState, and SelectButtonLook
 * picks the face, edge and caption style from it. Checking a radio button posts UM_CLEAR_CHECK to
 * the rest of its dialog group.
 */
#include "app/dialog/jx_button_win.h"

#include "app/dialog/face_bitmap_draw_win.h"
#include "app/dialog/resource.h"

namespace {

// Client coordinates in lParam are signed 16-bit values, and the short casts keep them negative.
// For example, a captured cursor 5 px left of the button arrives as 0xFFFB and becomes -5, not
// 65531.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

// Until SetSkin runs, the button draws a raised edge and a focus rectangle inset 4 px, with the
// system button-text colour.
CJXButton::CJXButton() : m_textColour(GetSysColor(COLOR_BTNTEXT)) {
  m_drawEdge = true;
  m_focusMargin = 4;
}

CJXButton::~CJXButton() = default;

// The behaviour is read before BS_OWNERDRAW is added, so the style the button was attached with
// decides whether it acts as push, check or radio.
void CJXButton::PreSubclassWindow() {
  m_behaviour = ButtonBehaviourFromStyle(GetStyle());
  ModifyStyle(0, BS_OWNERDRAW);
}

void CJXButton::SetSkin(UINT, UINT, UINT, UINT, UINT, UINT, short, short, short) {
  // Every bitmap is released first, so the method can run more than once. m_mask and m_focus are
  // never reloaded, so they stay without a handle afterwards.
  for (CBitmap* bitmap : {&m_normal, &m_down, &m_disabled, &m_mask, &m_hover, &m_focus})
    bitmap->DeleteObject();
  m_normal.LoadBitmap(IDB_SKIN_NORMAL);
  m_down.LoadBitmap(IDB_SKIN_DOWN);
  m_hover.LoadBitmap(IDB_SKIN_HOVER);
  // The disabled face reuses the normal bitmap.
  m_disabled.LoadBitmap(IDB_SKIN_NORMAL);
  m_drawEdge = false;
  m_drawMode = kFaceStretch;
  // With a margin of 0, DrawItem draws no focus rectangle and insets the caption only 2 px on each
  // side.
  m_focusMargin = 0;
}

void CJXButton::SetToolTipText(const std::wstring& text) {
  // Once the tooltip window exists, later calls only replace the tool's text.
  if (m_toolTip.GetSafeHwnd() != nullptr) {
    m_toolTip.UpdateTipText(text, this);
    return;
  }
  // The tooltip is activated only when both its creation and the tool registration succeed.
  if (m_toolTip.Create(this) && m_toolTip.AddTool(this, text)) m_toolTip.Activate(true);
}

// Handlers that end in Default() still let CButton's own processing run; the others return 0 and
// stop the message here. BM_SETCHECK and BM_GETCHECK are answered from m_checked alone.
LRESULT CJXButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return OnEraseBkgnd();
    case WM_LBUTTONDOWN:
      return OnLButtonDown(wParam, lParam);
    case WM_LBUTTONUP:
      return OnLButtonUp(wParam, lParam);
    case WM_LBUTTONDBLCLK:
      return OnLButtonDblClk(wParam, lParam);
    case WM_MOUSEMOVE:
      return OnMouseMove(wParam, lParam);
    case WM_MOUSELEAVE:
      return OnMouseLeave();
    case WM_KILLFOCUS:
      return OnKillFocus();
    case WM_KEYDOWN:
      return OnKeyDown(wParam);
    case UM_CLEAR_CHECK:
      return OnClearCheck();
    case BM_SETCHECK:
      return OnSetCheck(wParam);
    case BM_GETCHECK:
      return OnGetCheck();
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}

// The mouse messages reach this class through WindowProc rather than a message loop, so a MSG is
// rebuilt for the tooltip. Its point comes from GetMessagePos in screen coordinates, sign-extended
// like PointOf.
void CJXButton::RelayToToolTip(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_toolTip.GetSafeHwnd() == nullptr) return;
  const DWORD position = GetMessagePos();
  MSG relayed = {};
  relayed.hwnd = GetSafeHwnd();
  relayed.message = message;
  relayed.wParam = wParam;
  relayed.lParam = lParam;
  relayed.time = static_cast<DWORD>(GetMessageTime());
  relayed.pt = POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  m_toolTip.RelayEvent(&relayed);
}

// A WM_MOUSELEAVE request fires once; passing TME_CANCEL withdraws a pending one.
void CJXButton::TrackLeave(DWORD flags) {
  TRACKMOUSEEVENT track = {};
  track.cbSize = sizeof(track);
  track.dwFlags = flags;
  track.hwndTrack = GetSafeHwnd();
  TrackMouseEvent(&track);
}

// The point is compared with the window rectangle in screen coordinates; if GetWindowRect fails,
// the cursor counts as outside.
bool CJXButton::CursorOverButton(POINT screenPoint) const {
  RECT window = {};
  return GetWindowRect(GetSafeHwnd(), &window) && PtInRect(&window, screenPoint);
}

void CJXButton::RequestClickCheck(LPARAM point) {
  const RECT client = GetClientRect();
  // Releasing the mouse outside the client area leaves the check state alone.
  if (!PtInRect(&client, PointOf(point))) return;
  const int request = CheckRequestOnClick(m_behaviour, m_checked);
  // A negative request means no change. Any other request goes through BM_SETCHECK, so OnSetCheck
  // and the radio-group clearing run as for any other caller.
  if (request >= 0) SendMessage(BM_SETCHECK, static_cast<WPARAM>(request));
}

LRESULT CJXButton::OnLButtonDown(WPARAM flags, LPARAM point) {
  RelayToToolTip(WM_LBUTTONDOWN, flags, point);
  // Leave tracking is cancelled while the button is pressed, so no WM_MOUSELEAVE arrives during
  // the press.
  if (m_hovering) {
    TrackLeave(TME_CANCEL | TME_LEAVE);
    m_hovering = false;
  }
  LRESULT result = Default();
  // m_pressing is set only after the default handling, so any paint that handling causes is not
  // cut short by PushedStateFollowsCursor.
  m_pressing = true;
  return result;
}

LRESULT CJXButton::OnLButtonUp(WPARAM flags, LPARAM point) {
  // The check state changes before Default, so the parent's click notification from the default
  // release handling already sees the new state. Push buttons never change it.
  if (m_behaviour != ButtonBehaviour::kPush) RequestClickCheck(point);
  RelayToToolTip(WM_LBUTTONUP, flags, point);
  m_pressing = false;
  return Default();
}

LRESULT CJXButton::OnLButtonDblClk(WPARAM flags, LPARAM point) {
  // A double click is handled as another press; the default double-click handling never runs.
  SendMessage(WM_LBUTTONDOWN, flags, point);
  return 0;
}

LRESULT CJXButton::OnMouseMove(WPARAM flags, LPARAM point) {
  RelayToToolTip(WM_MOUSEMOVE, flags, point);
  // While the pressed button holds the capture, the pushed look follows the cursor. For example,
  // dragging off the button gives over=false and pushed=true, so the state is cleared and the
  // raised face is repainted. Nothing changes while the two agree.
  if (m_pressing && GetCapture() == GetSafeHwnd()) {
    POINT screen = PointOf(point);
    // The cursor is converted to screen coordinates because CursorOverButton tests against the
    // window rectangle.
    ClientToScreen(GetSafeHwnd(), &screen);
    const bool over = CursorOverButton(screen);
    const bool pushed = (SendMessage(BM_GETSTATE) & BST_PUSHED) != 0;
    if (over != pushed) {
      SendMessage(BM_SETSTATE, over ? TRUE : FALSE);
      Repaint();
    }
  } else if (!m_hovering) {
    // Because leave tracking is one-shot, the first move after a leave arms it again and turns on
    // the hover look.
    TrackLeave(TME_LEAVE);
    m_hovering = true;
    Repaint();
  }
  return Default();
}

LRESULT CJXButton::OnMouseLeave() {
  // Clearing m_hovering lets the next WM_MOUSEMOVE ask for another leave notification.
  m_hovering = false;
  Repaint();
  return 0;
}

LRESULT CJXButton::OnKillFocus() {
  // If focus is lost mid-press, the capture is released and m_pressing cleared, so the pushed look
  // stops following the cursor.
  if (GetCapture() == GetSafeHwnd()) {
    ReleaseCapture();
    m_pressing = false;
  }
  return Default();
}

LRESULT CJXButton::OnKeyDown(WPARAM key) {
  // Space changes the check state just as a click does, through BM_SETCHECK; the default key
  // handling still runs afterwards.
  if (key == VK_SPACE) {
    const int request = CheckRequestOnClick(m_behaviour, m_checked);
    if (request >= 0) SendMessage(BM_SETCHECK, static_cast<WPARAM>(request));
  }
  return Default();
}

LRESULT CJXButton::OnClearCheck() {
  // This arrives from another button in the group, and repaints only if the check was set.
  if (m_checked) {
    m_checked = false;
    Repaint();
  }
  return 0;
}

LRESULT CJXButton::OnSetCheck(WPARAM check) {
  // CheckStateAfterSetCheck maps wParam according to the behaviour. Only setting a radio button
  // clears the rest of its group; the button repaints in every case.
  m_checked = CheckStateAfterSetCheck(m_behaviour, check);
  if (m_behaviour == ButtonBehaviour::kRadio && check != 0) PostClearCheckToGroup();
  Repaint();
  return 0;
}

void CJXButton::PostClearCheckToGroup() {
  HWND self = GetSafeHwnd();
  HWND dialog = GetParent(self);
  // A button without a parent has no group to clear.
  if (dialog == nullptr) return;
  // The walk comes back to this button; the bound only guards against a group that does not.
  HWND next = GetNextDlgGroupItem(dialog, self, FALSE);
  for (int guard = 0; next != nullptr && next != self && guard < 4096; ++guard) {
    ::PostMessageW(next, UM_CLEAR_CHECK, 0, 0);
    next = GetNextDlgGroupItem(dialog, next, FALSE);
  }
}

// While the left button is held down on the button, the pushed look follows the cursor; a
// change of the pushed state paints again, so this paint ends. True when it changed.
bool CJXButton::PushedStateFollowsCursor() {
  POINT cursor = {};
  // Returns false when no press is under way, another window holds the capture, or the cursor
  // position can't be read.
  if (!m_pressing || GetCapture() != GetSafeHwnd() || !GetCursorPos(&cursor)) return false;
  const bool over = CursorOverButton(cursor);
  const bool pushed = (SendMessage(BM_GETSTATE) & BST_PUSHED) != 0;
  if (over == pushed) return false;
  SendMessage(BM_SETSTATE, over ? TRUE : FALSE);
  return true;
}

HBITMAP CJXButton::FaceBitmap(ButtonFace face) const {
  switch (face) {
    case ButtonFace::kNormal:
      return m_normal.GetSafeHandle();
    case ButtonFace::kDown:
      return m_down.GetSafeHandle();
    case ButtonFace::kHover:
      return m_hover.GetSafeHandle();
    case ButtonFace::kFocus:
      return m_focus.GetSafeHandle();
    case ButtonFace::kDisabled:
      return m_disabled.GetSafeHandle();
    case ButtonFace::kFill:
      // kFill has no bitmap. Like any face whose bitmap isn't loaded, it returns null, and
      // DrawFace then paints a solid fill.
      break;
  }
  return nullptr;
}

void CJXButton::DrawFace(HDC dc, const RECT& rect, ButtonFace face) const {
  HBITMAP bitmap = FaceBitmap(face);
  // A null bitmap gets the system button-face colour. Otherwise the bitmap is drawn with the mask
  // handle (null after SetSkin) in m_drawMode.
  if (bitmap == nullptr) {
    FillSolidRect(dc, rect, GetSysColor(COLOR_BTNFACE));
    return;
  }
  DrawFaceBitmap(dc, rect, bitmap, m_mask.GetSafeHandle(), m_drawMode);
}

void CJXButton::DrawCaption(HDC dc, RECT rect, const std::wstring& text, COLORREF colour) const {
  ::SetTextColor(dc, colour);
  // The caption is centred on one line; DT_VCENTER takes effect only together with DT_SINGLELINE.
  DrawTextW(dc, text.c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CJXButton::DrawItem(const DRAWITEMSTRUCT* item) {
  // A null item is ignored.
  if (item == nullptr || PushedStateFollowsCursor()) return;
  HDC dc = item->hDC;
  const RECT& face = item->rcItem;
  const std::wstring caption = GetWindowText();
  // The DC's background mode and text colour are saved here and restored at the end, because the
  // DC comes from the owner-draw message.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = GetTextColor(dc);
  RECT text = face;
  // For example, a margin of 4 narrows the caption rectangle by 6 px on each side.
  InflateRect(&text, -(m_focusMargin + 2), 0);

  ButtonPaintState state;
  state.disabled = (item->itemState & ODS_DISABLED) != 0;
  state.selected = (item->itemState & ODS_SELECTED) != 0;
  state.focused = (item->itemState & ODS_FOCUS) != 0;
  state.checked = m_checked;
  state.hovering = m_hovering;
  state.haveNormal = m_normal.GetSafeHandle() != nullptr;
  state.haveDown = m_down.GetSafeHandle() != nullptr;
  state.haveHover = m_hover.GetSafeHandle() != nullptr;
  state.haveFocus = m_focus.GetSafeHandle() != nullptr;
  state.haveDisabled = m_disabled.GetSafeHandle() != nullptr;
  // The look depends on the item state, the hover and check flags, and which face bitmaps are
  // loaded.
  const ButtonLook look = SelectButtonLook(state);

  DrawFace(dc, face, look.face);
  RECT edge = face;
  // The caption moves diagonally; a shift of 1 puts it 1 px right and 1 px down.
  OffsetRect(&text, look.textShift, look.textShift);
  if (look.disabledCaption) {
    if (m_drawEdge) DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    // The disabled caption is embossed: a highlight-coloured copy first, then the grey text one
    // pixel up and left on top of it.
    DrawCaption(dc, text, caption, GetSysColor(COLOR_BTNHIGHLIGHT));
    OffsetRect(&text, -1, -1);
    DrawCaption(dc, text, caption, GetSysColor(COLOR_GRAYTEXT));
  } else {
    if (m_drawEdge) DrawEdge(dc, &edge, look.sunkenEdge ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (state.focused && m_focusMargin > 0) {
      RECT focus = face;
      // The focus rectangle is inset by the margin on all four sides.
      InflateRect(&focus, -m_focusMargin, -m_focusMargin);
      DrawFocusRect(dc, &focus);
    }
    DrawCaption(dc, text, caption, m_textColour);
  }
  ::SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}
