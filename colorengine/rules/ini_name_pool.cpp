/*
 * Keeps the shared pool of free ini names. FillIniNamePool refills it only when it is empty. The
 * take functions remove a name by exact match, by pool order, or by the PnP id that `look` reports
 * for a pool name, so a taken name cannot be taken again until the pool is refilled.
 */
#include "colorengine/rules/ini_name_pool.h"

#include <algorithm>

const char* const kIniPoolNames[kIniNamePoolSize] = {"gm_1.ini", "gm_2.ini", "gm_3.ini",
                                                     "gm_4.ini", "gm_5.ini", "gm_6.ini"};

std::vector<std::string> g_iniNamePool;

void FillIniNamePool() {
  // Refilling only an empty pool keeps the names already taken out of it.
  if (!g_iniNamePool.empty()) return;
  g_iniNamePool.assign(std::begin(kIniPoolNames), std::end(kIniPoolNames));
}

bool RemoveIniPoolName(const std::string& name) {
  const auto it = std::find(g_iniNamePool.begin(), g_iniNamePool.end(), name);
  if (it == g_iniNamePool.end()) return false;
  g_iniNamePool.erase(it);
  return true;
}

bool TakeIniPoolName(std::string& name) {
  // A name the pool holds wins over the first name; e.g. pool {gm_2.ini, gm_3.ini} with name
  // gm_3.ini keeps gm_3.ini and leaves {gm_2.ini}.
  if (RemoveIniPoolName(name)) return true;
  if (g_iniNamePool.empty()) return false;
  name = g_iniNamePool.front();
  g_iniNamePool.erase(g_iniNamePool.begin());
  return true;
}

bool TakeIniPoolNameByPnpId(const std::string& pnpId,
                            const std::function<IniPoolFile(const std::string&)>& look,
                            std::string& name) {
  // A copy: a hit changes the pool.
  const std::vector<std::string> pool = g_iniNamePool;
  for (const std::string& candidate : pool) {
    const IniPoolFile file = look(candidate);
    // The first name the folder walk missed ends the search with false, even when later names
    // could match.
    if (!file.found) return false;
    if (file.exists && file.pnpId == pnpId) {
      name = candidate;
      RemoveIniPoolName(candidate);
      return true;
    }
  }
  return false;
}
