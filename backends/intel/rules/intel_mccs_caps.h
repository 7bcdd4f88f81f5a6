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
// The capacity an allowed-value query names: the driver may write that many values.
constexpr uint32_t kValueCapacityAsked = 255;

// What the capability query is read into. The driver is told of the 1112-byte record, but it
// writes as many allowed values as the capacity field allows, 240 more than the record's room
// for 15 (960 bytes past it, to byte 2072): zeroed room for them follows the record, then a
// canary word that no answer within the capacity reaches.
struct QueryRoom {
  static constexpr uint32_t kCanary = 0xC0DE5AFEu;
  igfx::MccsCapabilityQuery query;
  uint32_t valuesBeyond[kValueCapacityAsked - kValueRoom];
  uint32_t canary;
};
static_assert(offsetof(QueryRoom, valuesBeyond) == sizeof(igfx::MccsCapabilityQuery) &&
                  offsetof(QueryRoom, canary) == 2072 && sizeof(QueryRoom) == 2076,
              "QueryRoom: the record, the values beyond it to byte 2072, the canary");

// The room zeroed, with its canary set.
void ClearRoom(QueryRoom* room);
// Whether an answer left the canary as ClearRoom set it.
bool CanaryHolds(const QueryRoom& room);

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
