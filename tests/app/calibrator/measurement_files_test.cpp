/*
 * Checks the pure helpers that name the measurement files and format each reading as a line of
 * euc.dat. Folders nest under whatever common app-data root is passed in, with a fixed vendor
 * folder and then JX, and each line is six comma-separated fields ending in a newline.
 */
#include "app/calibrator/measurement_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

TEST(MeasurementFiles, BuildsTheFolderAndPathsUnderCommonAppData) {
  EXPECT_EQ(MeasurementParentFolder(L"C:\\ProgramData"), L"C:\\ProgramData\\Halvern Optics");
  const std::wstring folder = MeasurementFolder(L"C:\\ProgramData");
  EXPECT_EQ(folder, L"C:\\ProgramData\\Halvern Optics\\JX");
  EXPECT_EQ(EucDatPath(folder), L"C:\\ProgramData\\Halvern Optics\\JX\\euc.dat");
  EXPECT_EQ(NativeBinPath(folder), L"C:\\ProgramData\\Halvern Optics\\JX\\native.bin");
}

TEST(MeasurementFiles, FormatsEucLinesInTheStreamDefaultForm) {
  struct LineCase {
    double r, g, b, x, y, Y;
    const char* line;
  };
  // Fields use the stream's default of six significant digits: 0.640012345 becomes 0.640012 and
  // 12.345678 becomes 12.3457. Values too large or too small switch to exponent form, so 123456789
  // gives 1.23457e+08.
  const LineCase cases[] = {
      {0, 0, 0, 0.3127, 0.329, 0.25, "0,0,0,0.3127,0.329,0.25\n"},
      {255, 0, 0, 0.640012345, 0.33, 12.345678, "255,0,0,0.640012,0.33,12.3457\n"},
      {0, 17, 0, 0.3, 0.6, 123456789.0, "0,17,0,0.3,0.6,1.23457e+08\n"},
      {0, 0, 238, 0.15, 0.06, 0.0000001, "0,0,238,0.15,0.06,1e-07\n"},
      {136, 136, 136, 1.0 / 3, 2.0 / 3, 100, "136,136,136,0.333333,0.666667,100\n"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(FormatEucLine(c.r, c.g, c.b, c.x, c.y, c.Y), c.line);
}

TEST(MeasurementFiles, NanChromaticityStillGivesSixFields) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string line = FormatEucLine(0, 0, 0, nan, nan, 0);
  // Only the shape of the line is checked, not how NaN is spelled: five commas, so six fields, no
  // spaces, and the closing newline.
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 5);
  EXPECT_EQ(line.find(' '), std::string::npos);
  EXPECT_EQ(line.back(), '\n');
}

}  // namespace
