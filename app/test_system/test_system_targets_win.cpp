// The Windows monitors that show the displays, matched by EDID, and the target windows on them.
#include <windows.h>

#include <cstring>

#include "app/app_state_win.h"
#include "app/calibrator/display_calibrator_win.h"
#include "app/displays/monitor_list_win.h"
#include "app/displays/target_window_move.h"
#include "app/displays/target_window_win.h"
#include "app/displays/zp_display_win.h"
#include "app/test_system/test_system_log_win.h"
#include "app/test_system/test_system_win.h"
#include "framework/text_convert.h"
#include "sdk/display_interface.h"

namespace {

// The display's own EDID, as the SDK reports it, in a cleared buffer of kEdidBytes.
void DisplayEdid(ZPDisplay& display, BYTE* edid) {
  std::memset(edid, 0, CTestSystem::kEdidBytes);
  if (display.Display() == nullptr) return;
  int length = static_cast<int>(CTestSystem::kEdidBytes);
  display.Display()->GetEdid(edid, &length);
}

// An EDID of zeros is no EDID at all (none in the registry, or a display that reports none):
// it never matches.
bool IsAllZero(const BYTE* edid) {
  for (unsigned i = 0; i < CTestSystem::kEdidBytes; ++i) {
    if (edid[i] != 0) return false;
  }
  return true;
}

}  // namespace

void CTestSystem::AcquireTargetRects(HWND dialog, const std::string& targetPnpId) {
  TestSystemLog(5, L"Entering CTestSystem::AcquireTargetRects.\r\n");
  m_monitorEntries.clear();
  m_monitorsByDisplay.clear();
  CMonitorList* list = new CMonitorList();
  delete m_monitorList;
  m_monitorList = list;
  m_monitorEntries = list->Entries();
  for (const MonitorEntry& monitor : m_monitorEntries) MatchMonitor(monitor);
  CreateTargetWindows();
  m_selectedDisplayId = DisplayIdFromPnpId(targetPnpId);
  const auto calibrator = m_calibrators.find(m_selectedDisplayId);
  if (calibrator != m_calibrators.end()) {
    calibrator->second->SetTargetWindows(m_targetWindows);
    calibrator->second->SetNotifyWindow(&dialog);
  }
  TestSystemLog(5, L"Leaving CTestSystem::AcquireTargetRects.\r\n");
}

// The first display whose EDID equals the monitor's registry EDID gets the monitor (a display
// already given one keeps it).
void CTestSystem::MatchMonitor(const MonitorEntry& monitor) {
  BYTE registryEdid[kEdidBytes] = {};
  unsigned size = kEdidBytes;
  ReadEdidFromRegistry(monitor.device.DeviceID, registryEdid, &size);
  if (IsAllZero(registryEdid)) return;
  for (const std::shared_ptr<ZPDisplay>& display : g_displays) {
    if (!display) continue;
    BYTE edid[kEdidBytes];
    DisplayEdid(*display, edid);
    if (std::memcmp(edid, registryEdid, kEdidBytes) != 0) continue;
    m_monitorsByDisplay.emplace(display->GetPortNo(), monitor);
    return;
  }
}

void CTestSystem::CreateTargetWindows() {
  m_targetWindows.clear();
  for (const auto& [displayId, monitor] : m_monitorsByDisplay) {
    auto window = std::make_shared<CTargetWindow>();
    window->SetColor(0);
    window->SetMonitorRect(monitor.info.rcMonitor);
    window->SetDisplayId(displayId);
    std::wstring name;
    PnpIdFromDisplayId(displayId, name);
    window->SetName(name);
    m_targetWindows.push_back(window);
  }
}

// Of two displays with one PnP id the first in port order is the one measured (see
// DisplayIdFromPnpId), so its window alone is placed, created and moved.
CTargetWindow* CTestSystem::TargetWindowFor(const std::wstring& pnpId) const {
  return FindTargetWindowOf(m_targetWindows, pnpId, DisplayIdFromPnpId(NarrowLowBytes(pnpId)));
}

bool CTestSystem::GetTargetRect(RECT& out, std::wstring pnpId) {
  const CTargetWindow* window = TargetWindowFor(pnpId);
  if (window == nullptr) return false;
  out = window->MonitorRect();
  return true;
}

bool CTestSystem::CreateTargetWindow(const RECT& parentClient, std::wstring pnpId, HWND parent) {
  CTargetWindow* window = TargetWindowFor(pnpId);
  if (window == nullptr) return false;
  window->Create(parentClient, parent);
  return true;
}

bool CTestSystem::MoveTargetWindow(const RECT& parentClient, std::wstring pnpId) {
  CTargetWindow* window = TargetWindowFor(pnpId);
  if (window == nullptr) return false;
  const TargetMove move =
      TargetMoveFor(parentClient.right - parentClient.left, parentClient.bottom - parentClient.top);
  if (window->GetSafeHwnd() != nullptr)
    MoveWindow(window->GetSafeHwnd(), move.x, move.y, move.width, move.height, TRUE);
  return true;
}
