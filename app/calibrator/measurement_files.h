// Where a measurement leaves its two files, and the text of one "euc.dat" line.
#pragma once

#include <string>

// The output folder below the common application-data folder `commonAppData` (no trailing
// backslash): "<commonAppData>\Halvern Optics\JX".
std::wstring MeasurementParentFolder(const std::wstring& commonAppData);
std::wstring MeasurementFolder(const std::wstring& commonAppData);
std::wstring EucDatPath(const std::wstring& folder);
std::wstring NativeBinPath(const std::wstring& folder);

// One "euc.dat" line: r,g,b,x,y,Y in a standard stream's default number form (at most six
// significant digits, as "%g" chooses), no blanks, ending in "\n" (the text-mode stream turns
// it into CR LF on disk).
std::string FormatEucLine(double r, double g, double b, double x, double y, double Y);
