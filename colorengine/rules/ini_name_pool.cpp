#include "colorengine/rules/ini_name_pool.h"

#include <algorithm>

const char* const kIniPoolNames[kIniNamePoolSize] = {"gm_1.ini", "gm_2.ini", "gm_3.ini",
                                                     "gm_4.ini", "gm_5.ini", "gm_6.ini"};

std::vector<std::string> g_iniNamePool;

void FillIniNamePool() {
  if (!g_iniNamePool.empty()) return;
  g_iniNamePool.assign(std::begin(kIniPoolNames), std::end(kIniPoolNames));
}

bool RemoveIniPoolName(const std::string& name) {
  const auto it = std::find(g_iniNamePool.begin(), g_iniNamePool.end(), name);
  if (it == g_iniNamePool.end()) return false;
  g_iniNamePool.erase(it);
  return true;
}
