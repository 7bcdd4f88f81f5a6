// Which back-end families the display system tries for a primary adapter's description, and
// the back-end name suffix of each enumeration mode.
#pragma once

#include <string>
#include <vector>

// The fallback when no keyword found a display: all three, in this order.
extern const char* const kFallbackFamilies[3];

// One family per keyword contained in the lower-cased `description`, in the keyword order
// "nvidia", "geforce", "quadro", "amd", "ati", "radeon", "firegl", "firepro", "intel";
// a family repeats when several of its keywords are found.
std::vector<std::string> FamiliesForAdapter(const std::string& description);

// Mode 1: "_noddcci", mode 2: "_ddcci", every other mode: none.
std::string BackEndSuffix(int mode);

// `text` with A..Z turned into a..z.
std::string LowerAscii(const std::string& text);
