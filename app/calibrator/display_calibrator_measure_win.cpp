// The measuring operations of the calibrator: one meter reading, the chromaticity of a
// reading, the meter's mode, the "euc.dat" lines, and the 61-patch measurement with its
// output files and data checks. CalibratorMeasurement carries one run of MeasureNativeData.
#include <windows.h>
#include <shlwapi.h>

#include <cerrno>
#include <cstring>

#include "app/app_exit_code.h"
#include "app/app_log_win.h"
#include "app/app_state_win.h"
#include "app/calibrator/display_calibrator_measure_checks.h"
#include "app/calibrator/display_calibrator_win.h"
#include "app/calibrator/measure_message_box_win.h"
#include "app/calibrator/measurement_files.h"
#include "app/calibrator/measurement_files_win.h"
#include "app/calibrator/patch_sequence.h"
#include "app/dialog/app_messages.h"
#include "app/displays/zp_display_win.h"
#include "app/meters/meter_error_text.h"
#include "app/meters/sensor_win.h"
#include "framework/text_convert.h"
#include "sdk/sdk_sleep.h"

namespace {

constexpr DWORD kBeforeReadingMs = 50;
constexpr DWORD kAfterReadingMs = 25;
constexpr wchar_t kWriteFailedText[] = L"ERROR: output file could not be written successfully.";
constexpr wchar_t kErrorCaption[] = L"ERROR MESSAGE";

class AppLockGuard {
 public:
  AppLockGuard() { EnterCriticalSection(&g_lock); }
  ~AppLockGuard() { LeaveCriticalSection(&g_lock); }
  AppLockGuard(const AppLockGuard&) = delete;
  AppLockGuard& operator=(const AppLockGuard&) = delete;
};

CXSensor* SensorUnder(const std::string& key) {
  const auto it = g_sensors.find(key);
  return it != g_sensors.end() ? it->second.get() : nullptr;
}

// The box is owned by the dialog (the window told of the measurement's end), above which it shows.
int ReportLineNotWritten(HWND dialog, const std::wstring& text) {
  AppLog(0,
         L"CDisplayCalibrator::WriteDataToFile. ERROR: output file could not be written "
         L"successfully.\r\n");
  g_exitCode = EC_SAVE_FAILED;
  ShowMeasureMessageBox(dialog, text.c_str(), kErrorCaption);
  return 0;
}

void LogEucNotWritten() {
  AppLog(0,
         L"CDisplayCalibrator::MeasureNativeData. ERROR: output file could not be written "
         L"successfully.\r\n");
}

std::vector<XyYValue> ToxyY(const std::vector<XYZ>& readings) {
  std::vector<XyYValue> out;
  for (const XYZ& r : readings) out.push_back(ConvertXYZToxyY(r[0], r[1], r[2]));
  return out;
}

}  // namespace

// One run of MeasureNativeData, inside g_lock. Steps follow the order of the measurement:
// identity, folder and files, the patches, then the record and the checks.
class CalibratorMeasurement {
 public:
  explicit CalibratorMeasurement(CDisplayCalibrator& calibrator) : m_c(calibrator) {}

  int Run() {
    if (m_c.FindTargetWindow() == nullptr) {
      AppLog(0,
             L"CDisplayCalibrator::MeasureNativeData. ERROR: no target window shows display %ls; "
             L"nothing measured.\r\n",
             m_c.m_widePnpId.c_str());
      return 0;
    }
    g_exitCode = EC_MEASURE_OK;
    m_c.m_nativeRecord = ZeroNativeDataRecord();
    FillIdentity();
    PrepareFiles();
    if (!TakeOverOutputFiles()) {
      g_exitCode = EC_SAVE_FAILED;
      return 0;
    }
    for (const PatchStep& step : BuildPatchSteps()) {
      if (!MeasureStep(step)) {
        PostDone();
        g_exitCode = EC_READING_FAILED;
        return 0;
      }
    }
    PostDone();
    CloseEucStream();
    WriteRecord();
    CheckData();
    return g_exitCode;
  }

 private:
  // The serial number of the calibrator's own display (its PnP id and display id), which of
  // two displays with one PnP id is the one painted and read.
  void FillIdentity() {
    NativeDataRecord& record = m_c.m_nativeRecord;
    for (const std::shared_ptr<ZPDisplay>& display : g_displays) {
      char pnpId[ZPDisplay::kIdTextSize] = {};
      if (!display || display->GetPortNo() != m_c.m_displayId) continue;
      display->GetPnPID(pnpId);
      if (std::string(pnpId, strnlen(pnpId, sizeof pnpId)) != m_c.m_pnpId) continue;
      char serial[ZPDisplay::kIdTextSize] = {};
      display->GetSerialNumber(serial);
      CopyNativeRecordText(record.serialNumber, kNativeSerialBytes, serial, sizeof serial);
      break;
    }
    CopyNativeRecordText(record.pnpId, kNativePnpIdBytes, m_c.m_pnpId.c_str(), m_c.m_pnpId.size());
    record.entriesPerSeries = kNativeSeriesEntries;
  }

  void PrepareFiles() {
    const std::wstring root = CommonAppDataFolder();
    const std::wstring folder = MeasurementFolder(root);
    m_c.m_eucPath = EucDatPath(folder);
    m_c.m_nativePath = NativeBinPath(folder);
    PrepareMeasurementFolder(root);
  }

  // The two files on disk always come from one run. "euc.dat" is opened without truncating it
  // and held open (a folder of that name or a read-only file ends the run with both files as
  // they were), then the earlier "native.bin" goes, and only then is "euc.dat" emptied, through
  // the handle held. The stream opens it without truncating it again: Windows refuses a
  // truncating open of a hidden or system file, which must not come after "native.bin" is
  // gone, and so the file keeps its attributes. A stream left open by a run that stopped early
  // is closed first.
  bool TakeOverOutputFiles() {
    CloseLeftStream();
    OutputFileHandle kept;
    const OutputFileProbe euc = ProbeEucDat(&kept);
    if (euc == OutputFileProbe::kRefused) return false;
    if (!RemoveEarlierNativeBin(euc, &kept) || !EmptyEucDat(&kept)) return false;
    kept.Close();
    return OpenEucStream();
  }

  OutputFileProbe ProbeEucDat(OutputFileHandle* kept) {
    unsigned long error = 0;
    const OutputFileProbe euc = ProbeOutputFile(m_c.m_eucPath, kept, &error);
    if (euc != OutputFileProbe::kRefused) return euc;
    AppLog(0,
           L"CDisplayCalibrator::MeasureNativeData. euc.dat cannot be opened for writing "
           L"(error %lu).\r\n",
           error);
    LogEucNotWritten();
    return euc;
  }

  void CloseLeftStream() {
    std::ofstream& stream = m_c.m_eucStream;
    stream.exceptions(std::ios::goodbit);
    if (stream.is_open()) stream.close();
    stream.clear();
  }

  // An earlier run's "native.bin" must not stay beside this run's "euc.dat". When it cannot
  // be removed nothing is measured and "euc.dat" stays as it was: an empty one the probe made
  // goes again.
  bool RemoveEarlierNativeBin(OutputFileProbe euc, OutputFileHandle* kept) {
    unsigned long error = 0;
    if (RemoveOutputFile(m_c.m_nativePath, &error)) return true;
    AppLog(0,
           L"CDisplayCalibrator::MeasureNativeData. ERROR: the earlier native.bin could not be "
           L"removed (error %lu); nothing measured, euc.dat left as it was.\r\n",
           error);
    kept->Close();
    if (euc == OutputFileProbe::kCreated) DeleteFileW(m_c.m_eucPath.c_str());
    return false;
  }

  bool EmptyEucDat(OutputFileHandle* kept) {
    unsigned long error = 0;
    if (kept->Empty(&error)) return true;
    AppLog(0,
           L"CDisplayCalibrator::MeasureNativeData. euc.dat could not be emptied (error %lu).\r\n",
           error);
    LogEucNotWritten();
    return false;
  }

  // Text mode, appending: the file is already empty, and "out" alone would truncate it.
  bool OpenEucStream() {
    std::ofstream& stream = m_c.m_eucStream;
    try {
      stream.exceptions(std::ios::failbit | std::ios::badbit);
      EucStreamOpenSeam().Current()(stream, m_c.m_eucPath, std::ios::out | std::ios::app);
      return true;
    } catch (const std::ios_base::failure&) {
      LogEucNotWritten();
      return false;
    }
  }

  bool MeasureStep(const PatchStep& step) {
    if (step.index == 0) Readings(step.series).clear();
    const COLORREF color = PatchColorRef(step.patch);
    m_c.ShowPatch(&color);
    SdkSleep(kBeforeReadingMs);
    const int result = m_c.TakeReading();
    m_c.m_readingResult = result;
    SdkSleep(kAfterReadingMs);
    if (result != 0) return false;
    const double* xyY = m_c.XYZToxyY(m_c.m_reading[0], m_c.m_reading[1], m_c.m_reading[2]);
    std::memcpy(m_c.m_chromaticity, xyY, sizeof m_c.m_chromaticity);
    AppLog(5,
           L"CDisplayCalibrator::MeasureNativeData r = %d, g = %d, b = %d, x = %7.4f, y = %7.4f, Y "
           L"= %7.4f \r\n",
           static_cast<int>(step.patch.r), static_cast<int>(step.patch.g),
           static_cast<int>(step.patch.b), xyY[0], xyY[1], xyY[2]);
    WriteLines(step);
    StoreEntry(step);
    KeepReading(step);
    return true;
  }

  void WriteLines(const PatchStep& step) {
    const double* v = m_c.m_chromaticity;
    if (step.isBlack) {
      m_blackLine = FormatEucLine(0, 0, 0, v[0], v[1], v[2]);
      std::memcpy(m_c.m_blackReading, m_c.m_reading, sizeof m_c.m_blackReading);
      WriteLine(m_blackLine);
      return;
    }
    if (step.blackLineFirst) WriteLine(m_blackLine);
    WriteLine(FormatEucLine(step.patch.r, step.patch.g, step.patch.b, v[0], v[1], v[2]));
  }

  void WriteLine(const std::string& text) {
    std::stringstream line;
    line << text;
    m_c.WriteDataToFile(line);
  }

  void StoreEntry(const PatchStep& step) {
    NativeXyY* entry = NativeRecordEntry(m_c.m_nativeRecord, step);
    if (entry == nullptr) return;
    const double* v = m_c.m_chromaticity;
    *entry = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
  }

  void KeepReading(const PatchStep& step) {
    std::vector<XYZ>& list = Readings(step.series);
    const double* black = m_c.m_blackReading;
    if (step.blackLineFirst) list.push_back({black[0], black[1], black[2]});
    list.push_back({m_c.m_reading[0], m_c.m_reading[1], m_c.m_reading[2]});
  }

  std::vector<XYZ>& Readings(PatchSeries series) {
    switch (series) {
      case PatchSeries::kRed:
        return m_c.m_redReadings;
      case PatchSeries::kGreen:
        return m_c.m_greenReadings;
      case PatchSeries::kBlue:
        return m_c.m_blueReadings;
      case PatchSeries::kGrey:
        break;
    }
    return m_c.m_greyReadings;
  }

  void PostDone() { PostMessageW(m_c.m_notifyWindow, UM_MEASURE_DONE, 0, 0); }

  void CloseEucStream() {
    try {
      m_c.m_eucStream.close();
    } catch (const std::ios_base::failure&) {
      AppLog(0, L"CDisplayCalibrator::MeasureNativeData. ERROR: euc.dat could not be closed.\r\n");
      g_exitCode = EC_SAVE_FAILED;
    }
  }

  void WriteRecord() {
    NativeDataRecord& record = m_c.m_nativeRecord;
    record.checksum = NativeDataChecksum(record);
    if (WriteNativeData(m_c.m_nativePath, record)) return;
    AppLog(0,
           L"CDisplayCalibrator::MeasureNativeData. ERROR: native.bin could not be written.\r\n");
    g_exitCode = EC_SAVE_FAILED;
  }

  void CheckData() {
    const std::vector<XyYValue> lists[kPatchSeriesCount] = {
        ToxyY(m_c.m_greyReadings), ToxyY(m_c.m_redReadings), ToxyY(m_c.m_greenReadings),
        ToxyY(m_c.m_blueReadings)};
    CheckBlackLevel(lists[1], lists[2], lists[3]);
    for (const std::vector<XyYValue>& list : lists) CheckRising(list);
  }

  void CheckBlackLevel(const std::vector<XyYValue>& red, const std::vector<XyYValue>& green,
                       const std::vector<XyYValue>& blue) {
    if (red.size() < 2 || green.size() < 2 || blue.size() < 2) return;
    const double black = m_c.m_blackReading[1];  // the black luminance as read, in double
    if (!BlackLevelTooHigh(black, red[1].Y, green[1].Y, blue[1].Y)) return;
    AppLog(0,
           L"CDisplayCalibrator::MeasureNativeData Error: Blacklevel too high Black = %7.4f, Red = "
           L"%7.4f, Green = "
           L"%7.4f, Blue = %7.4f! \r\n",
           black, red[1].Y, green[1].Y, blue[1].Y);
    g_exitCode = EC_INVALID_DATA;
  }

  void CheckRising(const std::vector<XyYValue>& list) {
    const int k = FirstFallingLuminance(list);
    if (k < 0) return;
    AppLog(0,
           L"CDisplayCalibrator::MeasureNativeData Error: Current measured luminance %d is less "
           L"than previous "
           L"measured luminance %d !\r\n",
           TruncatedLuminance(list[k + 1].Y), TruncatedLuminance(list[k].Y));
    g_exitCode = EC_INVALID_DATA;
  }

  CDisplayCalibrator& m_c;
  std::string m_blackLine;
};

int CDisplayCalibrator::TakeReading() {
  AppLog(5, L"Entering CDisplayCalibrator::TakeReading.\r\n");
  int result = 0;
  if (CXSensor* meter = SensorUnder(m_sensorKey)) {
    result = meter->ReadXYZ(m_reading);
    AppLog(5, L"CDisplayCalibrator::TakeReading X = %7.4f, Y = %7.4f, Z = %7.4f \r\n", m_reading[0],
           m_reading[1], m_reading[2]);
    if (result != 0) MeterErrorText(result, g_exitCodeString);
  }
  AppLog(5, L"Leaving CDisplayCalibrator::TakeReading.\r\n");
  return result;
}

double* CDisplayCalibrator::XYZToxyY(double X, double Y, double Z) {
  const XyYValue v = ConvertXYZToxyY(X, Y, Z);
  m_conversion[0] = v.x;
  m_conversion[1] = v.y;
  m_conversion[2] = v.Y;
  return m_conversion;
}

void CDisplayCalibrator::SetSensorCalType(int calibrationType) {
  AppLog(5, L"Entering CDisplayCalibrator::SetSensorCalType.\r\n");
  if (CXSensor* meter = SensorUnder(m_sensorKey)) {
    meter->SetMode(calibrationType);
    AppLog(5, L"CDisplayCalibrator::SetSensorCalType. CalType = %d \r\n", calibrationType);
  }
  AppLog(5, L"Leaving CDisplayCalibrator::SetSensorCalType.\r\n");
}

// A failed line shows the box and is reported through the exit code; the run goes on. The
// stream reports failures by exception during a measurement; its state is checked as well,
// for a call outside one. After a failure the stream's state is cleared, so that the next
// line is really written.
int CDisplayCalibrator::WriteDataToFile(std::stringstream& line) {
  if (!PathFileExistsW(m_eucPath.c_str()))
    return ReportLineNotWritten(m_notifyWindow, kWriteFailedText);
  try {
    m_eucStream << line.str();
    m_eucStream.flush();
    if (m_eucStream.good()) return 1;
  } catch (const std::ios_base::failure&) {
  }
  const int error = errno;
  m_eucStream.clear();
  return ReportLineNotWritten(
      m_notifyWindow, std::wstring(kWriteFailedText) + WidenBytes(std::strerror(error)) + L".");
}

int CDisplayCalibrator::MeasureNativeData() {
  AppLog(5, L"Entering CDisplayCalibrator::MeasureNativeData.\r\n");
  int result = 0;
  {
    AppLockGuard lock;
    result = CalibratorMeasurement(*this).Run();
  }
  AppLog(5, L"Leaving CDisplayCalibrator::MeasureNativeData.\r\n");
  return result;
}
