/*
 * Each of the nine back-end names gets its own CTestDriverSlot<N> class, so CDriverSingleton keeps
 * a separate instance per name. RegisterSlots enters each slot's Instance function into the
 * registry. Tests fetch an instance by name through TestDriver and fill its public script fields.
 * The overrides then count every call and answer from those fields, or from a SimMonitor found by
 * port number. EnumerateDisplays, SendCommand and GetData run under the driver's own lock.
 */
#include <cstring>

#include "sdk/display.h"
#include "sdk/display_interface.h"
#include "sdk/driver_registry.h"
#include "sdk/driver_singleton.h"
#include "sim/lab/sim_monitor.h"
#include "tests/sdk/support/test_driver.h"

namespace {

struct TestDriverSpec {
  const char* name;
  const char* apiName;
  int32_t typeId;
  int32_t flags;
};

// Entry N feeds CTestDriverSlot<N> and is registered by RegisterSlots, so positions matter and the
// array must fill all kNameCount slots.
const TestDriverSpec kSpecs[CDriverRegistry::kNameCount] = {
    {"intel", "INTEL API", driver_type::kIntel, driver_caps::kIntel},
    {"intel_noddcci", "INTEL NODDC API", driver_type::kIntel, driver_caps::kIntel},
    {"intel_ddcci", "INTEL DDC API", driver_type::kIntel, driver_caps::kIntel},
    {"nvidia", "NV3 API", driver_type::kNvidia, driver_caps::kNvidia},
    {"nvidia_noddcci", "NV3 NODDC API", driver_type::kNvidia, driver_caps::kNvidiaNoDdc},
    {"nvidia_ddcci", "NV3 DDC API", driver_type::kNvidia, driver_caps::kNvidiaDdc},
    {"amd", "ATI3 API", driver_type::kAmd, driver_caps::kAmd},
    {"amd_noddcci", "ATI3 NODDC API", driver_type::kAmd, driver_caps::kAmdNoDdc},
    {"amd_ddcci", "ATI3 DDC API", driver_type::kAmd, driver_caps::kAmdDdc},
};

// One class per name, so each name has its own singleton holder.
template <int N>
class CTestDriverSlot : public CTestDriver {
 public:
  CTestDriverSlot() : CTestDriver(kSpecs[N].apiName, kSpecs[N].typeId, kSpecs[N].flags) {}
};

// The comma fold expands to one Register call per index, in order from 0 to kNameCount-1.
template <int... N>
void RegisterSlots(std::integer_sequence<int, N...>) {
  (DriverRegistry().Register(kSpecs[N].name, &CDriverSingleton<CTestDriverSlot<N>>::Instance), ...);
}

}  // namespace

CTestDriver::CTestDriver(const std::string& apiName, int32_t typeId, int32_t flags)
    : typeId_(typeId), flags_(flags) {
  SetApiName(apiName);
  SetTypeId(typeId);
  // The driver names itself as the owner that enumerated displays are attached to.
  SetDisplayOwner(this);
}

int CTestDriver::EnumerateDisplays() {
  CScopedLock lock(this);
  Count("EnumerateDisplays");
  ClearDisplays();
  // The hook runs while the lock is held, after the old displays are cleared and before new ones
  // are added.
  if (duringEnumeration != nullptr) duringEnumeration(this);
  int added = 0;
  for (const auto& entry : displaysToAdd) {
    entry.second->SetDriver(DisplayOwner());
    added += AddDisplay(entry.first, entry.second);
  }
  // Reports 1 when at least one display was added, and 0 for an empty script.
  return added > 0 ? 1 : 0;
}

int CTestDriver::LoadLib() {
  Count("LoadLib");
  // A script of 0 skips enumeration. Any other value is returned as given after enumerating, so a
  // script of 2 yields 2.
  if (loadLibResult == 0) return 0;
  EnumerateDisplays();
  return loadLibResult;
}

void CTestDriver::UnloadLib() { Count("UnloadLib"); }

int CTestDriver::GetCardInfo(int cardIndex, CardInfo* info) {
  Count("GetCardInfo");
  if (info == nullptr) return 0;
  info->CardCount = cardCount;
  // CardCount is filled even on failure, and indexes 0 and 1 both mean card 1. With cardCount 2,
  // indexes 0, 1 and 2 succeed while 3 and -1 fail.
  const int card = cardIndex <= 1 ? 1 : cardIndex;
  if (cardIndex < 0 || card > cardCount) return 0;
  info->ChipID = driver_pci::kChipId;
  return 1;
}

SimMonitor* CTestDriver::MonitorOf(CDisplay* display) const {
  if (display == nullptr) return nullptr;
  // Monitors are keyed by the display's port number, so two displays on one port share a monitor.
  auto it = monitors.find(display->GetPortNo());
  return it != monitors.end() ? it->second.get() : nullptr;
}

int CTestDriver::GetEdid(CDisplay* display, uint8_t* buffer, int* length) {
  Count("GetEdid");
  if (display == nullptr || buffer == nullptr || length == nullptr) return 0;
  const SimMonitor* monitor = MonitorOf(display);
  std::vector<uint8_t> bytes = monitor != nullptr ? monitor->Edid() : edid;
  // A monitor hands out its base block; a scripted EDID goes whole or not at all.
  if (monitor != nullptr && bytes.size() > 128) bytes.resize(128);
  // A scripted 256-byte EDID with *length 128 fails outright. A monitor's EDID is first cut to 128
  // bytes, so it then fits.
  if (bytes.empty() || *length < static_cast<int>(bytes.size())) return 0;
  std::memcpy(buffer, bytes.data(), bytes.size());
  *length = static_cast<int>(bytes.size());
  return 1;
}

int CTestDriver::GetDriverInfo(DriverInfo* info) {
  Count("GetDriverInfo");
  FillDriverInfo(info, ApiName().c_str(), typeId_, flags_, false);
  return 1;
}

int CTestDriver::SendCommand(CDisplay* display, std::string* payload) {
  CScopedLock lock(this);
  Count("SendCommand");
  if (payload == nullptr) return 0;
  sentPayloads.push_back(*payload);
  // The refusal comes after sentPayloads has recorded the payload, so tests still see what a
  // high-level-only back-end was sent.
  if (highLevelOnly) return 0;
  SimMonitor* monitor = MonitorOf(display);
  // Without a monitor, a send simply succeeds.
  if (monitor == nullptr) return 1;
  // On the bus the message carries the checksum over the destination address and the payload.
  std::vector<uint8_t> frame(payload->begin(), payload->end());
  // The checksum starts from kMonitorWrite and XORs in each payload byte. For payload bytes a and
  // b, the frame ends with kMonitorWrite^a^b.
  uint8_t checksum = ddcci::kMonitorWrite;
  for (uint8_t byte : frame) checksum ^= byte;
  frame.push_back(checksum);
  return monitor->HostWrite(frame.data(), frame.size()) ? 1 : 0;
}

int CTestDriver::GetData(CDisplay* display, std::string* data) {
  CScopedLock lock(this);
  Count("GetData");
  if (data == nullptr || highLevelOnly) return 0;
  if (SimMonitor* monitor = MonitorOf(display)) {
    std::vector<uint8_t> bytes(data->size());
    // The caller's string size is the read length, so an empty request or a short read from the
    // monitor fails.
    if (bytes.empty() || monitor->HostRead(bytes.data(), bytes.size()) != bytes.size()) return 0;
    data->assign(bytes.begin(), bytes.end());
    return 1;
  }
  // Without a monitor, scripted replies are handed out once each, in order; an exhausted queue
  // fails.
  if (replies.empty()) return 0;
  *data = replies.front();
  replies.pop_front();
  return 1;
}

int CTestDriver::ProbeDdcCi(CDisplay*) {
  Count("ProbeDdcCi");
  if (probeAnswers.empty()) return 0;
  // Answers are consumed one per probe, so a script of {1, 0} answers 1, then 0, and then 0 once
  // the queue is empty.
  const int answer = probeAnswers.front();
  probeAnswers.pop_front();
  return answer;
}

int CTestDriver::AssignDisplayName(CDisplay*, std::string) {
  Count("AssignDisplayName");
  return 0;
}

int CTestDriver::IsHighLevelApiOnly() {
  Count("IsHighLevelApiOnly");
  return highLevelOnly ? 1 : 0;
}

int CTestDriver::GetCapStringSize(CDisplay*, int* size) {
  Count("GetCapStringSize");
  // With highLevelCapSize at -1, the size is the text's length plus 1, so "abc" gives 4.
  if (!highLevelOnly || size == nullptr) return 0;
  *size =
      highLevelCapSize >= 0 ? highLevelCapSize : static_cast<int>(highLevelCapString.size()) + 1;
  return 1;
}

int CTestDriver::GetCapString(CDisplay*, std::string* text) {
  Count("GetCapString");
  if (!highLevelOnly || text == nullptr) return 0;
  *text = highLevelCapString;
  return 1;
}

int CTestDriver::Calls(const std::string& operation) const {
  auto it = calls_.find(operation);
  return it == calls_.end() ? 0 : it->second;
}

void CTestDriver::ResetScript() {
  // The values match the field initialisers in the class, so a reset driver behaves like a new
  // one.
  loadLibResult = 1;
  cardCount = 1;
  edid.clear();
  monitors.clear();
  displaysToAdd.clear();
  probeAnswers.clear();
  replies.clear();
  sentPayloads.clear();
  highLevelOnly = false;
  highLevelCapString.clear();
  highLevelCapSize = -1;
  duringEnumeration = nullptr;
  calls_.clear();
}

void InstallTestDrivers() {
  // Registering first means each TestDriver call below resolves to a slot instance, creating it if
  // needed, before its script is reset.
  RegisterSlots(std::make_integer_sequence<int, CDriverRegistry::kNameCount>());
  for (const auto& spec : kSpecs) TestDriver(spec.name)->ResetScript();
}

CTestDriver* TestDriver(const std::string& name) {
  DriverInstanceFunction instance = DriverRegistry().Find(name);
  // The static_cast assumes the name's instance function is one that RegisterSlots entered, as
  // after InstallTestDrivers.
  return instance != nullptr ? static_cast<CTestDriver*>(instance()) : nullptr;
}
