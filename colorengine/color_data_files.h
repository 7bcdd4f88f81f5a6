// Where the colour-space sources look for their files: in and below the executable's folder
// (ColorDataFolderSeam), searched with the SDK's folder walk.
#pragma once

#include <string>

// The executable's folder with a trailing backslash; empty when its path is unknown.
std::string ColorDataFolder();

// Whether a file whose name contains `name` (case-blind) lies in or below `folder`; *found (may
// be null) := the folder holding it, without a trailing backslash. An empty folder is not
// searched: it would walk the root of the current drive.
bool FindFileBelow(const std::string& folder, const std::string& name, std::string* found);

// The same below the executable's folder.
bool FindColorDataFile(const std::string& name, std::string* found);
