// CTestSystem: the application's controller. It starts the SDK's display system, wraps its
// displays, keeps one calibrator per display of a supported vendor, matches the displays to
// the Windows monitors by registry EDID, owns the target windows, searches the meters and
// writes the results under the application key.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_registry_win.h"
#include "app/displays/monitor_entry_win.h"

class CDisplayCalibrator;
class CMonitorList;
class CTargetWindow;
class ZPDisplay;
namespace HVOSDK {
class IDisplay;
}

class CTestSystem {
 public:
  // Bytes of a registry EDID that take part in matching.
  static constexpr unsigned kEdidBytes = 128;

  CTestSystem() = default;
  CTestSystem(const CTestSystem&) = delete;
  CTestSystem& operator=(const CTestSystem&) = delete;
  ~CTestSystem();

  // Start-up and results.
  // Creates the display system under "SDK", wraps its displays and makes their calibrators;
  // true when displays were enumerated.
  bool Initialize();
  // Searches the four meter types; true when g_sensors holds a meter. Sets g_exitCode 1 or 3.
  static bool FindSensors();
  // Searches one meter type and opens the meter found: its Open result, 0 when none.
  static int CreateSensor(int meterType);
  void SelectDisplay(int displayId);
  void SetSensorKey(const std::string& key);
  void SetCalType(int calibrationType);
  // The selected calibrator's measurement (0 without one); stores "ExitCodeString".
  int RunMeasurement();
  // Writes "Meter", "ExitCode" or "ExitCodeString" under the application key. 0.
  static int AddRegistryValue(const std::wstring& name);
  // The same under `key`, which is opened, never created.
  static int AddRegistryValueTo(const AppKeyName& key, const std::wstring& name);
  // The start of an "enum" or "collect" run: "ExitCode" holds `exitCode` until the run's end
  // writes its own, and an earlier run's "ExitCodeString" is removed, so a caller never reads
  // another run's result. 0.
  static int StartRunResults(int exitCode);
  static int StartRunResultsAt(const AppKeyName& key, int exitCode);

  // Displays and target windows.
  // Fills g_displays and the PnP id list; true when at least one display was enumerated.
  bool CreateDisplays();
  // A wrapper of the class named by the display system's first back-end name, or null.
  static std::shared_ptr<ZPDisplay> GetZPDisplay(HVOSDK::IDisplay* display);
  // The registry EDID of a Windows monitor's device id ("bus\model\{class}\instance"):
  // the first *size bytes of it into `buffer`, which is cleared first. False when none.
  static bool ReadEdidFromRegistry(const std::wstring& deviceId, BYTE* buffer, unsigned* size);
  // The same under `root`\`enumPath` (normally HKEY_LOCAL_MACHINE and
  // "System\CurrentControlSet\Enum\Display\").
  static bool ReadEdidFromRegistryAt(HKEY root, const std::wstring& enumPath,
                                     const std::wstring& deviceId, BYTE* buffer, unsigned* size);
  // 0 when no wrapper has that PnP id (case matters).
  static int DisplayIdFromPnpId(const std::string& pnpId);
  static bool PnpIdFromDisplayId(int displayId, std::wstring& out);
  void AcquireTargetRects(HWND dialog, const std::string& targetPnpId);
  bool GetTargetRect(RECT& out, std::wstring pnpId);
  bool CreateTargetWindow(const RECT& parentClient, std::wstring pnpId, HWND parent);
  bool MoveTargetWindow(const RECT& parentClient, std::wstring pnpId);
  // Forwarded to the selected calibrator.
  int ShowPatch(const COLORREF* color);
  void ShowWhitePatch();
  int OnMeasureDone();

  const std::map<int, std::shared_ptr<CDisplayCalibrator>>& Calibrators() const {
    return m_calibrators;
  }
  const std::vector<MonitorEntry>& MonitorEntries() const { return m_monitorEntries; }
  const std::map<int, MonitorEntry>& MonitorsByDisplay() const { return m_monitorsByDisplay; }
  const std::vector<std::shared_ptr<CTargetWindow>>& TargetWindows() const {
    return m_targetWindows;
  }
  const std::vector<std::string>& PnpIds() const { return m_pnpIds; }
  int SelectedDisplayId() const { return m_selectedDisplayId; }

 private:
  // The calibrator under the selected display id, or null.
  CDisplayCalibrator* SelectedCalibrator() const;
  void AddCalibrator(ZPDisplay& display);
  void MatchMonitor(const MonitorEntry& monitor);
  void CreateTargetWindows();
  // The window of the display that DisplayIdFromPnpId gives for the PnP id, or null.
  CTargetWindow* TargetWindowFor(const std::wstring& pnpId) const;

  std::map<int, std::shared_ptr<CDisplayCalibrator>> m_calibrators;
  std::vector<MonitorEntry> m_monitorEntries;
  std::map<int, MonitorEntry> m_monitorsByDisplay;
  CMonitorList* m_monitorList = nullptr;
  std::vector<std::shared_ptr<CTargetWindow>> m_targetWindows;
  std::vector<std::string> m_pnpIds;
  int m_selectedDisplayId = 0;
};
