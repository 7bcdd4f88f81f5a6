// Installs the colour-space library stand-in a lab names ("colorspace_library" "build") the way
// the tool ships beside a calibration suite: jx.exe with its meter SDK files and
// "ColorspaceData.dll" together in one folder of the session's prefix, kColorspaceToolFolder.
// The build tree's jx.exe is left without the library, so other sessions do not see it.
#pragma once

#include <string>

#include "sim/lab/lab_file.h"

// The folder of the installed copy.
constexpr const char kColorspaceToolFolder[] = "C:\\Jaxora";

// Nothing to do when the lab names no build. A file missing from `buildRoot` is an error.
// `log` receives one line per file installed.
bool InstallColorspaceLibrary(const LabFile& lab, const std::string& buildRoot, std::string* log,
                              std::string* error);
