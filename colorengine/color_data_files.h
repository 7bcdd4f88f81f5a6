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

// Whether `folder` (without a trailing backslash) holds a file, not a folder, named `name`.
bool FileNamedIn(const std::string& folder, const std::string& name);

// The file `name` below the executable's folder: the search above, taken as found only when
// `name` itself is a file in the folder it returned. A longer name met first ("gm_2.ini.bak",
// "old_gm_2.ini.txt") satisfies the search but is not the file: that is not found.
bool FindColorDataFile(const std::string& name, std::string* found);
