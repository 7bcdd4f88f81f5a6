// The process-wide pool of the ini file names that no display has taken yet.
#pragma once

#include <string>
#include <vector>

constexpr int kIniNamePoolSize = 6;
// "gm_1.ini" to "gm_6.ini", in pool order.
extern const char* const kIniPoolNames[kIniNamePoolSize];

// The names still free, in pool order. A name taken by a display leaves the pool; the pool is
// filled again only once it is empty.
extern std::vector<std::string> g_iniNamePool;

// Fills the pool with the six names when it is empty; otherwise leaves it alone.
void FillIniNamePool();

// Removes `name` from the pool; false when the pool does not hold it.
bool RemoveIniPoolName(const std::string& name);
