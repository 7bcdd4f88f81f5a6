// The capability string the Intel back-end makes for a monitor that the driver reaches only
// through its MCCS methods, as pure functions over the driver's capability query record: the
// code and value lists the record answers (their counts bounded by the room the record has),
// the test for a list that names a code twice, and the text built from the codes, their
// allowed values and the MCCS version, in the form "VCP(10() 14(01 05 ) DF() ) mccs_ver(2.1)".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/igfx/igfx_records.h"

namespace intel_mccs {

constexpr uint32_t kCodeRoom = igfx::MccsCapabilityQuery::kCodeCapacity;    // 255
constexpr uint32_t kValueRoom = igfx::MccsCapabilityQuery::kValueCapacity;  // 15

// A count the driver reported, bounded by the entries its record has room for.
struct BoundedCount {
  uint32_t used = 0;
  bool exceeded = false;  // the driver reported more than `room`
};
BoundedCount Bound(uint32_t reported, uint32_t room);

// The supported codes of an operation-8 answer: the first count codes, at most 255.
std::vector<uint32_t> SupportedCodes(const igfx::MccsCapabilityQuery& query, BoundedCount* count);
// The allowed values of an operation-9 answer: the first count values, at most 15.
std::vector<uint32_t> AllowedValues(const igfx::MccsCapabilityQuery& query, BoundedCount* count);

// Whether some code equals an earlier one.
bool HasRepeatedCode(const std::vector<uint32_t>& codes);
// The codes in list order, each at its first place only.
std::vector<uint32_t> DistinctCodes(const std::vector<uint32_t>& codes);

// The list an earlier attempt answered: 255 zeros at first, each remembered list written over
// its start.
class EarlierList {
 public:
  // Whether `codes` equal the first entries of the earlier list.
  bool Matches(const std::vector<uint32_t>& codes) const;
  void Remember(const std::vector<uint32_t>& codes);

 private:
  std::array<uint32_t, kCodeRoom> codes_{};
};

// One code of the string: its allowed values, or none read (the query failed).
struct CodeValues {
  uint32_t code = 0;
  bool valuesRead = true;
  std::vector<uint32_t> values;
};

// "VCP(", each code as "%02X" followed by "(" "%02X " per value ") " (by a blank alone when its
// values were not read), then ") mccs_ver(%d.%d)".
std::string CapStringText(const std::vector<CodeValues>& codes, unsigned major, unsigned minor);

}  // namespace intel_mccs
