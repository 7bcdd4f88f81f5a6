// "zeph.ini": a plain ini file with the common behaviour.
#pragma once

#include "sdk/ini/ini_file.h"

namespace HVOSDK {

class CZephIniFile : public CIniFile {
 public:
  explicit CZephIniFile(const std::string& path) : CIniFile(path) {}
  bool CreateDefault() override { return CIniFile::CreateDefault(); }
};

}  // namespace HVOSDK
