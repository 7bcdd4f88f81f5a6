/*
 * Builds the measurement bench. The constructor starts a lab with one meter and one monitor, then
 * replaces the sleep, message box, common application-data folder, euc.dat stream open, exit-code
 * globals and display list for the bench's life. It then finds and opens the meter, makes the
 * windows and points the calibrator at them. The recorders share file-scope vectors under one
 * mutex, since the calibrator calls them from its measurement thread. Run measures on that thread
 * while this one pumps messages, and the accessors read the recordings and output files
 * afterwards.
 */
#include "tests/app/calibrator/display_calibrator_measure_lab_win.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "app/app_exit_code.h"
#include "app/app_log_win.h"
#include "app/app_state_win.h"
#include "app/calibrator/display_calibrator_vendors_win.h"
#include "app/calibrator/measure_message_box_win.h"
#include "app/calibrator/measurement_files_win.h"
#include "app/dialog/app_messages.h"
#include "app/displays/target_window_win.h"
#include "app/displays/zp_display_vendors_win.h"
#include "app/meters/sensor_factory_win.h"
#include "app/meters/sensor_win.h"
#include "framework/text_convert.h"
#include "sdk/sdk_sleep.h"
#include "sim/lab/lab_file.h"
#include "tests/support/screen_wait_win.h"

namespace {

// The target window's colour until the first patch: none of the patches, so the screen shows
// when the bench's windows have reached it.
constexpr COLORREF kBenchColour = RGB(0x12, 0x34, 0x56);

// Guards the three recordings, written from the measurement thread and cleared by each bench's
// constructor.
std::mutex g_recordMutex;
std::vector<uint32_t> g_waits;
std::vector<std::wstring> g_boxes;
std::vector<std::ios::openmode> g_eucStreamOpens;
// Counts UM_MEASURE_DONE messages the parent window receives; each bench resets it.
std::atomic<int> g_donePosted{0};

// Records the wait instead of waiting.
void RecordWait(uint32_t ms) {
  std::lock_guard<std::mutex> lock(g_recordMutex);
  g_waits.push_back(ms);
}

// Stored as "caption: text" so a test compares a whole box in one string.
void RecordBox(HWND, const wchar_t* text, const wchar_t* caption) {
  std::lock_guard<std::mutex> lock(g_recordMutex);
  g_boxes.push_back(std::wstring(caption) + L": " + text);
}

// Records the mode, then opens as Windows would, so a refused truncating open of a hidden file
// shows on any host.
void RecordEucStreamOpen(std::ofstream& stream, const std::wstring& path, std::ios::openmode mode) {
  {
    std::lock_guard<std::mutex> lock(g_recordMutex);
    g_eucStreamOpens.push_back(mode);
  }
  WindowsEucStreamOpen(stream, path, mode);
}

bool TruncatesOnOpen(std::ios::openmode mode) {
  // trunc always truncates, and out truncates unless it has app or in: out alone truncates, while
  // out|app and out|in do not.
  return (mode & std::ios::trunc) || !(mode & (std::ios::app | std::ios::in));
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Counted before default handling. WM_ERASEBKGND reports the background as erased without
  // painting it.
  if (message == UM_MEASURE_DONE) ++g_donePosted;
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

constexpr wchar_t kParentClass[] = L"JxMeasureBenchParent";

// One GPU with one output, whose monitor's EDID has the bench's PnP vendor and serial text, with
// the given panel object spliced in.
std::string LabGpus(const std::string& panel) {
  return R"([{"vendor": "nvidia", "name": "GPU", "outputs": [{"id": 0, "monitor": {
    "edid": {"pnp_id": "EIZ", "product_code": 9031, "serial_text": "25571084"}, "panel": )" +
         panel + "}}]}]";
}

}  // namespace

void WindowsEucStreamOpen(std::ofstream& stream, const std::wstring& path,
                          std::ios::openmode mode) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool hiddenOrSystem = attributes != INVALID_FILE_ATTRIBUTES &&
                              (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  // Only a truncating open of an existing hidden or system file is refused. No file
  // (INVALID_FILE_ATTRIBUTES), a normal file or an appending open goes to the real open.
  if (hiddenOrSystem && TruncatesOnOpen(mode)) {
    stream.setstate(std::ios::failbit);  // throws when the stream asks for exceptions
    return;
  }
  EucStreamOpenSeam().Real()(stream, path, mode);
}

// Without a given calibrator an NVidia one is made, and the bench owns either. Members are built
// in declaration order, so root_ exists when commonAppData_'s lambda copies its path.
MeasureBench::MeasureBench(const MeasureBenchOptions& options, CDisplayCalibrator* calibrator)
    : calibrator_(calibrator != nullptr ? calibrator : new CNVidiaDisplayCalibrator()),
      sleep_(SdkSleepSeam(), &RecordWait),
      messageBox_(MeasureMessageBoxSeam(), &RecordBox),
      commonAppData_(CommonAppDataSeam(), [root = WidenBytes(root_.path())] { return root; }),
      eucStreamOpen_(EucStreamOpenSeam(), &RecordEucStreamOpen),
      exitCode_(g_exitCode, EC_METER_FOUND),
      exitCodeString_(g_exitCodeString, L""),
      displays_(g_displays, {}) {
  // The meter is type 59 on monitor 0; meterExtra's fields, such as a failing reading, go inside
  // the object before its closing brace.
  lab_.reset(
      new MeterLab(R"([{"type": 59, "serial": "R7-0001", "monitor": 0)" + options.meterExtra + "}]",
                   LabGpus(options.panel)));
  LabFile parsed;
  std::string error;
  // The panel the lab parsed, used by Expected. A lab file that fails to load or lists no monitor
  // leaves panel_ at its default.
  if (LoadLabFile(lab_->LabPath(), &parsed, &error) && !parsed.Monitors().empty())
    panel_ = parsed.Monitors()[0]->panel;
  {
    std::lock_guard<std::mutex> lock(g_recordMutex);
    g_waits.clear();
    g_boxes.clear();
    g_eucStreamOpens.clear();
  }
  g_donePosted = 0;
  display_.pnpId = kPnpId;
  display_.serial = kSerial;
  g_displays.push_back(std::make_shared<NVidiaDisplay>(&display_));
  // Lines logged before this point are left out of NewLogLines.
  if (CAppLog* log = GetAppLog()) logLinesBefore_ = log->LineCount();

  // The meter is opened only if the factory registered it under SENSOR_KEY_I1.
  g_sensorFactory->FindSensors(59, kLmListUsbMeters, 0, 0);
  if (CXSensor* meter = g_sensors.count(SENSOR_KEY_I1) ? g_sensors[SENSOR_KEY_I1].get() : nullptr)
    meter->Open();
  MakeWindows(options.targetWindow);
  calibrator_->SetDisplayPnpId(kPnpId);
  calibrator_->SetDisplayId(0);
  calibrator_->SetTargetWindows(target_ ? std::vector<std::shared_ptr<CTargetWindow>>{target_}
                                        : std::vector<std::shared_ptr<CTargetWindow>>{});
  calibrator_->SetNotifyWindow(&parent_);
  // An empty key gives the calibrator no meter, the case options.meter = false sets up.
  calibrator_->SetSensorKey(options.meter ? SENSOR_KEY_I1 : "");
}

MeasureBench::~MeasureBench() {
  // The calibrator, which was given the target window, is released first, then the target window,
  // before its parent is destroyed and the class unregistered.
  calibrator_.reset();
  target_.reset();
  if (parent_ != nullptr) DestroyWindow(parent_);
  UnregisterClassW(kParentClass, GetModuleHandleW(nullptr));
}

void MeasureBench::MakeWindows(bool targetWindow) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = ParentProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kParentClass;
  RegisterClassW(&wc);
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  parent_ = CreateWindowExW(WS_EX_TOPMOST, kParentClass, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, w,
                            h, nullptr, nullptr, wc.hInstance, nullptr);
  target_ = std::make_shared<CTargetWindow>();
  // The target window bears the display's PnP id, or "OTHER01" when options.targetWindow is false.
  target_->SetName(targetWindow ? WidenBytes(kPnpId) : L"OTHER01");
  const RECT client = {0, 0, w, h};
  target_->Create(client, parent_);
  target_->SetColor(kBenchColour);
  target_->PaintNow();
  const ::testing::AssertionResult shown =
      ScreenShows(target_->GetSafeHwnd(), {w / 2, h / 2}, kBenchColour);
  if (!shown)
    ADD_FAILURE() << "the bench's target window at the meter's point: " << shown.message();
}

int MeasureBench::Run() {
  std::atomic<bool> done{false};
  int result = -1;
  // The thread writes result and done; this thread reads result only after join, and done ends the
  // pump loop.
  std::thread thread([&] {
    result = calibrator_->MeasureNativeData();
    done = true;
  });
  while (!done) {
    // Messages for this thread's windows, such as UM_MEASURE_DONE at the parent, are handled here
    // while the measurement runs.
    PumpThreadMessages();
    // Waits up to 5 ms or until a message arrives, so the loop checks done without spinning.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  thread.join();
  // A last pump delivers messages posted just before the thread ended.
  PumpThreadMessages();
  return result;
}

Xyz MeasureBench::Expected(uint8_t r, uint8_t g, uint8_t b) const {
  // The panel model's reading for the patch, from the same panel_ the lab was given.
  return PanelModel(panel_).Measure(r, g, b);
}

// The substituted application-data root plus the tool's two subfolders.
std::string MeasureBench::OutputFolder() const { return root_.path() + "\\Halvern Optics\\JX"; }

std::vector<std::string> MeasureBench::EucLines() const {
  std::vector<std::string> lines;
  const std::string text = EucDat();
  size_t start = 0;
  // Splits on CRLF: e.g. "a\r\nb" gives "a" and "b (unterminated)", so a missing final CRLF shows
  // in a comparison.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start) + " (unterminated)");
  return lines;
}

// These return the file-scope recordings, which the next bench's constructor clears.
const std::vector<uint32_t>& MeasureBench::Waits() const { return g_waits; }
const std::vector<std::wstring>& MeasureBench::MessageBoxes() const { return g_boxes; }
const std::vector<std::ios::openmode>& MeasureBench::EucStreamOpens() const {
  return g_eucStreamOpens;
}
int MeasureBench::DonePosted() const { return g_donePosted; }

std::vector<std::wstring> MeasureBench::NewLogLines() const {
  std::vector<std::wstring> lines;
  CAppLog* log = GetAppLog();
  if (log == nullptr) return lines;
  // Lines from the count at construction up to the current count; a log with no more lines than
  // that gives none.
  for (size_t i = logLinesBefore_; i < log->LineCount(); ++i) lines.push_back(log->Line(i));
  return lines;
}
