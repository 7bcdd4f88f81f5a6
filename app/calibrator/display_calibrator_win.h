// CDisplayCalibrator: measures the native colour response of one display. The test system
// makes one per display of a supported vendor, tells it the display's PnP id and id, gives
// it the target windows and the window that hears of the end of a measurement, and later
// the meter's key and calibration type. The measurement paints its patches into the target
// window named after the display's PnP id that belongs to its display id.
#pragma once

#include <windows.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/calibrator/native_record.h"

class CColorMathModule;
class CTargetWindow;

using XYZ = std::array<double, 3>;
using TargetWindowList = std::vector<std::shared_ptr<CTargetWindow>>;

class CDisplayCalibrator {
 public:
  // White, as ShowWhitePatch paints it.
  static constexpr COLORREF kWhite = 0x00FFFFFF;
  // The wait after each repaint of a patch.
  static constexpr DWORD kPatchSettleMs = 50;

  CDisplayCalibrator();
  CDisplayCalibrator(const CDisplayCalibrator&) = delete;
  CDisplayCalibrator& operator=(const CDisplayCalibrator&) = delete;
  // Deletes the colour-maths module.
  virtual ~CDisplayCalibrator();

  // Stores the PnP id (and its widened copy) and names the module after it. Null is taken
  // as an empty id.
  virtual void SetDisplayPnpId(const char* pnpId);
  virtual void SetDisplayId(int displayId);
  virtual int GetDisplayId();
  // Copies the list. 1.
  virtual int SetTargetWindows(const TargetWindowList& windows);
  // Null leaves the notify window as it was.
  virtual void SetNotifyWindow(const HWND* window);
  // One meter reading into the reading field: 0, or the meter's error code.
  virtual int TakeReading();
  // 1; nothing to do.
  virtual int OnMeasureDone();
  // Paints this display's target window in `color` (when it exists; the paint is done when
  // the wait begins) and waits kPatchSettleMs. 1. A null colour paints nothing.
  virtual int SetPatchColor(const COLORREF* color);
  // The whole 61-patch measurement; the exit code it leaves in g_exitCode.
  virtual int MeasureNativeData();
  // Appends the buffer's text to "euc.dat": 1 written, 0 failed.
  virtual int WriteDataToFile(std::stringstream& line);
  virtual void SetSensorKey(const std::string& key);
  // SetPatchColor with white. 1.
  virtual int ShowWhitePatch();
  // SetPatchColor with `color`. 1.
  virtual int ShowPatch(const COLORREF* color);
  // x, y and Y of a reading, kept in the conversion result, which is returned.
  virtual double* XYZToxyY(double X, double Y, double Z);
  // Sets the meter's measurement mode.
  virtual void SetSensorCalType(int calibrationType);

  CColorMathModule* ColorMathModule() const { return m_colorMathModule; }
  const TargetWindowList& TargetWindows() const { return m_targetWindows; }
  HWND NotifyWindow() const { return m_notifyWindow; }
  const std::string& PnpId() const { return m_pnpId; }
  const std::wstring& WidePnpId() const { return m_widePnpId; }
  const std::string& SensorKey() const { return m_sensorKey; }

 protected:
  // Carries one run of MeasureNativeData (display_calibrator_measure_win.cpp).
  friend class CalibratorMeasurement;

  // Replaces (and deletes) the module; the vendor classes give theirs on construction.
  void SetColorMathModule(CColorMathModule* module);
  // This display's target window (named by the wide PnP id, of this display id) once the
  // window exists, or null.
  CTargetWindow* FindTargetWindow() const;

  CColorMathModule* m_colorMathModule = nullptr;
  TargetWindowList m_targetWindows;
  std::vector<XYZ> m_greyReadings;   // black first
  std::vector<XYZ> m_redReadings;    // black, then the red series
  std::vector<XYZ> m_greenReadings;  // black, then the green series
  std::vector<XYZ> m_blueReadings;   // black, then the blue series
  HWND m_notifyWindow = nullptr;     // receives UM_MEASURE_DONE
  std::string m_pnpId;
  std::wstring m_widePnpId;  // matched against the target windows' names
  int m_displayId = 0;
  std::string m_sensorKey;               // USB key of the meter in g_sensors
  double m_reading[3] = {0, 0, 0};       // X, Y, Z of the last reading
  double m_blackReading[3] = {0, 0, 0};  // X, Y, Z of the first black reading
  double m_chromaticity[3] = {0, 0, 0};  // x, y, Y of the last reading
  std::wstring m_eucPath;
  std::wstring m_nativePath;
  std::ofstream m_eucStream;           // open while a measurement writes
  int m_readingResult = 0;             // of the last TakeReading
  double m_conversion[3] = {0, 0, 0};  // x, y, Y of the last XYZToxyY
  NativeDataRecord m_nativeRecord{};   // filled during a measurement, written as "native.bin"
};
