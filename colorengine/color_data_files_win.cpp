#include <windows.h>

#include "colorengine/color_data_files.h"
#include "colorengine/color_data_seams.h"
#include "sdk/ini/ini_file_finder.h"

std::string ColorDataFolder() { return ColorDataFolderSeam().Current()(); }

bool FindFileBelow(const std::string& folder, const std::string& name, std::string* found) {
  if (folder.empty()) return false;
  HVOSDK::CFileFinder finder;
  return finder.FindFileRecursive(name, folder, found);
}

bool FileNamedIn(const std::string& folder, const std::string& name) {
  const DWORD attributes = GetFileAttributesA((folder + "\\" + name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FindColorDataFile(const std::string& name, std::string* found) {
  std::string folder;
  if (!FindFileBelow(ColorDataFolder(), name, &folder) || !FileNamedIn(folder, name)) return false;
  if (found != nullptr) *found = folder;
  return true;
}
