// The ADL stand-in's state: the lab's AMD GPUs as ADL adapters (adapter index = the GPU's place
// among the lab's AMD GPUs), their outputs as displays (logical display index = the lab output
// id) and the simulated monitor on each. Every entry plays the lab, honours the lab's failure
// switches ("adl_failures") and writes one trace line.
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

 private:
  struct Display {
    uint32_t id = 0;
    int32_t logicalAdapter = 0;
    bool mapped = false;
    int32_t displayType = 0;
    std::unique_ptr<SimMonitor> monitor;
    std::vector<uint8_t> edid;  // what the EDID query reports
    int32_t colorSource = 0;
  };
  struct Adapter {
    std::string name;
    std::vector<Display> displays;
  };
  struct Call;

  adl::Status Finish(const Call& call, const std::string& detail, adl::Status status);
  adl::Status Refuse(const Call& call, const std::string& why, adl::Status status);
  // True when a failure switch matches the call (and is not used up; it counts the call).
  bool Fails(const Call& call, int32_t block = -1, bool write = false);
  Adapter* FindAdapter(int32_t adapter);
  Display* FindDisplay(int32_t adapter, int32_t display);
  // Common checks of a per-display entry; kOk with *out set, or the status it finished with.
  adl::Status Locate(const Call& call, Display** out);
  void BuildAdapters(const LabFile& lab);

  Complain complain_;
  std::mutex mutex_;
  bool created_ = false;
  adl::MallocCallback callback_ = nullptr;
  std::unique_ptr<TraceWriter> trace_;
  std::vector<Adapter> adapters_;
  std::vector<LabAdlFailure> failures_;
  std::vector<uint32_t> failed_;  // calls each switch has failed
};
