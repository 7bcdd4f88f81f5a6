// The main dialog "Jaxora": holds the parsed command line and carries out the mode.
#pragma once

#include <memory>
#include <string>

#include "app/my_command_line_info.h"
#include "framework/animate_ctrl_win.h"
#include "framework/button_win.h"
#include "framework/dialog_win.h"

class CTestSystem;

class CjxDlg : public CDialogEx {
 public:
  // Loads the icon and parses the process's command line.
  CjxDlg();
  ~CjxDlg() override;

  BOOL OnInitDialog() override;

  // Value `name` under "Software\Halvern Optics\JX"; creates the key and a missing value (0).
  static DWORD GetRegistryValue(const std::wstring& name);

  const CMyCommandLineInfo& CommandLine() const { return m_cmdInfo; }
  int CalibrationType() const { return m_calibrationType; }
  const std::string& TargetPnpId() const { return m_targetPnpId; }
  CTestSystem* TestSystem() const { return m_testSystem.get(); }

 protected:
  void DoDataExchange() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;

  // OnInitDialog's steps, in order.
  void AddAboutItemToSystemMenu();
  void InitIcons();
  // Creates the test system (replacing any earlier one) and starts it.
  void CreateTestSystem();
  void InitMode();
  // The "enum" mode: searches the meters, writes "Meter" and "ExitCode" and closes; the
  // search's result (FALSE when no meter was found).
  virtual BOOL RunEnumMode();
  // Every other mode: places the dialog for the target display. FALSE (the focus is set).
  virtual BOOL PrepareTargetMode();

  // The start button, by mode.
  void OnStart();
  // "enum": searches again and writes "Meter" when a meter is found, then closes.
  void OnStartEnum();

  void OnSysCommand(WPARAM id, LPARAM lParam);
  void OnPaint();

  CMyCommandLineInfo m_cmdInfo;
  std::unique_ptr<CTestSystem> m_testSystem;
  HICON m_hIcon = nullptr;
  std::string m_targetPnpId;
  int m_calibrationType = -1;
  CButton m_startButton;
  CAnimateCtrl m_animation;
};
