#include <algorithm>

#include "sdk/capstring/rules/cap_string_parse.h"

namespace capstring {
namespace {

constexpr size_t kContinuousSizeLimit = 256;

// Records from `first` on up to the first whose code is 0, within `limit`.
size_t CodesFrom(const VcpRecord* records, size_t first, size_t limit) {
  size_t n = first;
  while (n < limit && records[n].code != 0) ++n;
  return n;
}

}  // namespace

int32_t DiscreteArraySize(const VcpRecord* records, size_t count) {
  return int32_t(CodesFrom(records, 0, std::min(count, kDiscreteRecords)));
}

int32_t ContinuousArraySize(const VcpRecord* records, size_t count) {
  if (count == 0) return 0;
  return int32_t(CodesFrom(records, 1, std::min(count, kContinuousSizeLimit)));
}

}  // namespace capstring
