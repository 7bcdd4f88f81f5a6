// Start-up, the selected display and the measurement run.
#include "app/test_system/test_system_win.h"

#include <cstring>
#include <string>

#include "app/app_exit_code.h"
#include "app/app_state_win.h"
#include "app/calibrator/display_calibrator_vendors_win.h"
#include "app/displays/monitor_list_win.h"
#include "app/displays/target_window_win.h"
#include "app/displays/zp_display_win.h"
#include "app/test_system/test_system_log_win.h"
#include "sdk/display_system.h"

namespace {

constexpr int kPnpIdBufferBytes = 100;
constexpr int kDriverNameBufferBytes = 50;

// Bounded by capacity, so an unterminated buffer yields at most capacity characters.
std::string TextOf(const char* buffer, size_t capacity) {
  return std::string(buffer, strnlen(buffer, capacity));
}

// InitColorMath of one display, with its duration on the log at level 0.
void InitColorMathTimed(ZPDisplay& display) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const int result = display.InitColorMath(0);
  QueryPerformanceCounter(&end);
  // Elapsed ticks divided by ticks per second, scaled to milliseconds: 25,000 ticks at 10,000,000
  // per second give 2.5 ms.
  const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                    static_cast<double>(frequency.QuadPart);
  char pnpId[kPnpIdBufferBytes] = {};
  display.GetPnPID(pnpId);
  std::wstring name;
  // Each byte becomes one wide character of the same value, so the log shows the PnP id without a
  // code page conversion.
  for (const char* c = pnpId; *c != '\0' && c < pnpId + sizeof(pnpId); ++c)
    name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  AppLog(0, L"[CTestSystem::Initialize] InitColorMath of display %d (%ls): %.1f ms, result %d\r\n",
         display.GetDisplayNumber(), name.c_str(), ms, result);
}

}  // namespace

// m_monitorList is deleted here as a raw pointer; the other members are containers whose shared
// pointers release their own objects.
CTestSystem::~CTestSystem() {
  m_pnpIds.clear();
  m_targetWindows.clear();
  delete m_monitorList;
  m_monitorList = nullptr;
  m_monitorsByDisplay.clear();
  m_monitorEntries.clear();
  m_calibrators.clear();
}

bool CTestSystem::Initialize() {
  TestSystemLog(5, L"Entering CTestSystem::Initialize.\r\n");
  CHVODisplaySystem* system = new CHVODisplaySystem();
  // Both globals point at the same new system; CreateDisplays and GetZPDisplay read it through
  // g_appDisplaySystem.
  g_displaySystem = system;
  g_appDisplaySystem = system;
  // Its result is not checked; only the return value of CreateDisplays decides what Initialize
  // reports.
  system->Initialize("SDK");
  const bool enumerated = CreateDisplays();
  if (enumerated) {
    for (const std::shared_ptr<ZPDisplay>& display : g_displays) {
      if (!display) continue;
      // The calibrator is added before InitColorMath runs, and a display without a calibrator
      // still gets its color math initialized.
      AddCalibrator(*display);
      InitColorMathTimed(*display);
    }
  }
  TestSystemLog(5, L"Leaving CTestSystem::Initialize.\r\n");
  return enumerated;
}

// A calibrator for the display when its back-end name asks for one; an id already in the
// map keeps its first calibrator.
void CTestSystem::AddCalibrator(ZPDisplay& display) {
  char pnpId[kPnpIdBufferBytes] = {};
  char driverName[kDriverNameBufferBytes] = {};
  int nameLength = kDriverNameBufferBytes;
  display.GetPnPID(pnpId);
  display.GetDriverName(driverName, &nameLength);
  const int displayId = display.GetPortNo();
  const std::string name = TextOf(driverName, kDriverNameBufferBytes);
  // A display with no back-end name gets no calibrator.
  if (name.empty()) return;
  std::shared_ptr<CDisplayCalibrator> calibrator(CreateDisplayCalibrator(name));
  if (!calibrator) return;
  const std::string pnpText = TextOf(pnpId, kPnpIdBufferBytes);
  calibrator->SetDisplayPnpId(pnpText.c_str());
  calibrator->SetDisplayId(displayId);
  // emplace keeps an existing entry, so a second display with the same port number leaves the
  // first calibrator in place.
  m_calibrators.emplace(displayId, calibrator);
}

CDisplayCalibrator* CTestSystem::SelectedCalibrator() const {
  const auto found = m_calibrators.find(m_selectedDisplayId);
  return found != m_calibrators.end() ? found->second.get() : nullptr;
}

void CTestSystem::SelectDisplay(int displayId) {
  m_selectedDisplayId = displayId;
  // The id is stored even when it has no calibrator; the forwarding calls below then do nothing.
  if (CDisplayCalibrator* calibrator = SelectedCalibrator()) calibrator->SetDisplayId(displayId);
}

void CTestSystem::SetSensorKey(const std::string& key) {
  if (CDisplayCalibrator* calibrator = SelectedCalibrator()) calibrator->SetSensorKey(key);
}

void CTestSystem::SetCalType(int calibrationType) {
  if (CDisplayCalibrator* calibrator = SelectedCalibrator())
    calibrator->SetSensorCalType(calibrationType);
}

int CTestSystem::RunMeasurement() {
  int result = 0;
  if (CDisplayCalibrator* calibrator = SelectedCalibrator())
    result = calibrator->MeasureNativeData();
  // A text set earlier in the run is kept; otherwise the text for the current g_exitCode is used,
  // and nothing is written when that text is empty.
  if (g_exitCodeString.empty()) g_exitCodeString = ExitCodeText(g_exitCode);
  if (!g_exitCodeString.empty()) AddRegistryValue(L"ExitCodeString");
  return result;
}

int CTestSystem::ShowPatch(const COLORREF* color) {
  if (CDisplayCalibrator* calibrator = SelectedCalibrator()) calibrator->ShowPatch(color);
  // Returns 1 whether or not a calibrator is selected.
  return 1;
}

void CTestSystem::ShowWhitePatch() {
  if (CDisplayCalibrator* calibrator = SelectedCalibrator()) calibrator->ShowWhitePatch();
}

int CTestSystem::OnMeasureDone() {
  if (CDisplayCalibrator* calibrator = SelectedCalibrator()) calibrator->OnMeasureDone();
  return 1;
}
