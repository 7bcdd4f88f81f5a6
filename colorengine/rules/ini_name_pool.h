// The process-wide pool of the ini file names that no display has taken yet.
#pragma once

#include <functional>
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

// Takes a name for a display that matched no file: `name` itself when the pool holds it, else
// the pool's first name (into `name`). False, `name` unchanged, when the pool is empty.
bool TakeIniPoolName(std::string& name);

// What the search by PnP id learns of one pool name: whether the folder walk found an entry whose
// name contains it; whether the file of that very name is there (a "gm_1.ini.bak" satisfies the
// walk, but is not gm_1.ini); and the text of its [Display] PNPID.
struct IniPoolFile {
  bool found = false;
  bool exists = false;
  std::string pnpId;
};

// Walks the pool in order, asking `look` about each name. The walk ends at the first name the
// folder walk does not find. A file that exists and whose PNPID equals `pnpId` exactly
// (case-sensitive) ends it too: its name goes into `name` and leaves the pool, and the result is
// true. A name found only under a longer one matches no PnP id, not even an empty one.
bool TakeIniPoolNameByPnpId(const std::string& pnpId,
                            const std::function<IniPoolFile(const std::string&)>& look,
                            std::string& name);
