/*
 * Bounds the counts the driver reports to the room its record has, guards the oversized query area
 * with a canary, finds and removes repeated codes, and remembers an earlier code list. It also
 * assembles the VCP capability text from codes, values and the MCCS version.
 */
#include "backends/intel/rules/intel_mccs_caps.h"

#include <algorithm>
#include <cstdio>

namespace intel_mccs {

namespace {

// "%02X" is only a minimum width, so values above 0xFF print more digits (0x1A3 gives "1A3"); 12
// chars hold any 32-bit value.
std::string Hex2(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof(text), "%02X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

// Example: `Bound(20, 15)` gives `used` 15 with `exceeded` true; `Bound(15, 15)` gives 15 with
// `exceeded` false.
BoundedCount Bound(uint32_t reported, uint32_t room) {
  BoundedCount count;
  count.exceeded = reported > room;
  count.used = count.exceeded ? room : reported;
  return count;
}

// Zeroing the whole room, not just the record, also clears the space for values written beyond it
// before the canary is set.
void ClearRoom(QueryRoom* room) {
  *room = QueryRoom{};
  room->canary = QueryRoom::kCanary;
}

bool CanaryHolds(const QueryRoom& room) { return room.canary == QueryRoom::kCanary; }

std::vector<uint32_t> SupportedCodes(const igfx::MccsCapabilityQuery& query, BoundedCount* count) {
  *count = Bound(query.count, kCodeRoom);
  // `count->used` is at most the code capacity, so the copy stays inside `query.codes`.
  return std::vector<uint32_t>(query.codes, query.codes + count->used);
}

std::vector<uint32_t> AllowedValues(const igfx::MccsCapabilityQuery& query, BoundedCount* count) {
  *count = Bound(query.count, kValueRoom);
  return std::vector<uint32_t>(query.values, query.values + count->used);
}

// Each code is compared with all earlier ones, and the first repeat returns true. For {5, 7, 5}
// that happens at index 2.
bool HasRepeatedCode(const std::vector<uint32_t>& codes) {
  for (size_t i = 1; i < codes.size(); ++i) {
    if (std::find(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(i), codes[i]) !=
        codes.begin() + static_cast<std::ptrdiff_t>(i))
      return true;
  }
  return false;
}

std::vector<uint32_t> DistinctCodes(const std::vector<uint32_t>& codes) {
  std::vector<uint32_t> distinct;
  for (uint32_t code : codes) {
    if (std::find(distinct.begin(), distinct.end(), code) == distinct.end())
      distinct.push_back(code);
  }
  return distinct;
}

// An empty list always matches, and a list longer than 255 never does. Before any `Remember`, a
// list of zeros matches.
bool EarlierList::Matches(const std::vector<uint32_t>& codes) const {
  return codes.size() <= codes_.size() && std::equal(codes.begin(), codes.end(), codes_.begin());
}

// Only the first `min(size, 255)` entries are overwritten; a longer earlier list keeps its tail,
// and later matches still test against it.
void EarlierList::Remember(const std::vector<uint32_t>& codes) {
  std::copy_n(codes.begin(), std::min(codes.size(), codes_.size()), codes_.begin());
}

// Example: code 0x10 with no values, 0x14 with {1, 5}, and version 2.1 give "VCP(10() 14(01 05 ) )
// mccs_ver(2.1)". A code whose values were not read appears as "10 ", with no parentheses.
std::string CapStringText(const std::vector<CodeValues>& codes, unsigned major, unsigned minor) {
  std::string text = "VCP(";
  for (const CodeValues& c : codes) {
    text += Hex2(c.code);
    if (!c.valuesRead) {
      text += " ";
      continue;
    }
    text += "(";
    for (uint32_t value : c.values) text += Hex2(value) + " ";
    text += ") ";
  }
  char version[32];
  std::snprintf(version, sizeof(version), ") mccs_ver(%u.%u)", major, minor);
  return text + version;
}

}  // namespace intel_mccs
