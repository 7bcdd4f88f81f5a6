// Which colour-space data source serves a display: the first of the free ini names, "ct.dat"
// and "colorspacedata.dll" that exists in or below the executable's folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class ColorSourceKind { kIni, kBinary, kLibrary, kNone };

extern const char kBinaryColorFileName[];   // "ct.dat"
extern const char kColorLibraryFileName[];  // "colorspacedata.dll"

// `found` answers whether a file of that name exists; the pool names are asked in pool order,
// then the binary file, then the library.
ColorSourceKind ChooseColorSource(const std::vector<std::string>& pool,
                                  const std::function<bool(const std::string&)>& found);
