// Listing the subkeys and values of an open registry key.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Appends the name of every subkey; entries that cannot be read are skipped.
void EnumRegistrySubkeys(HKEY key, std::vector<std::string>& names);
// Appends the name of every value; entries that cannot be read are skipped.
void EnumRegistryValues(HKEY key, std::vector<std::string>& names);
