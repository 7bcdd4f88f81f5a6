/*
 * Links a CWnd to one window by storing the object's pointer in a window property and replacing
 * the window procedure with StaticWindowProc. Each message finds its object through that property
 * and passes through Dispatch, which records the message for Default, before it reaches the
 * virtual WindowProc. At WM_NCDESTROY the link is undone before PostNcDestroy runs.
 */
#include "framework/wnd_win.h"

#include <vector>

namespace {
// The window property that ties a window to its object.
const wchar_t kObjectProperty[] = L"JxFrameworkWnd";
}  // namespace

CWnd::~CWnd() {
  // Restores the original procedure, so a window that outlives its object no longer calls into it.
  if (hwnd_ != nullptr) UnsubclassWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  return static_cast<CWnd*>(GetPropW(hwnd, kObjectProperty));
}

bool CWnd::SubclassWindow(HWND hwnd) {
  if (hwnd == nullptr || hwnd_ != nullptr || !IsWindow(hwnd)) return false;
  if (FromHandlePermanent(hwnd) != nullptr) return false;
  // The property is set before the procedure is swapped, so the first message through
  // StaticWindowProc already finds this object.
  if (!SetPropW(hwnd, kObjectProperty, this)) return false;
  hwnd_ = hwnd;
  PreSubclassWindow();
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticWindowProc)));
  // SetWindowLongPtrW returns the previous procedure, or null on failure. On failure the property
  // and handle are undone, leaving object and window as they were.
  if (original_ == nullptr) {
    RemovePropW(hwnd, kObjectProperty);
    hwnd_ = nullptr;
    return false;
  }
  return true;
}

bool CWnd::SubclassDlgItem(int id, CWnd* parent) {
  if (parent == nullptr) return false;
  return SubclassWindow(GetDlgItem(parent->GetSafeHwnd(), id));
}

HWND CWnd::UnsubclassWindow() {
  HWND hwnd = hwnd_;
  if (hwnd == nullptr) return nullptr;
  if (IsWindow(hwnd)) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    RemovePropW(hwnd, kObjectProperty);
  }
  hwnd_ = nullptr;
  original_ = nullptr;
  return hwnd;
}

bool CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                    const RECT& rect, HWND parent, UINT_PTR idOrMenu) {
  if (hwnd_ != nullptr) return false;
  HWND hwnd =
      CreateWindowExW(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                      rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(idOrMenu),
                      GetModuleHandleW(nullptr), nullptr);
  if (hwnd == nullptr) return false;
  // A window that cannot be subclassed is destroyed, so no window is left without its object.
  if (!SubclassWindow(hwnd)) {
    ::DestroyWindow(hwnd);
    return false;
  }
  return true;
}

bool CWnd::DestroyWindow() {
  if (hwnd_ == nullptr) return false;
  return ::DestroyWindow(hwnd_) != FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(hwnd_, message, wParam, lParam);
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(hwnd_, message, wParam, lParam) != FALSE;
}

void CWnd::Invalidate(bool erase) const { ::InvalidateRect(hwnd_, nullptr, erase); }

bool CWnd::ShowWindow(int command) const { return ::ShowWindow(hwnd_, command) != FALSE; }

bool CWnd::IsWindowVisible() const { return ::IsWindowVisible(hwnd_) != FALSE; }

bool CWnd::EnableWindow(bool enable) const { return ::EnableWindow(hwnd_, enable) != FALSE; }

bool CWnd::MoveWindow(int x, int y, int width, int height, bool repaint) const {
  return ::MoveWindow(hwnd_, x, y, width, height, repaint) != FALSE;
}

bool CWnd::SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) const {
  return ::SetWindowPos(hwnd_, insertAfter, x, y, width, height, flags) != FALSE;
}

RECT CWnd::GetClientRect() const {
  RECT rect = {0, 0, 0, 0};
  if (hwnd_ != nullptr) ::GetClientRect(hwnd_, &rect);
  return rect;
}

DWORD CWnd::GetStyle() const {
  return hwnd_ == nullptr ? 0 : static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
}

bool CWnd::ModifyStyle(DWORD remove, DWORD add) const {
  if (hwnd_ == nullptr) return false;
  // For example, style 0x0011 with remove 0x0001 and add 0x0100 becomes 0x0110. A bit that is both
  // removed and added ends up set, because add is applied last.
  DWORD style = (GetStyle() & ~remove) | add;
  SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style));
  return true;
}

bool CWnd::SetWindowText(const std::wstring& text) const {
  return ::SetWindowTextW(hwnd_, text.c_str()) != FALSE;
}

std::wstring CWnd::GetWindowText() const {
  int length = ::GetWindowTextLengthW(hwnd_);
  // A zero length covers both an empty text and a failed query, and either gives an empty string.
  if (length <= 0) return std::wstring();
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(hwnd_, buffer.data(), length + 1);
  // The copied count can be below the length reported earlier, so only the copied units are kept.
  return std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

HMENU CWnd::GetSystemMenu(bool revert) const { return ::GetSystemMenu(hwnd_, revert); }

HICON CWnd::SetIcon(HICON icon, bool big) const {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

LRESULT CWnd::Default() {
  // Forwards the message that Dispatch recorded, with its saved parameters, to the procedure the
  // window had before it was subclassed.
  return CallWindowProcW(original_, hwnd_, current_.message, current_.wParam, current_.lParam);
}

bool CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  CWnd* object = FromHandlePermanent(child);
  // Skipping this window itself keeps a message from being reflected back to the object already
  // handling it.
  if (object == nullptr || object == this) return false;
  return object->OnChildNotify(message, wParam, lParam, result);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (message) {
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item != nullptr && ReflectToChild(item->hwndItem, message, wParam, lParam, &result))
        return result;
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header != nullptr && ReflectToChild(header->hwndFrom, message, wParam, lParam, &result))
        return result;
      break;
    }
    case WM_COMMAND:
      // A WM_COMMAND with lParam 0 comes from a menu or accelerator rather than a control, so it
      // goes straight to OnCommand.
      if (lParam != 0 &&
          ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, &result))
        return result;
      if (OnCommand(wParam, lParam)) return 0;
      break;
    default:
      break;
  }
  return Default();
}

bool CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return false; }

bool CWnd::OnCommand(WPARAM, LPARAM) { return false; }

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // The outer message is saved and restored because a handler may trigger nested messages, for
  // example by sending to its own window. Default must still see the outer message once they
  // return.
  const Message saved = current_;
  current_ = {message, wParam, lParam};
  LRESULT result = WindowProc(message, wParam, lParam);
  current_ = saved;
  return result;
}

LRESULT CALLBACK CWnd::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* self = FromHandlePermanent(hwnd);
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message != WM_NCDESTROY) return self->Dispatch(message, wParam, lParam);
  // WM_NCDESTROY is handled first while the window is intact, then the link is undone.
  // PostNcDestroy comes last, and nothing touches self after it.
  LRESULT result = self->Dispatch(message, wParam, lParam);
  self->UnsubclassWindow();
  self->PostNcDestroy();
  return result;
}
