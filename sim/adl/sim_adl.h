// The ADL stand-in's state: the lab's AMD GPUs as ADL adapters (adapter index = the GPU's place
// among the lab's AMD GPUs), their outputs as displays (logical display index = the lab output
// id) with the simulated monitor on each and each display's colour state (gamut, re-gamma ramp,
// colour-temperature source), and each adapter's display configuration (maps and targets).
// Every write of colour or configuration is traced with its bytes. Every entry plays the lab,
// honours the lab's failure switches ("adl_failures") and writes one trace line.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/adl/adl_interface.h"
#include "sim/lab/lab_file.h"
#include "sim/lab/sim_monitor.h"
#include "sim/lab/trace.h"

class SimAdl {
 public:
  // Where complaints go (the process's standard error in the DLL); one line each.
  using Complain = void (*)(const std::string& line);
  explicit SimAdl(Complain complain);

  // Loads the lab file and keeps the callback. Every call starts from the file again.
  adl::Status Create(const std::string& labPath, adl::MallocCallback callback, int32_t connected);
  adl::Status Destroy();
  adl::Status NumberOfAdapters(int32_t* count);
  adl::Status AdapterInfos(adl::AdapterInfo* infos, int32_t size);
  adl::Status DisplayInfos(int32_t adapter, int32_t* count, adl::DisplayInfo** infos,
                           int32_t forceDetect);
  adl::Status EdidData(int32_t adapter, int32_t display, adl::EdidRequest* request);
  adl::Status DdcBlockAccess(int32_t adapter, int32_t display, int32_t option, int32_t command,
                             int32_t sendSize, const char* send, int32_t* receiveSize,
                             char* receive);
  adl::Status LargePayload(int32_t adapter, adl::I2cLargePayload* payload);
  adl::Status ColorTemperatureSourceGet(int32_t adapter, int32_t display, int32_t* source);
  adl::Status ColorTemperatureSourceSet(int32_t adapter, int32_t display, int32_t source);
  // The colour state of a display (sim_adl_color.cpp): gamut, re-gamma ramp in both forms.
  adl::Status GamutCaps(int32_t adapter, int32_t display, int32_t reference, adl::GamutCaps* caps);
  adl::Status GamutGet(int32_t adapter, int32_t display, int32_t reference, adl::GamutData* data);
  adl::Status GamutSet(int32_t adapter, int32_t display, int32_t reference,
                       const adl::GamutData* data);
  adl::Status RegammaGet(int32_t adapter, int32_t display, adl::Regamma* regamma);
  adl::Status RegammaSet(int32_t adapter, int32_t display, const adl::Regamma* regamma);
  adl::Status RegammaR1Get(int32_t adapter, int32_t display, adl::RegammaR1* regamma);
  adl::Status RegammaR1Set(int32_t adapter, int32_t display, const adl::RegammaR1* regamma);
  // The display configuration of an adapter (sim_adl_config.cpp), and the primary adapter.
  adl::Status AdapterPrimary(int32_t* adapter);
  adl::Status DisplayMapConfigGet(int32_t adapter, int32_t* mapCount, adl::DisplayMap** maps,
                                  int32_t* targetCount, adl::DisplayTarget** targets,
                                  int32_t options);
  adl::Status DisplayMapConfigSet(int32_t adapter, int32_t mapCount, const adl::DisplayMap* maps,
                                  int32_t targetCount, const adl::DisplayTarget* targets);

 private:
  struct Display {
    uint32_t id = 0;
    int32_t logicalAdapter = 0;
    bool mapped = false;
    int32_t displayType = 0;
    std::unique_ptr<SimMonitor> monitor;
    std::vector<uint8_t> edid;  // what the EDID query reports
    int32_t colorSource = 0;
    adl::GamutCaps gamutCaps{};
    adl::GamutData gamut{};  // the monitor's own chromaticities until a gamut is set
    uint16_t ramp[3][adl::kRampEntries] = {};  // identity until a ramp is set
  };
  struct Adapter {
    std::string name;
    std::vector<Display> displays;
    std::vector<adl::DisplayMap> maps;  // the display configuration
    std::vector<adl::DisplayTarget> targets;
  };
  struct Call;

  adl::Status Finish(const Call& call, const std::string& detail, adl::Status status);
  adl::Status Refuse(const Call& call, const std::string& why, adl::Status status);
  // True when a failure switch matches the call (and is not used up; it counts the call).
  bool Fails(const Call& call, int32_t block = -1, bool write = false);
  // The extra records a list call reports beyond those it allocated ("overcount").
  uint32_t Overcount(const Call& call) const;
  Adapter* FindAdapter(int32_t adapter);
  Display* FindDisplay(int32_t adapter, int32_t display);
  // Common checks of a per-display entry; kOk with *out set, or the status it finished with.
  adl::Status Locate(const Call& call, Display** out);
  // Locate, and a refusal when the caller passed no `what` (null `record`).
  adl::Status LocateFor(const Call& call, const void* record, const char* what, Display** out);
  void BuildAdapters(const LabFile& lab);
  static void StartColour(const LabOutput& output, Display* display);
  // A re-gamma read or write of either record form.
  template <class Record>
  adl::Status ReadRamp(const Call& call, Record* record);
  template <class Record>
  adl::Status WriteRamp(const Call& call, const Record* record);
  // The lab's display maps of adapter `index`, or one map per mapped display.
  static void BuildDisplayConfig(const LabFile& lab, int32_t index, Adapter* adapter);
  // The records of the configuration through the caller's callback; false when it gave
  // nothing.
  template <class Record>
  bool Allocate(const std::vector<Record>& records, Record** out);

  Complain complain_;
  std::mutex mutex_;
  bool created_ = false;
  adl::MallocCallback callback_ = nullptr;
  std::unique_ptr<TraceWriter> trace_;
  std::vector<Adapter> adapters_;
  std::vector<LabAdlFailure> failures_;
  std::vector<uint32_t> failed_;  // calls each switch has failed
};
