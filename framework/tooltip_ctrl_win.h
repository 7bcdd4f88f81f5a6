// A tooltip control whose tools are whole windows. The owner relays the mouse messages.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "framework/wnd_win.h"

class CToolTipCtrl : public CWnd {
 public:
  ~CToolTipCtrl() override;
  // Creates the tooltip window, owned by `parent`.
  bool Create(CWnd* parent);
  // Adds `tool` (a window) with its text.
  bool AddTool(CWnd* tool, const std::wstring& text);
  void UpdateTipText(const std::wstring& text, CWnd* tool);
  // The text of tool `tool`; empty when it is no tool of this control.
  std::wstring GetText(CWnd* tool) const;
  int GetToolCount() const;
  void Activate(bool active);
  void RelayEvent(const MSG* message);

 private:
  TOOLINFOW ToolInfo(CWnd* tool, wchar_t* text) const;
};
