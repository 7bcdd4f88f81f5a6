// Chooses the ini class for a file by the name its path contains.
#pragma once

#include <string>

#include "sdk/ini/ini_file.h"

namespace HVOSDK {

// "zeph.ini" gives a CZephIniFile, "color_setup.ini" a CBrevanColorIniFile, "gm.ini" and
// "gm_1.ini" to "gm_6.ini" a CGMIniFile (case-sensitive, anywhere in the path, tested in this
// order); any other path gives null. The caller owns the object.
CIniFile* CreateIniFile(const std::string& path);

}  // namespace HVOSDK
