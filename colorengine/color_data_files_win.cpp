/*
 * Binds the executable folder to ColorDataFolderSeam and the search to CFileFinder::FindFileNamed;
 * an empty folder returns false before any walk.
 */
#include "colorengine/color_data_files.h"
#include "colorengine/color_data_seams.h"
#include "sdk/ini/ini_file_finder.h"

std::string ColorDataFolder() { return ColorDataFolderSeam().Current()(); }

bool FindDataFileBelow(const std::string& folder, const std::string& name, std::string* found) {
  if (folder.empty()) return false;
  HVOSDK::CFileFinder finder;
  return finder.FindFileNamed(name, folder, found);
}

bool FindColorDataFile(const std::string& name, std::string* found) {
  return FindDataFileBelow(ColorDataFolder(), name, found);
}
