// The parse of a monitor's MCCS capability string into the fields and VCP records of its cache
// slot. Portable: it works on the text alone and reads nothing past the length or NUL it is
// given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/cache/cache_layout.h"
#include "sdk/capstring/rules/cap_hex.h"
#include "sdk/capstring/rules/cap_text.h"

namespace capstring {

constexpr size_t kValueCount = 32, kDiscreteRecords = 255, kContinuousRecords = 510;
constexpr int32_t kDiscreteKind = 0, kContinuousKind = 1;

// One VCP code as the cache slot stores it: kind 0 discrete (with its values), 1 continuous.
struct VcpRecord {
  int32_t kind;
  int32_t code;
  int32_t values[kValueCount];
};
static_assert(sizeof(VcpRecord) == 136, "a VCP record as the cache slot stores it");
static_assert(sizeof(VcpRecord) == cache_layout::kVcpRecordSize, "the slot's record size");
static_assert(kValueCount == cache_layout::kVcpValueCount, "the slot's values per record");
static_assert(kDiscreteRecords == cache_layout::kDiscreteVcpCount, "the slot's discrete table");
static_assert(kContinuousRecords == cache_layout::kContinuousVcpCount, "the continuous table");
static_assert(kTextBytes == cache_layout::kCapTextSize, "the slot's text field");

// The texts of the capability block. An absent optional field means that the string does not
// name it and the slot keeps what it holds; each value is cut to its slot field's width - 1.
struct CapFields {
  std::optional<std::string> protocol, model, type, mswhql;               // at most 19, 19, 7, 11
  std::string mccsVersion = "n/a", mpuVersion = "n/a", assetEep = "n/a";  // at most 19, 9, 9
};

// The whole result of a parse. About 104 KB: allocate it (std::make_unique<CapParse>()), never
// on the stack of a thread.
struct CapParse {
  CapFields fields;
  VcpRecord discrete[kDiscreteRecords] = {};           // all zero beyond discreteCount
  int32_t discreteValueCounts[kDiscreteRecords] = {};  // the values the walk stored in each
  VcpRecord continuous[kContinuousRecords] = {};       // all zero beyond continuousCount
  int32_t discreteCount = 0, continuousCount = 0;
  bool codeZero = false;  // the list had code 00 without a value list
  // More ')' than '(' in the text: the caller logs "In the capability string there are one or
  // more missing open braces\n".
  bool missingOpenBraces = false;
};

// Parses `length` bytes of `text` (the slot's text; parsing stops at a NUL or at length, and
// never reads past either; at most kTextBytes - 1 characters are read) into `*out`, which it
// first resets entirely (records zeroed, counts 0, fields default).
void ParseCapString(const char* text, size_t length, CapParse* out);

// The discrete records from the first on up to the first whose code is 0, of at most `count`
// (and at most kDiscreteRecords).
int32_t DiscreteArraySize(const VcpRecord* records, size_t count);
// The first continuous record always counts (when there is one); then every following record up
// to the first whose code is 0, at most 256 in all and at most `count`.
int32_t ContinuousArraySize(const VcpRecord* records, size_t count);

}  // namespace capstring
