// What a driver stand-in DLL takes from its process's environment: the lab file it plays and
// where its complaints go.
#pragma once

#include <string>

// JX_LAB_FILE (a Windows path) or else JX_LAB (a Unix path, reached through Wine's Z: drive);
// empty when neither is set.
std::string StandInLabPath();

// One line to the process's standard error.
void ComplainToStderr(const std::string& line);
