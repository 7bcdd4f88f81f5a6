// "gm.ini" and "gm_1.ini" to "gm_6.ini", the colour-space files: their list sections are read as
// values only.
#pragma once

#include "sdk/ini/ini_file.h"

namespace HVOSDK {

class CGMIniFile : public CIniFile {
 public:
  static constexpr int kGMSectionBufferSize = 20480;

  explicit CGMIniFile(const std::string& path) : CIniFile(path) {}

  // Appends, for every line without "#", the text after its last "=" (the whole line when it
  // has none). Reads at most 20480 bytes of the section.
  void GetSection(std::string section, std::vector<std::string>* values) override;
  bool CreateDefault() override { return CIniFile::CreateDefault(); }
};

}  // namespace HVOSDK
