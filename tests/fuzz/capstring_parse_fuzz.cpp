// The capability-string parse over arbitrary monitor bytes: the input is the slot's text and its
// length. The text sits in a heap block of exactly the input's size, without a NUL after it, so
// a read past the length is an AddressSanitizer finding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "sdk/capstring/rules/cap_string_parse.h"

namespace {

using capstring::CapParse;
using capstring::VcpRecord;

// Traps in place, so the fuzzer reports the exact failing check.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool AllZero(const void* bytes, size_t size) {
  // A static block of zero records the size of the continuous table; the size check keeps memcmp
  // from reading past it.
  static const VcpRecord kZero[capstring::kContinuousRecords] = {};
  Check(size <= sizeof kZero);
  return std::memcmp(bytes, kZero, size) == 0;
}

// Stored records carry their kind and a one-byte code; the tables are zero behind the counts.
void CheckTable(const VcpRecord* records, int32_t count, size_t capacity, int32_t kind) {
  // The count must fit the capacity; a negative count fails here before the size_t cast could wrap
  // it.
  Check(count >= 0 && size_t(count) <= capacity);
  for (int32_t i = 0; i < count; ++i) {
    Check(records[i].kind == kind);
    Check(records[i].code >= 0 && records[i].code <= 0xFF);
  }
  // The slots past the count are compared as raw bytes, so any byte a parse leaves behind shows
  // up.
  Check(AllZero(records + count, (capacity - size_t(count)) * sizeof(VcpRecord)));
}

void CheckRecords(const CapParse& parse) {
  CheckTable(parse.discrete, parse.discreteCount, capstring::kDiscreteRecords,
             capstring::kDiscreteKind);
  CheckTable(parse.continuous, parse.continuousCount, capstring::kContinuousRecords,
             capstring::kContinuousKind);
  // A continuous record is never stored with code 0.
  for (int32_t i = 0; i < parse.continuousCount; ++i) Check(parse.continuous[i].code != 0);
  for (int32_t i = 0; i < parse.discreteCount; ++i) {
    const int32_t stored = parse.discreteValueCounts[i];
    // Each discrete record's value count stays within kValueCount, and its values past that count
    // must be zero.
    Check(stored >= 0 && size_t(stored) <= capstring::kValueCount);
    for (int32_t v = 0; v < stored; ++v) {
      Check(parse.discrete[i].values[v] >= 0 && parse.discrete[i].values[v] <= 0xFF);
    }
    Check(AllZero(parse.discrete[i].values + stored,
                  (capstring::kValueCount - size_t(stored)) * sizeof(int32_t)));
  }
}

void CheckFields(const capstring::CapFields& f) {
  // An optional field is length-checked only when it is set.
  Check(!f.protocol || f.protocol->size() <= 19);
  Check(!f.model || f.model->size() <= 19);
  Check(!f.type || f.type->size() <= 7);
  Check(!f.mswhql || f.mswhql->size() <= 11);
  Check(f.mccsVersion.size() <= 19 && f.mpuVersion.size() <= 9 && f.assetEep.size() <= 9);
}

void CheckSizes(const CapParse& parse) {
  const int32_t discrete =
      capstring::DiscreteArraySize(parse.discrete, capstring::kDiscreteRecords);
  // The discrete size either reaches the stored count or stops at a record whose code is 0, and
  // never goes beyond the count.
  Check(discrete == parse.discreteCount || parse.discrete[discrete].code == 0);
  Check(discrete <= parse.discreteCount);
  const int32_t continuous =
      capstring::ContinuousArraySize(parse.continuous, capstring::kContinuousRecords);
  Check(continuous >= 1 && continuous <= 256);
  // An empty continuous table still reports a size of 1, so the limit is max(count, 1).
  Check(continuous <= (parse.continuousCount > 1 ? parse.continuousCount : 1));
}

bool SameRecords(const CapParse& a, const CapParse& b) {
  // Whole arrays are compared, zero tails included, so records left over from an earlier parse
  // make the results differ.
  return std::memcmp(a.discrete, b.discrete, sizeof a.discrete) == 0 &&
         std::memcmp(a.continuous, b.continuous, sizeof a.continuous) == 0 &&
         std::memcmp(a.discreteValueCounts, b.discreteValueCounts, sizeof a.discreteValueCounts) ==
             0 &&
         a.discreteCount == b.discreteCount && a.continuousCount == b.continuousCount &&
         a.codeZero == b.codeZero && a.missingOpenBraces == b.missingOpenBraces;
}

bool SameFields(const capstring::CapFields& a, const capstring::CapFields& b) {
  return a.protocol == b.protocol && a.model == b.model && a.type == b.type &&
         a.mswhql == b.mswhql && a.mccsVersion == b.mccsVersion && a.mpuVersion == b.mpuVersion &&
         a.assetEep == b.assetEep;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // At least one byte is allocated, so the pointer stays valid on empty input; no terminator is
  // added.
  std::unique_ptr<char[]> text(new char[size ? size : 1]);
  if (size) std::memcpy(text.get(), data, size);

  // make_unique value-initialises the result, so the fresh parse starts from all zeros.
  auto fresh = std::make_unique<CapParse>();
  capstring::ParseCapString(text.get(), size, fresh.get());
  CheckRecords(*fresh);
  CheckFields(fresh->fields);
  CheckSizes(*fresh);

  // A parse into a result that holds another string's records gives the same: it resets all.
  static const char kOther[] = "prot(x) model(y) vcp(00 02 04 14(01 02 03) 60(0F 11) 10)";
  auto reused = std::make_unique<CapParse>();
  // Subtracting one drops the literal's NUL, so this text is also passed without a terminator.
  capstring::ParseCapString(kOther, sizeof kOther - 1, reused.get());
  // The second parse lands on a result full of the other string's records and must still equal the
  // fresh one.
  capstring::ParseCapString(text.get(), size, reused.get());
  Check(SameRecords(*fresh, *reused));
  Check(SameFields(fresh->fields, reused->fields));
  return 0;
}
