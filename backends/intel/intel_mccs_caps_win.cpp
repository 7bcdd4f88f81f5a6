// The capability string of a monitor the Intel back-end reaches through the driver's MCCS
// methods: the supported-code list asked with the MCCS capability query (again when the driver
// reports an error or a list naming a code twice), the allowed values of each code and the
// MCCS version from 0xDF, the result kept in the capability-string cache, and the two slots
// that hand it to the capability-string reader.
#include <cstdio>
#include <cstring>
#include <exception>

#include "backends/intel/intel_cui.h"
#include "backends/intel/intel_ddc_driver.h"
#include "backends/intel/rules/intel_mccs_caps.h"
#include "platform/igfx/igfx_records.h"
#include "sdk/runtime_strings.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

namespace {

constexpr char kOutOfRange[] = "invalid vector<T> subscript";
constexpr uint32_t kSupportedCodes = 8;
constexpr uint32_t kValueOfCode = 5;
constexpr uint32_t kAllowedValues = 9;
constexpr uint32_t kVersionCode = 0xDF;
constexpr uint32_t kVersionValueSize = 2;
constexpr uint32_t kValueListCapacity = 255;

// One request of the query record with CUI method 43: the driver's error code. Throws
// CuiComError.
ULONG Ask(ICUIExternal8* cui, igfx::MccsCapabilityQuery* query) {
  ULONG error = 0;
  CheckCui(cui->ReadBlock(&igfx::kMccsCapabilityGuid, sizeof(*query), query, &error), cui);
  return error;
}

// Records under the path the runtime string CurrDispRegPath names whether the list had to be
// taken with a code named twice (1) or not (0).
void RecordListVerdict(bool good) {
  char path[kCurrDispRegPathSize + 1] = {};
  if (GetCurrDispRegPath(path) && path[0] != '\0') SetReEnumCapString(good ? 0 : 1, path);
}

}  // namespace

std::vector<uint32_t> CIntelDDCDriver::ReadCodeList(igfx::MccsCapabilityQuery* query, bool* good) {
  intel_mccs::EarlierList earlier;
  std::vector<uint32_t> codes;
  *good = false;
  for (int attempt = 1; attempt <= kCodeListTries; ++attempt) {
    const bool last = attempt == kCodeListTries;
    query->operation = kSupportedCodes;
    if (Ask(cui_, query) != 0 && !last) {
      SdkPrint(
          "[IntelDDCDriver::GenerateCapString] MCCS_GET_SUPPORTED return invalid value. "
          "nRetry=%d",
          attempt);
      SdkSleep(kCodeListPauseMs);
      continue;
    }
    intel_mccs::BoundedCount count;
    codes = intel_mccs::SupportedCodes(*query, &count);
    if (count.exceeded)
      SdkPrint(
          "[IntelDDCDriver::GenerateCapString] the driver reported %u supported codes, "
          "%u fit\n",
          static_cast<unsigned>(query->count), static_cast<unsigned>(count.used));
    const bool repeated = intel_mccs::HasRepeatedCode(codes);
    if (repeated && !last) {
      SdkPrint("[IntelDriver::GenerateCapString] invalid VCP cmd founded. nRetry=%d", attempt);
      // Two answers alike are taken as the monitor's list, repeated code and all.
      if (earlier.Matches(codes)) {
        *good = true;
        return codes;
      }
      earlier.Remember(codes);
      SdkSleep(kCodeListPauseMs);
      continue;
    }
    *good = !repeated;
    return codes;
  }
  return codes;
}

std::string CIntelDDCDriver::CodesText(igfx::MccsCapabilityQuery* query,
                                       const std::vector<uint32_t>& codes) {
  unsigned major = 1, minor = 0;
  std::vector<intel_mccs::CodeValues> listed;
  for (uint32_t code : intel_mccs::DistinctCodes(codes)) {
    if (code == kVersionCode) {
      query->operation = kValueOfCode;
      query->vcpCode = code;
      query->valueSize = kVersionValueSize;
      Ask(cui_, query);
      major = query->valueHigh;
      minor = query->valueLow;
      SdkSleep(kCodeQueryPauseMs);
    }
    intel_mccs::CodeValues entry;
    entry.code = code;
    query->operation = kAllowedValues;
    query->vcpCode = code;
    query->valueCapacity = kValueListCapacity;
    try {
      Ask(cui_, query);
    } catch (const CuiComError&) {
      entry.valuesRead = false;
      listed.push_back(entry);
      continue;
    }
    SdkSleep(kCodeQueryPauseMs);
    intel_mccs::BoundedCount count;
    entry.values = intel_mccs::AllowedValues(*query, &count);
    if (count.exceeded)
      SdkPrint(
          "[IntelDDCDriver::GenerateCapString] the driver reported %u values of VCP %02X, "
          "%u fit\n",
          static_cast<unsigned>(query->count), static_cast<unsigned>(code),
          static_cast<unsigned>(count.used));
    listed.push_back(entry);
  }
  return intel_mccs::CapStringText(listed, major, minor);
}

int CIntelDDCDriver::GenerateCapString(uint32_t number, std::string* out) {
  CScopedLock lock(this);
  uint32_t monitorId = 0;
  if (!MonitorIdOf(number, &monitorId)) {
    SdkPrint("[IntelDDCDriver::GenerateCapString] Invalid Monitor ID(%s): %X\n", kOutOfRange,
             static_cast<unsigned>(number));
    return 0;
  }
  uint32_t handle = 0;
  if (out == nullptr || cui_ == nullptr || !OpenMccs(number, &handle)) return 0;
  igfx::MccsCapabilityQuery query{};
  query.handle = handle;
  query.monitorId = monitorId;
  std::string text;
  try {
    bool good = false;
    const std::vector<uint32_t> codes = ReadCodeList(&query, &good);
    RecordListVerdict(good);
    text = CodesText(&query, codes);
  } catch (const CuiComError&) {
    CloseMccs(number, handle, 0);
    SdkPrint("[IntelDDCDriver::GenerateCapString] Fail to get Capability String for Monitor %d.\n",
             static_cast<int>(number));
    return 0;
  }
  CloseMccs(number, handle, 0);
  const auto cached = CapStringCache().find(monitorId);
  if (cached != CapStringCache().end()) cached->second = text;
  *out = text;
  return 1;
}

bool CIntelDDCDriver::CachedOrGenerated(const IntelPortInfo& port, std::string* text) {
  const auto cached = CapStringCache().find(port.monitorId);
  if (cached != CapStringCache().end() && !cached->second.empty()) {
    *text = cached->second;
    return true;
  }
  return GenerateCapString(port.displayNumber, text) == 1;
}

int CIntelDDCDriver::GetCapStringSize(CDisplay* display, int* size) {
  CScopedLock lock(this);
  IntelPortInfo port;
  if (size == nullptr || !ReadPortInfo(display, &port, "IntelDDCDriver::GetCapStringSize"))
    return 0;
  try {
    std::string text;
    if (!CachedOrGenerated(port, &text)) return 0;
    *size = static_cast<int>(text.size());
  } catch (const std::exception& e) {
    std::printf("[IntelDDCDriver::GetCapStringSize] Invalid Monitor ID(%s): %X\n", e.what(),
                static_cast<unsigned>(port.monitorId));
    std::fflush(stdout);
    *size = 0;
    return 0;
  }
  SdkPrint("[IntelDDCDriver::GetCapStringSize] cap string size %d.\n", *size);
  return 1;
}

int CIntelDDCDriver::GetCapString(CDisplay* display, std::string* out) {
  CScopedLock lock(this);
  IntelPortInfo port;
  if (out == nullptr || !ReadPortInfo(display, &port, "IntelDDCDriver::GetCapString")) return 0;
  try {
    std::string text;
    if (!CachedOrGenerated(port, &text)) return 0;
    out->append(text);
  } catch (const std::exception& e) {
    SdkPrint("[IntelDDCDriver::GetCapString] Invalid Monitor ID(%s): %X\n", e.what(),
             static_cast<unsigned>(port.monitorId));
    return 0;
  }
  return 1;
}
