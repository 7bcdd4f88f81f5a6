// The capability string of a monitor the Intel back-end reaches through the driver's MCCS
// methods: the supported-code list asked with the MCCS capability query (again when the driver
// reports an error or a list naming a code twice), the allowed values of each code and the
// MCCS version from 0xDF, the result kept in the capability-string cache, and the two slots
// that hand it to the capability-string reader. The query is read into a room with space for
// every value the capacity field allows and a canary after it, checked after each answer.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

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

// An answer that ran past the room behind the query record: the generation cannot go on.
struct RoomOverrun {};

// One request of the query record with CUI method 43 (the driver told of the record's 1112
// bytes, handed the whole room): the driver's error code. Throws CuiComError, and RoomOverrun
// (logged) when the answer wrote over the canary after the room.
ULONG Ask(ICUIExternal8* cui, intel_mccs::QueryRoom* room) {
  ULONG error = 0;
  const HRESULT hr = cui->ReadBlock(&igfx::kMccsCapabilityGuid, sizeof(room->query),
                                    static_cast<void*>(room), &error);
  if (!intel_mccs::CanaryHolds(*room)) {
    SdkPrint(
        "[IntelDDCDriver::GenerateCapString] the driver's answer ran past the %u bytes of room "
        "for the capability query (operation %u, VCP %02X).\n",
        static_cast<unsigned>(offsetof(intel_mccs::QueryRoom, canary)),
        static_cast<unsigned>(room->query.operation), static_cast<unsigned>(room->query.vcpCode));
    throw RoomOverrun{};
  }
  CheckCui(hr, cui);
  return error;
}

// Records under the path the runtime string CurrDispRegPath names whether the list had to be
// taken with a code named twice (1) or not (0).
void RecordListVerdict(bool good) {
  char path[kCurrDispRegPathSize + 1] = {};
  if (GetCurrDispRegPath(path) && path[0] != '\0') SetReEnumCapString(good ? 0 : 1, path);
}

}  // namespace

std::vector<uint32_t> CIntelDDCDriver::ReadCodeList(intel_mccs::QueryRoom* room, bool* good) {
  igfx::MccsCapabilityQuery* query = &room->query;
  intel_mccs::EarlierList earlier;
  std::vector<uint32_t> codes;
  *good = false;
  for (int attempt = 1; attempt <= kCodeListTries; ++attempt) {
    const bool last = attempt == kCodeListTries;
    query->operation = kSupportedCodes;
    if (Ask(cui_, room) != 0 && !last) {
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

std::string CIntelDDCDriver::CodesText(intel_mccs::QueryRoom* room,
                                       const std::vector<uint32_t>& codes) {
  igfx::MccsCapabilityQuery* query = &room->query;
  unsigned major = 1, minor = 0;
  std::vector<intel_mccs::CodeValues> listed;
  for (uint32_t code : intel_mccs::DistinctCodes(codes)) {
    if (code == kVersionCode) {
      query->operation = kValueOfCode;
      query->vcpCode = code;
      query->valueSize = kVersionValueSize;
      Ask(cui_, room);
      major = query->valueHigh;
      minor = query->valueLow;
      SdkSleep(kCodeQueryPauseMs);
    }
    intel_mccs::CodeValues entry;
    entry.code = code;
    query->operation = kAllowedValues;
    query->vcpCode = code;
    query->valueCapacity = intel_mccs::kValueCapacityAsked;
    try {
      Ask(cui_, room);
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
  auto room = std::make_unique<intel_mccs::QueryRoom>();
  intel_mccs::ClearRoom(room.get());
  room->query.handle = handle;
  room->query.monitorId = monitorId;
  std::string text;
  bool failed = false;
  try {
    bool good = false;
    const std::vector<uint32_t> codes = ReadCodeList(room.get(), &good);
    RecordListVerdict(good);
    text = CodesText(room.get(), codes);
  } catch (const CuiComError&) {
    failed = true;
  } catch (const RoomOverrun&) {
    failed = true;
  }
  if (failed) {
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
