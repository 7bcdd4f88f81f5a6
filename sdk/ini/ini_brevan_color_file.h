// "color_setup.ini": its CreateDefault writes the default colour file "brevan_color.ini" into
// the user's application-data folder.
#pragma once

#include <string>
#include <vector>

#include "sdk/ini/ini_file.h"

namespace HVOSDK {

class CBrevanColorIniFile : public CIniFile {
 public:
  explicit CBrevanColorIniFile(const std::string& path);
  // `appDataFolder` stands in for the user's application-data folder (for tests).
  CBrevanColorIniFile(const std::string& path, const std::string& appDataFolder);

  // Writes "brevan_color.ini" under "<app data>\Halvern Optics\Zephra Studio" unless that folder
  // tree already holds it, then waits 1000 ms. Always false.
  bool CreateDefault() override;

  // The lines of the default colour file, in file order.
  static std::vector<std::string> DefaultContent();

 private:
  std::string AppDataFolder() const;
  static bool CreateFolder(const std::string& folder);
  static bool WriteDefaultFile(const std::string& path);

  std::string appDataFolder_;
};

}  // namespace HVOSDK
