// CAMDNODDCDriver's view operations over ADL's display configuration: the saved clone and other
// configurations, and the switch into clone mode.
#include "backends/amd/amd_noddc_driver.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

namespace {

constexpr int32_t kConfigAdapter = 0;
constexpr char kCloneRequest = 1;
// Four zero bytes, passed as GetViewClone's data, which GetViewClone ignores.
const std::string kRefreshRequest(4, '\0');

// Holds one array the library allocated through the callback until the scope ends.
template <class Record>
class AdlRecords {
 public:
  // Frees the library-allocated array on scope exit, including after a refused query.
  ~AdlRecords() {
    void* pointer = records_;
    AdlFree(&pointer);
  }
  Record** Receive() { return &records_; }
  const Record* Get() const { return records_; }

 private:
  Record* records_ = nullptr;
};

}  // namespace

bool CAMDNODDCDriver::ReadDisplayConfig(const char* where, AmdDisplayConfig* config) {
  auto get = Adl<adl::DisplayMapConfigGetFunction>(adl::kDisplayDisplayMapConfigGet);
  if (get == nullptr) return false;
  int32_t mapCount = 0;
  int32_t targetCount = 0;
  AdlRecords<adl::DisplayMap> maps;
  AdlRecords<adl::DisplayTarget> targets;
  // Adapter 0 is always the one asked, whichever display the call came for.
  const adl::Status status = get(kConfigAdapter, &mapCount, maps.Receive(), &targetCount,
                                 targets.Receive(), adl::kDisplayMapOptionGpuInfo);
  if (status != adl::kOk) {
    SdkPrint("[%s] the display configuration was refused: %d\n", where, static_cast<int>(status));
    return false;
  }
  if (mapCount > kMaxConfigRecords || targetCount > kMaxConfigRecords) {
    SdkPrint("[%s] %d maps and %d targets reported; at most %d are read\n", where,
             static_cast<int>(mapCount), static_cast<int>(targetCount),
             static_cast<int>(kMaxConfigRecords));
  }
  // Over-limit counts are logged above and then bounded by AdlBoundedCount before anything is
  // copied.
  mapCount = AdlBoundedCount(where, mapCount, maps.Get(), sizeof(adl::DisplayMap));
  targetCount = AdlBoundedCount(where, targetCount, targets.Get(), sizeof(adl::DisplayTarget));
  *config = CopyDisplayConfig(mapCount, maps.Get(), targetCount, targets.Get());
  return true;
}

int CAMDNODDCDriver::GetViewClone(CDisplay*, std::string*) {
  CScopedLock lock(this);
  AmdDisplayConfig config;
  if (!ReadDisplayConfig("CAti3Driver::GetViewClone", &config)) return 0;
  // An empty map list saves nothing, yet the call still counts as answered.
  if (config.maps.empty()) return 1;  // nothing to save
  // The configuration replaces only the slot its clone state selects; the other slot keeps what an
  // earlier call saved.
  if (IsCloneConfig(config)) {
    SavedClone() = config;
  } else {
    SavedOther() = config;
  }
  return 1;
}

int CAMDNODDCDriver::ApplyClone(AmdDisplayConfig* config) {
  auto set = Adl<adl::DisplayMapConfigSetFunction>(adl::kDisplayDisplayMapConfigSet);
  if (set == nullptr) {
    SdkPrint("[CAti3Driver::SetViewClone] the library has no %s\n",
             adl::kEntryNames[adl::kDisplayDisplayMapConfigSet]);
    return 0;
  }
  const AmdDisplayConfig& saved = SavedClone();
  // A saved clone counts only when it has both maps and targets; in that case it is restored into
  // `config`. Otherwise `config` is converted in place. Either failure returns 0 before anything
  // is sent.
  const bool haveSaved = !saved.maps.empty() && !saved.targets.empty();
  if (!haveSaved && !ConvertToClone(config)) {
    SdkPrint("[CAti3Driver::SetViewClone] %u maps cannot become a clone\n",
             static_cast<unsigned>(config->maps.size()));
    return 0;
  }
  if (haveSaved && !RestoreClone(saved, config)) {
    SdkPrint("[CAti3Driver::SetViewClone] the saved clone configuration has no clone map\n");
    return 0;
  }
  const adl::Status status =
      set(kConfigAdapter, static_cast<int32_t>(config->maps.size()), config->maps.data(),
          static_cast<int32_t>(config->targets.size()), config->targets.data());
  // The 2 s wait happens whatever ADL answered, and with SetViewClone's lock held, so other locked
  // operations on this back-end wait as well.
  SdkSleep(kViewCloneWaitMs);
  return status == adl::kOk ? 1 : 0;
}

int CAMDNODDCDriver::SetViewClone(CDisplay* display, std::string* data) {
  CScopedLock lock(this);
  std::string request;
  if (data != nullptr) request = data->substr(0, kMaxViewRequest);
  SdkPrint("[CAti3Driver::SetViewClone] call\n");
  std::string refresh = kRefreshRequest;
  // Refreshing first lets a configuration that is already a clone become the saved one that
  // ApplyClone restores.
  GetViewClone(display, &refresh);
  auto primary = Adl<adl::AdapterPrimaryGetFunction>(adl::kAdapterPrimaryGet);
  if (Adl<adl::DisplayMapConfigGetFunction>(adl::kDisplayDisplayMapConfigGet) == nullptr ||
      Adl<adl::DisplayMapConfigSetFunction>(adl::kDisplayDisplayMapConfigSet) == nullptr ||
      primary == nullptr)
    return 0;
  SdkPrint("[CAti3Driver::SetViewClone] Start method\n");
  int32_t primaryAdapter = 0;
  primary(&primaryAdapter);
  AmdDisplayConfig config;
  if (!ReadDisplayConfig("CAti3Driver::SetViewClone", &config)) return 0;
  // At least one map and two targets are needed. The request byte is checked only after all the
  // reads, so a non-clone request still refreshes the saved configuration and then gives 0. A
  // request starting with byte 1 goes on to ApplyClone.
  if (config.maps.empty() || config.targets.size() < 2) return 0;
  if (request.empty() || request[0] != kCloneRequest) return 0;
  return ApplyClone(&config);
}
