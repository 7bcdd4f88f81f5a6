// A measurement bench for the calibrator: a lab with one monitor and one meter (the meter
// stand-in reads the screen centre through the lab's panel model), a screen-covering parent
// window with the display's target window, the display's wrapper in g_displays, a
// calibrator for it, an output folder of its own in place of the common application-data
// folder, recorders for the waits and the message boxes, and the open of the "euc.dat" stream
// as Windows does it, recorded. The bench is ready when its
// target window shows on the screen where the meter reads (the test fails when it never
// does). Run() measures on a thread of its own while this thread pumps messages, as the
// dialog's thread does in jx.exe.
#pragma once

#include <windows.h>

#include <fstream>
#include <ios>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state_win.h"
#include "app/calibrator/measure_message_box_win.h"
#include "app/calibrator/measurement_files_win.h"
#include "sdk/sdk_sleep.h"
#include "sim/lab/panel_model.h"
#include "tests/app/meters/meter_lab_win.h"
#include "tests/sdk/support/test_display.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

class CDisplayCalibrator;
class CTargetWindow;

// Opens the stream as Windows does: the C runtime opens a truncating mode ("out" without
// "app" or "in", or with "trunc") with CREATE_ALWAYS and normal attributes, which Windows
// refuses ("access denied") for an existing file marked hidden or system; such an open fails
// the stream as a refused open does. Every other open is the real one. Wine lets that open
// through.
void WindowsEucStreamOpen(std::ofstream& stream, const std::wstring& path, std::ios::openmode mode);

struct MeasureBenchOptions {
  std::string panel = R"({"gamma": 2.2, "black_luminance": 0.25, "white_luminance": 180.0})";
  std::string meterExtra;    // more fields of the meter's JSON object, each with a leading ","
  bool targetWindow = true;  // whether the display's target window exists
  bool meter = true;         // whether the calibrator's key names a meter
};

class MeasureBench {
 public:
  static constexpr const char* kPnpId = "EIZ2347";
  static constexpr const char* kSerial = "25571084";

  explicit MeasureBench(const MeasureBenchOptions& options = MeasureBenchOptions(),
                        CDisplayCalibrator* calibrator = nullptr);
  ~MeasureBench();
  MeasureBench(const MeasureBench&) = delete;
  MeasureBench& operator=(const MeasureBench&) = delete;

  // MeasureNativeData on a measurement thread; its result.
  int Run();

  CDisplayCalibrator& Calibrator() { return *calibrator_; }
  const MeterLab& Lab() const { return *lab_; }
  // What the meter must read for a patch.
  Xyz Expected(uint8_t r, uint8_t g, uint8_t b) const;
  std::string OutputFolder() const;
  std::string EucDat() const { return ReadWholeFile(OutputFolder() + "\\euc.dat"); }
  std::vector<std::string> EucLines() const;
  std::string NativeBin() const { return ReadWholeFile(OutputFolder() + "\\native.bin"); }
  bool NativeBinExists() const { return FileExists(OutputFolder() + "\\native.bin"); }
  // The root the measurement sees as the common application-data folder.
  const std::string& Root() const { return root_.path(); }

  // Recorded during Run.
  const std::vector<uint32_t>& Waits() const;
  const std::vector<std::wstring>& MessageBoxes() const;
  // The modes the "euc.dat" stream was opened with.
  const std::vector<std::ios::openmode>& EucStreamOpens() const;
  int DonePosted() const;
  // Application-log lines added since the bench was made.
  std::vector<std::wstring> NewLogLines() const;

 private:
  void MakeWindows(bool targetWindow);

  std::unique_ptr<MeterLab> lab_;
  TempDir root_;
  LabPanel panel_;
  CTestDisplay display_;
  std::unique_ptr<CDisplayCalibrator> calibrator_;
  HWND parent_ = nullptr;
  std::shared_ptr<CTargetWindow> target_;
  size_t logLinesBefore_ = 0;
  ScopedReplacement<SdkSleepFunction> sleep_;
  ScopedReplacement<MeasureMessageBoxFunction> messageBox_;
  ScopedReplacement<CommonAppDataQuery> commonAppData_;
  ScopedReplacement<EucStreamOpen> eucStreamOpen_;
  ScopedReplacement<int> exitCode_;
  ScopedReplacement<std::wstring> exitCodeString_;
  ScopedReplacement<std::vector<std::shared_ptr<ZPDisplay>>> displays_;  // display_'s wrapper
};
