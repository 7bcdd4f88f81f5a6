// The Intel driver stand-in's state: the lab's Intel GPUs as Windows shows them, each output
// with a monitor an adapter of its own ("\\.\DISPLAYn" is the n-th adapter of the lab in
// Windows' order, across all its GPUs, cloned outputs sharing one; sim/lab/lab_adapters.h),
// the monitors with the monitor id 0x100 * g + output id on the g-th Intel GPU, and the
// simulated monitor on each, reached by I2C transfers and by MCCS handles (whose capability
// query lists the monitor's VCP table: its codes, each code's "values", and 0xDF's value from
// "mccs_version"). Every method plays the lab, honours its failure switches ("igfx_failures":
// a failure, or with HRESULT 0 a call played and answered with a driver error code or fewer
// entries) and writes one trace line. No Windows header: the COM face is igfx_server_win.cpp;
// HRESULTs are plain int32 values here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/igfx/igfx_records.h"
#include "sim/igfx/sim_igfx_views.h"
#include "sim/lab/lab_file.h"
#include "sim/lab/sim_monitor.h"
#include "sim/lab/trace.h"

namespace sim_igfx {
constexpr int32_t kOk = 0;
constexpr int32_t kFalse = 1;  // S_FALSE: nothing there (past the last monitor)
constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);
constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057u);
constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80004001u);
constexpr int32_t kPointer = static_cast<int32_t>(0x80004003u);
// Driver error codes the stand-in reports.
constexpr uint32_t kNoSuchMonitor = 0x10;
constexpr uint32_t kNoSuchBlock = 0x11;
constexpr uint32_t kBadRecord = 0x12;
constexpr uint32_t kNoDevice = 0x13;
constexpr uint32_t kNoSuchHandle = 0x14;
constexpr uint32_t kNoSuchCode = 0x15;
constexpr uint32_t kDeviceType = 2;
}  // namespace sim_igfx

class SimIgfx {
 public:
  // The data block a call names, told apart by its GUID in the COM face.
  enum class Block {
    kEdid,
    kI2c,
    kCsc,
    kMccs,
    kCurrentView,
    kViewConfiguration,
    kConfigurationList,
    kActivation,
    kExtended,
    kOther
  };
  using Complain = void (*)(const std::string& line);
  explicit SimIgfx(Complain complain);

  // Loads the lab file; every object the COM face creates starts from the file again.
  bool Load(const std::string& labPath);

  int32_t MonitorOfAdapter(const std::string& adapter, uint32_t index, uint32_t* monitorId,
                           uint32_t* deviceType);
  int32_t ReadBlock(Block block, uint32_t size, void* record, uint32_t* error);
  int32_t WriteBlock(Block block, uint32_t size, void* record, uint32_t* error);
  int32_t OpenMccs(uint32_t monitorId, uint32_t* handle, uint32_t* error);
  int32_t CloseMccs(uint32_t handle);
  // `method` 15 maximum, 16 type, 17 current.
  int32_t GetMccs(int method, uint32_t handle, uint32_t code, uint32_t size, uint32_t* value,
                  uint32_t* error);
  int32_t SetMccs(uint32_t handle, uint32_t code, uint32_t size, uint32_t value, uint32_t* error);
  // Method 26: the monitor's gamma ramp (`size` 1536 bytes), kept and traced whole.
  int32_t SetGammaRamp(uint32_t monitorId, uint32_t size, const void* ramp, uint32_t* error);
  // The views (sim_igfx_views.cpp). Method 4: the current view.
  int32_t ReadBlockFirstForm(Block block, uint32_t size, void* record, uint32_t* error);
  // Method 11: the activation of the dual display, kept; single view becomes the lab's
  // "after_activation_mode".
  int32_t WriteConfigurationBlock(Block block, uint32_t size, void* record, uint32_t* error);
  // Method 12: device `index` of an adapter: the monitor id of its output, the lab's value for
  // it and the output id.
  int32_t DeviceOfAdapter(const std::string& adapter, uint32_t index, uint32_t* id, uint32_t* value,
                          uint32_t* third);
  // Method 45: the extended colour block, a size query (no data) and then its bytes.
  int32_t ReadSizedBlock(Block block, uint32_t headerSize, void* header, uint32_t dataSize,
                         void* data, uint32_t* error);
  // A method the stand-in does not play: traced, E_NOTIMPL.
  int32_t NotPlayed(int method);
  // The COM object that plays this lab is going: traced, so that a test sees every object the
  // back-end created let go.
  void Destroyed();

 private:
  struct Monitor {
    uint32_t id = 0;
    LabMonitor lab;
    std::unique_ptr<SimMonitor> ddc;
    std::map<uint8_t, LabVcpEntry> vcp;  // MCCS view of the VCP table, changed by sets
    igfx::CscRecord csc{};               // the last conversion record written (identity first)
    std::vector<uint8_t> ramp;           // the last ramp of method 26; empty before one
    uint32_t codeLists = 0;              // supported-code lists answered so far
  };
  // One adapter Windows shows: the monitors of an Intel GPU's outputs on it, none for an
  // adapter of another vendor's GPU.
  struct Adapter {
    bool intel = false;
    std::vector<Monitor> monitors;
  };
  struct Call {
    int method;
    const char* name;
    int64_t monitor = -1;
    int32_t block = -1;
    const char* record = "";
    int32_t code = -1;  // the VCP code of an MCCS capability query
  };

  // The call's trace line and its HRESULT. A call that succeeds under a switch with HRESULT 0
  // is answered with that switch's driver error code in *error.
  int32_t Finish(const Call& call, const std::string& detail, int32_t hresult,
                 uint32_t* error = nullptr);
  int32_t Refuse(const Call& call, const std::string& why, int32_t hresult);
  // The failure switch that matches the call (used up as it counts), or null. A switch with
  // HRESULT 0 fails nothing: the call is played, and Answered() holds the switch until the
  // call's Finish.
  const LabIgfxFailure* Fails(const Call& call);
  const LabIgfxFailure* Answered() const { return answered_; }
  // The Intel adapter Windows names `name` ("\\.\DISPLAYn", case aside), or null.
  Adapter* AdapterNamed(const std::string& name);
  const Adapter* AdapterNamed(const std::string& name) const;
  Monitor* FindMonitor(uint32_t id);
  Monitor* FindHandle(uint32_t handle);
  // The VCP entry of a code asked with its value size; null for an unknown code or size.
  static LabVcpEntry* Entry(Monitor* m, uint32_t code, uint32_t size);
  int32_t ReadEdid(igfx::EdidBlockRequest* request, uint32_t* error);
  // The conversion record of a read (method 43) or a write (method 44).
  int32_t TransferCsc(igfx::CscRecord* record, bool write, uint32_t* error);
  int32_t TransferI2c(igfx::I2cTransferRequest* request, bool write, uint32_t* error);
  // The MCCS capability query of method 43 (sim_igfx_mccs.cpp).
  int32_t QueryMccs(igfx::MccsCapabilityQuery* query, uint32_t* error);
  void BuildAdapters(const LabFile& lab);
  static Monitor MakeMonitor(uint32_t id, const LabMonitor& lab);
  // The view configuration (43 read, 44 write) and the configuration list (43) of
  // sim_igfx_views.cpp, called under the lock.
  int32_t TransferView(Block block, uint32_t size, void* record, bool write, uint32_t* error);

  Complain complain_;
  std::mutex mutex_;
  bool loaded_ = false;
  std::unique_ptr<TraceWriter> trace_;
  std::vector<Adapter> adapters_;  // in Windows' order: adapters_[n - 1] is "\\.\DISPLAYn"
  std::vector<LabIgfxFailure> failures_;
  std::vector<uint32_t> failed_;
  const LabIgfxFailure* answered_ = nullptr;  // the HRESULT-0 switch of the call under way
  std::map<uint32_t, uint32_t> handles_;      // open MCCS handle -> monitor id
  uint32_t nextHandle_ = 1;
  SimIgfxViewState views_;
};
