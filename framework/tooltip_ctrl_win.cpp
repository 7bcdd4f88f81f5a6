/*
 * Wraps a tooltip control whose tools are identified by window handle. Each call builds a
 * TOOLINFOW through ToolInfo and sends it as a message. Texts are cut to 1023 characters on the
 * way in, and at most that many are read back.
 */
#include "framework/tooltip_ctrl_win.h"

#include <commctrl.h>

#include <vector>

namespace {
// Tooltip texts are at most this long; longer ones are cut here, where the control would.
constexpr size_t kMaxTipText = 1023;
}  // namespace

CToolTipCtrl::~CToolTipCtrl() { DestroyWindow(); }

bool CToolTipCtrl::Create(CWnd* parent) {
  if (parent == nullptr) return false;
  // Width and height are computed as right minus left and bottom minus top, so this gives a
  // zero-size window at the default position.
  RECT rect = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
  rect.right = rect.left;
  rect.bottom = rect.top;
  return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, rect,
                  parent->GetSafeHwnd(), 0);
}

// The version-2 record size: understood by every comctl32, with or without a manifest.
TOOLINFOW CToolTipCtrl::ToolInfo(CWnd* tool, wchar_t* text) const {
  TOOLINFOW info = {};
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.uFlags = TTF_IDISHWND;
  // With TTF_IDISHWND, uId is the tool's own handle and hwnd is the window that holds the tool,
  // which here is its parent.
  info.hwnd = tool != nullptr ? GetParent(tool->GetSafeHwnd()) : nullptr;
  info.uId = reinterpret_cast<UINT_PTR>(tool != nullptr ? tool->GetSafeHwnd() : nullptr);
  info.lpszText = text;
  return info;
}

bool CToolTipCtrl::AddTool(CWnd* tool, const std::wstring& text) {
  if (tool == nullptr || tool->GetSafeHwnd() == nullptr) return false;
  // lpszText needs a writable pointer, so a truncated copy supplies it. &copy[0] is valid even for
  // an empty text.
  std::wstring copy = text.substr(0, kMaxTipText);
  TOOLINFOW info = ToolInfo(tool, &copy[0]);
  return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void CToolTipCtrl::UpdateTipText(const std::wstring& text, CWnd* tool) {
  std::wstring copy = text.substr(0, kMaxTipText);
  TOOLINFOW info = ToolInfo(tool, &copy[0]);
  SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

std::wstring CToolTipCtrl::GetText(CWnd* tool) const {
  std::vector<wchar_t> buffer(kMaxTipText + 1, L'\0');
  TOOLINFOW info = ToolInfo(tool, buffer.data());
  SendMessage(TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&info));
  // Forcing the last unit to zero ends the string inside the buffer whatever the control wrote. A
  // buffer the control leaves untouched gives an empty text.
  buffer.back() = L'\0';
  return std::wstring(buffer.data());
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }

void CToolTipCtrl::Activate(bool active) { SendMessage(TTM_ACTIVATE, active ? TRUE : FALSE); }

void CToolTipCtrl::RelayEvent(const MSG* message) {
  SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(message));
}
