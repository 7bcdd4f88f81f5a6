// The Intel back-end's capability string from the driver's MCCS lists, over arbitrary records.
// The input is two capability query records of 1112 bytes each, cut short or filled with zeros:
// the answer to the supported-code list (its value bytes give the MCCS version), then the answer
// each code's allowed-value list gets. Whatever counts they report, the lists stay within the
// record, the text names every code once with balanced parentheses, and a remembered list is
// matched again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "backends/intel/rules/intel_mccs_caps.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

igfx::MccsCapabilityQuery Record(const uint8_t* data, size_t size, size_t index) {
  igfx::MccsCapabilityQuery query{};
  const size_t start = index * sizeof(query);
  if (start < size) std::memcpy(&query, data + start, std::min(size - start, sizeof(query)));
  return query;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const igfx::MccsCapabilityQuery list = Record(data, size, 0);
  const igfx::MccsCapabilityQuery valueAnswer = Record(data, size, 1);

  intel_mccs::BoundedCount count;
  const std::vector<uint32_t> codes = intel_mccs::SupportedCodes(list, &count);
  Check(codes.size() == count.used && count.used <= intel_mccs::kCodeRoom);
  Check(count.exceeded == (list.count > intel_mccs::kCodeRoom));
  const std::vector<uint32_t> values = intel_mccs::AllowedValues(valueAnswer, &count);
  Check(values.size() == count.used && count.used <= intel_mccs::kValueRoom);

  intel_mccs::EarlierList earlier;
  earlier.Remember(codes);
  Check(earlier.Matches(codes));

  const std::vector<uint32_t> distinct = intel_mccs::DistinctCodes(codes);
  Check(!intel_mccs::HasRepeatedCode(distinct));
  Check(intel_mccs::HasRepeatedCode(codes) == (distinct.size() != codes.size()));
  std::vector<intel_mccs::CodeValues> listed;
  for (size_t i = 0; i < distinct.size(); ++i) {
    intel_mccs::CodeValues entry;
    entry.code = distinct[i];
    entry.valuesRead = (distinct[i] & 1) == 0;
    if (entry.valuesRead) entry.values = values;
    listed.push_back(entry);
  }
  const std::string text = intel_mccs::CapStringText(listed, list.valueHigh, list.valueLow);
  char version[32];
  std::snprintf(version, sizeof(version), ") mccs_ver(%u.%u)", list.valueHigh, list.valueLow);
  Check(text.compare(0, 4, "VCP(") == 0);
  Check(text.size() >= std::strlen(version) &&
        text.compare(text.size() - std::strlen(version), std::string::npos, version) == 0);
  Check(std::count(text.begin(), text.end(), '(') == std::count(text.begin(), text.end(), ')'));
  // Each code: at most 8 digits and a blank, or its values (9 characters each) in parentheses.
  Check(text.size() <= 4 + distinct.size() * (11 + 9 * values.size()) + std::strlen(version));
  return 0;
}
