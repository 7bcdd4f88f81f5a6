// Installs the GPU driver stand-ins a lab names into the session's Wine prefix, the way the
// vendors' installers place their drivers: each stand-in's files are copied from the build tree
// into the system folders (the 64-bit build into system32, the 32-bit build, when it was built,
// into syswow64), then the stand-in's own set-up step runs, if it has one.
#pragma once

#include <string>
#include <vector>

#include "sim/lab/lab_file.h"

// The build tree the stand-ins come from: JX_STANDIN_ROOT when set (a Unix or a Windows path),
// else the folder three levels above labctl.exe (build/<preset>/sim/labctl/labctl.exe).
std::string StandInBuildRoot();

// Installs lab.drivers from `buildRoot`. An unknown driver name or a missing 64-bit file is an
// error; a missing 32-bit file is only logged. `log` receives one line per file installed.
// `labPath` is the lab file as the stand-ins that run on their own (the display service) name it.
bool InstallLabDrivers(const LabFile& lab, const std::string& labPath, const std::string& buildRoot,
                       std::string* log, std::string* error);

// The driver names labctl can install.
std::vector<std::string> KnownStandIns();
