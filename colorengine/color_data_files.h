// Where the colour-space sources look for their files: in and below the executable's folder
// (ColorDataFolderSeam), searched with the SDK's folder walk for the file of the exact name.
#pragma once

#include <string>

// The executable's folder with a trailing backslash; empty when its path is unknown.
std::string ColorDataFolder();

// Whether the file `name` (compared case-blind, as Windows names are) lies in or below `folder`;
// *found (may be null) := the folder holding it, without a trailing backslash. A file whose name
// only contains `name` ("gm_1.ini.bak", "ct.dat.old") is passed over and the walk goes on to the
// file itself. An empty folder is not searched: it would walk the root of the current drive.
bool FindDataFileBelow(const std::string& folder, const std::string& name, std::string* found);

// The same below the executable's folder.
bool FindColorDataFile(const std::string& name, std::string* found);
