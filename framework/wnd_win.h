// A window object: owns nothing but the link to one window, which it subclasses so that every
// message goes through the virtual WindowProc. Derived classes switch on the message and call
// the base for default handling, in place of message maps.
#pragma once

#include <windows.h>

#include <string>

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return hwnd_; }
  // The object that subclassed `hwnd`, or null.
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Routes the window's messages through this object. Fails for a null window, a window that
  // another object holds, or an object that holds a window already.
  bool SubclassWindow(HWND hwnd);
  bool SubclassDlgItem(int id, CWnd* parent);
  // Gives the window its own procedure back and forgets it.
  HWND UnsubclassWindow();

  // Creates a window and subclasses it. Messages sent during creation (WM_CREATE and the
  // first WM_SIZE) go to the class procedure only.
  bool CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                const RECT& rect, HWND parent, UINT_PTR idOrMenu);
  bool DestroyWindow();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void Invalidate(bool erase = true) const;
  bool ShowWindow(int command) const;
  bool IsWindowVisible() const;
  bool EnableWindow(bool enable) const;
  bool MoveWindow(int x, int y, int width, int height, bool repaint = true) const;
  bool SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) const;
  RECT GetClientRect() const;
  DWORD GetStyle() const;
  // Removes then adds style bits; true when the window exists.
  bool ModifyStyle(DWORD remove, DWORD add) const;
  bool SetWindowText(const std::wstring& text) const;
  std::wstring GetWindowText() const;
  HMENU GetSystemMenu(bool revert) const;
  HICON SetIcon(HICON icon, bool big) const;

  // The message being handled, as the default window procedure sees it.
  LRESULT Default();

 protected:
  // Every message of the window. The base reflects WM_DRAWITEM, WM_COMMAND and WM_NOTIFY of
  // child controls to the control's object (OnChildNotify), then offers WM_COMMAND to
  // OnCommand, and hands the rest to the window's own procedure.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Called with the window about to be subclassed, before any message arrives here.
  virtual void PreSubclassWindow() {}
  // A message the parent reflected back to this control; true when it was handled.
  virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // WM_COMMAND that no child took; true when handled.
  virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
  // After the window is gone (WM_NCDESTROY).
  virtual void PostNcDestroy() {}

 private:
  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  bool ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  HWND hwnd_ = nullptr;
  WNDPROC original_ = nullptr;
  Message current_ = {};
};
