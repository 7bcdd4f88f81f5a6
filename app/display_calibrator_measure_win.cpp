// The measuring operations of the calibrator. This build takes no readings yet: each
// measures nothing and gives 0.
#include "app/display_calibrator_win.h"

int CDisplayCalibrator::TakeReading() { return 0; }

double* CDisplayCalibrator::XYZToxyY(double, double, double) { return nullptr; }

void CDisplayCalibrator::SetSensorCalType(int) {}

int CDisplayCalibrator::WriteDataToFile(std::stringstream&) { return 0; }

int CDisplayCalibrator::MeasureNativeData() { return 0; }
