/*
 * Picks the data source by asking `found` in a fixed priority: each ini pool name first, then the
 * binary file, then the library. The first hit decides, so nothing later is asked; an empty pool
 * goes straight to the binary file.
 */
#include "colorengine/rules/color_source_choice.h"

const char kBinaryColorFileName[] = "ct.dat";
const char kColorLibraryFileName[] = "colorspacedata.dll";

ColorSourceKind ChooseColorSource(const std::vector<std::string>& pool,
                                  const std::function<bool(const std::string&)>& found) {
  for (const std::string& name : pool) {
    if (found(name)) return ColorSourceKind::kIni;
  }
  if (found(kBinaryColorFileName)) return ColorSourceKind::kBinary;
  if (found(kColorLibraryFileName)) return ColorSourceKind::kLibrary;
  return ColorSourceKind::kNone;
}
