// The main dialog "Jaxora": holds the parsed command line and carries out the mode.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "app/dialog/jx_button_win.h"
#include "app/my_command_line_info.h"
#include "framework/animate_ctrl_win.h"
#include "framework/dialog_win.h"

class CTestSystem;

// The patch over a monitor: one third of its width and four sevenths of its height, centred.
// 0.
int ComputePatchRect(const RECT& monitor, RECT& out);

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
  double ClientWidth() const { return m_clientWidth; }
  double ClientHeight() const { return m_clientHeight; }
  // The animation's size, fixed by the first placement over the target display.
  double AnimationWidth() const { return m_animationWidth; }
  double AnimationHeight() const { return m_animationHeight; }
  bool MeasurementRunning() const { return m_measureStarted && !m_measureFinished; }

  // The layout pass's parts, each for the dialog's client rectangle: 1, 1 and 0.
  int LayoutStartButton(const RECT& client);
  int LayoutAnimation(const RECT& client);
  int LayoutTargetWindow(const RECT& client);
  // The measurement thread: measures the target display and closes the dialog. 0.
  static DWORD WINAPI MeasureThreadProc(LPVOID dialog);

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

  // The target modes ("collect", "testwindow" and none), in jx_dlg_target_win.cpp.
  void PlaceOverTarget();
  void PlaceStartButton();
  void PlaceAnimation();
  void LayoutPass(const RECT& client);
  void OnSize(WPARAM type, int cx, int cy);
  void OnSizing(WPARAM edge, LPARAM rect);
  void StartBusyClip();
  void OnStartCollect();
  void OnStartTestWindow();
  void RunMeasurement();
  // The animation messages; each 0.
  LRESULT OnAnimationMessage(UINT message);
  LRESULT OnShowPatch(WPARAM color);
  LRESULT OnMeasureDone();
  // While the measurement thread has not written its results, neither Enter nor a close
  // request ends the dialog; once it has, ending waits for the thread to end, pumping messages
  // meanwhile.
  void OnOK() override;
  void OnCancel() override;
  void EndUnlessMeasuring(INT_PTR result);
  void WaitForMeasureThread();

  void OnSysCommand(WPARAM id, LPARAM lParam);
  void OnPaint();

  CMyCommandLineInfo m_cmdInfo;
  std::unique_ptr<CTestSystem> m_testSystem;
  HICON m_hIcon = nullptr;
  std::string m_targetPnpId;
  int m_layoutReady = 0;  // gates LayoutTargetWindow
  double m_clientWidth = 0;
  double m_clientHeight = 0;
  double m_animationHeight = 0;  // fixed at the end of the first placement
  double m_animationWidth = 0;
  CJXButton m_startButton;
  int m_calibrationType = -1;
  CAnimateCtrl m_animation;
  HANDLE m_measureThread = nullptr;
  std::atomic<bool> m_measureStarted{false};
  std::atomic<bool> m_measureFinished{false};  // set once the thread's results are written
};
