/*
 * Reduces a section of the colour-space files to its values: "R1=0.64" gives "0.64", "a=b=c" gives
 * "c", and any line holding "#" anywhere is dropped.
 */
#include "sdk/ini/ini_gm_file.h"

namespace HVOSDK {

void CGMIniFile::GetSection(std::string section, std::vector<std::string>* values) {
  if (values == nullptr) return;
  std::vector<std::string> lines;
  ReadSectionLines(section, kGMSectionBufferSize, &lines);
  for (const std::string& line : lines) {
    if (line.find('#') != std::string::npos) continue;
    size_t equals = line.rfind('=');
    values->push_back(equals == std::string::npos ? line : line.substr(equals + 1));
  }
}

}  // namespace HVOSDK
