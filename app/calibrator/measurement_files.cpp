/*
 * Builds the measurement's output paths by appending fixed folder and file names, and formats one
 * comma-separated euc.dat line.
 */
#include "app/calibrator/measurement_files.h"

#include <sstream>

std::wstring MeasurementParentFolder(const std::wstring& commonAppData) {
  return commonAppData + L"\\Halvern Optics";
}

std::wstring MeasurementFolder(const std::wstring& commonAppData) {
  return MeasurementParentFolder(commonAppData) + L"\\JX";
}

std::wstring EucDatPath(const std::wstring& folder) { return folder + L"\\euc.dat"; }

std::wstring NativeBinPath(const std::wstring& folder) { return folder + L"\\native.bin"; }

std::string FormatEucLine(double r, double g, double b, double x, double y, double Y) {
  std::ostringstream line;
  // For example 255, 0, 0, 0.64, 0.33, 21.5 gives 255,0,0,0.64,0.33,21.5 followed by a newline.
  line << r << ',' << g << ',' << b << ',' << x << ',' << y << ',' << Y << '\n';
  return line.str();
}
