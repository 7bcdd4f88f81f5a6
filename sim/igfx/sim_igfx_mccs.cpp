// The driver stand-in's MCCS capability query (method 43 with the 1112-byte record): operation
// 8 lists the codes of the monitor's VCP table in table order (with a code named twice in the
// first "igfx_duplicate_codes" answers), operation 5 gives one code's value (0xDF's from
// "mccs_version", major in the high byte) and operation 9 a code's "values". The
// counts are what the monitor has; the record takes as many codes as it has room for, and as
// many values as its capacity field allows, written from its value list on whatever room the
// record has (or as many as a switch's "delivered" says).
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sim/igfx/sim_igfx.h"

namespace {

constexpr uint32_t kSupportedCodes = 8;
constexpr uint32_t kValueOfCode = 5;
constexpr uint32_t kAllowedValues = 9;
constexpr uint32_t kVersionCode = 0xDF;

// At least two upper-case hexadecimal digits ("0A").
std::string TwoDigits(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%02X", value);
  return text;
}

std::string List(const uint32_t* entries, size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += (i > 0 ? " " : "") + TwoDigits(entries[i]);
  return text;
}

// The values of an operation-9 answer from the record's value list on, as many as there are:
// the driver writes what the capacity field allows (255), past the 15 the 1112 bytes it was
// told of hold, as a driver that honours the field does.
void PutValues(const std::vector<uint32_t>& values, igfx::MccsCapabilityQuery* q) {
  uint8_t* at = reinterpret_cast<uint8_t*>(q) + offsetof(igfx::MccsCapabilityQuery, values);
  for (size_t i = 0; i < values.size(); ++i)
    std::memcpy(at + i * sizeof(uint32_t), &values[i], sizeof(uint32_t));
}

// The codes of answer `answer` (1-based) to the supported-code list.
std::vector<uint32_t> CodeList(const LabMonitor& lab, uint32_t answer) {
  std::vector<uint32_t> codes;
  for (const LabVcpEntry& e : lab.vcp) codes.push_back(e.code);
  if (answer <= lab.igfxDuplicateCodes && !codes.empty()) {
    const uint32_t repeats = lab.igfxDuplicateIdentical ? 1 : answer;
    const uint32_t first = codes[0];
    codes.insert(codes.begin() + 1, repeats, first);
  }
  return codes;
}

}  // namespace

int32_t SimIgfx::QueryMccs(igfx::MccsCapabilityQuery* q, uint32_t* error) {
  Call call{igfx::method::kReadBlock, "ReadBlock", q->monitorId, -1, "mccs"};
  if (q->operation != kSupportedCodes) call.code = static_cast<int32_t>(q->vcpCode);
  std::string detail =
      "operation=" + std::to_string(q->operation) + " handle=" + std::to_string(q->handle);
  if (q->operation != kSupportedCodes) detail += " code=" + TraceHex32(q->vcpCode);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, detail + " FAILED", f->hresult, error);
  }
  Monitor* m = FindHandle(q->handle);
  if (m == nullptr || m->id != q->monitorId) {
    *error = sim_igfx::kNoSuchHandle;
    return Finish(call, detail + " no such handle", sim_igfx::kInvalidArg, error);
  }
  *error = 0;
  if (q->operation == kSupportedCodes) {
    const std::vector<uint32_t> codes = CodeList(m->lab, ++m->codeLists);
    q->count = static_cast<uint32_t>(codes.size());
    const size_t taken = std::min<size_t>(codes.size(), igfx::MccsCapabilityQuery::kCodeCapacity);
    std::copy_n(codes.begin(), taken, q->codes);
    return Finish(call,
                  detail + " count=" + std::to_string(q->count) + " codes=" + List(q->codes, taken),
                  sim_igfx::kOk, error);
  }
  LabVcpEntry* entry = Entry(m, q->vcpCode, igfx::MccsValueSize(q->vcpCode));
  if (entry == nullptr || (q->operation != kValueOfCode && q->operation != kAllowedValues)) {
    *error = entry == nullptr ? sim_igfx::kNoSuchCode : sim_igfx::kBadRecord;
    return Finish(call, detail + " refused", sim_igfx::kFail, error);
  }
  if (q->operation == kValueOfCode) {
    const uint32_t value = q->vcpCode == kVersionCode
                               ? static_cast<uint32_t>(m->lab.mccsMajor << 8 | m->lab.mccsMinor)
                               : entry->current;
    q->valueLow = static_cast<uint8_t>(value & 0xFF);
    q->valueHigh = static_cast<uint8_t>(value >> 8);
    return Finish(call,
                  detail + " size=" + std::to_string(q->valueSize) + " value=" + TraceHex32(value),
                  sim_igfx::kOk, error);
  }
  const auto listed = m->lab.vcpValues.find(static_cast<uint8_t>(q->vcpCode));
  std::vector<uint32_t> values;
  if (listed != m->lab.vcpValues.end()) values.assign(listed->second.begin(), listed->second.end());
  q->count = static_cast<uint32_t>(values.size());
  values.resize(std::min<size_t>(values.size(), q->valueCapacity));
  // A switch's list length, whatever the capacity; entries past the lab's list are their index.
  const LabIgfxFailure* answered = Answered();
  if (answered != nullptr && answered->delivered >= 0) {
    const size_t n = static_cast<size_t>(answered->delivered);
    for (size_t i = values.size(); i < n; ++i) values.push_back(static_cast<uint32_t>(i & 0xFF));
    values.resize(n);
    q->count = static_cast<uint32_t>(n);
  }
  PutValues(values, q);
  return Finish(call,
                detail + " capacity=" + std::to_string(q->valueCapacity) + " count=" +
                    std::to_string(q->count) + " values=" + List(values.data(), values.size()),
                sim_igfx::kOk, error);
}
