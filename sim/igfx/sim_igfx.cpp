/*
 * Plays a display driver over Windows adapters and monitors built from a lab file, behind plain
 * int32 HRESULTs. Load resets all state and builds the adapter list, each monitor's VCP map,
 * conversion record and DDC/CI model. Each public method takes the mutex, checks that a lab is
 * loaded and the pointers given, consults the lab's failure switches through Fails, then answers
 * from monitor state. Every path ends in Finish, which writes one trace line and clears the switch
 * that Fails left for the call. Private helpers such as ReadEdid, TransferI2c and TransferCsc run
 * under the lock their caller already holds.
 */
#include "sim/igfx/sim_igfx.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "sim/lab/lab_adapters.h"

namespace {

// Compared after lowering the name, so "\\.\DISPLAY2" and "\\.\display2" both match; the literal
// is 11 characters long.
constexpr char kAdapterPrefix[] = "\\\\.\\display";
// Monitor ids are this step times the adapter's GPU number plus the output id, so each GPU gets
// its own block of 256 ids.
constexpr uint32_t kMonitorIdStep = 0x100;
// One EDID block is 128 bytes; block b starts at byte b * 128 of the monitor's EDID.
constexpr size_t kEdidBlock = 128;
// Capping the adapter number also keeps n * 10 from overflowing on a long run of digits.
constexpr uint32_t kMostAdapters = 999;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The adapter number n of "\\.\DISPLAYn" (1-based; leading zeros are allowed, so that a name can
// fill the whole 32-byte field Windows gives it); 0 for any other name.
uint32_t AdapterNumber(const std::string& name) {
  // Lowering a copy lets the prefix and the digits be checked case-blind without touching the
  // caller's string.
  const std::string lower = Lower(name);
  const size_t prefix = sizeof(kAdapterPrefix) - 1;
  // A bare prefix with no digits is rejected here, so "\\.\DISPLAY" gives 0 and not a number built
  // from nothing.
  if (lower.compare(0, prefix, kAdapterPrefix) != 0 || lower.size() == prefix) return 0;
  uint32_t n = 0;
  for (size_t i = prefix; i < lower.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return 0;
    n = n * 10 + static_cast<uint32_t>(lower[i] - '0');
    // Example: "\\.\DISPLAY0002" gives 2, while "\\.\DISPLAY1000" passes 999 on its fourth digit
    // and gives 0.
    if (n > kMostAdapters) return 0;
  }
  return n;
}

// The record name a Call carries, matched against a failure switch's "record" and written into the
// trace line.
const char* BlockName(SimIgfx::Block block) {
  switch (block) {
    case SimIgfx::Block::kEdid:
      return "edid";
    case SimIgfx::Block::kI2c:
      return "i2c";
    case SimIgfx::Block::kCsc:
      return "csc";
    case SimIgfx::Block::kMccs:
      return "mccs";
    case SimIgfx::Block::kCurrentView:
      return "current_view";
    case SimIgfx::Block::kViewConfiguration:
      return "view_configuration";
    case SimIgfx::Block::kConfigurationList:
      return "configuration_list";
    case SimIgfx::Block::kActivation:
      return "activation";
    case SimIgfx::Block::kExtended:
      return "extended_block";
    default:
      return "other";
  }
}

// The identity in both matrices, enabled and supported: a monitor's conversion before a write.
igfx::CscRecord IdentityCsc(uint32_t monitorId) {
  igfx::CscRecord record{};
  record.bEnable = 1;
  // ulReserved carries the monitor id; TransferCsc finds the monitor through this field.
  record.ulReserved = monitorId;
  // Steps of 4 put 1.0 at indices 0, 4, 8 and so on, which in a row-major 3x3 matrix is the
  // diagonal.
  for (size_t i = 0; i < igfx::CscRecord::kMatrixValues; i += 4) {
    record.firstMatrix[i] = 1.0f;
    record.secondMatrix[i] = 1.0f;
  }
  record.matrixFlag = 1;
  record.dwIsSupported = 1;
  record.dwFlag = 1;
  return record;
}

// Only the trace uses these fields; the whole record is appended in hex after them.
std::string CscFields(const igfx::CscRecord& r) {
  return "enable=" + std::to_string(r.bEnable) + " reserved=" + TraceHex32(r.ulReserved) +
         " matrix_flag=" + std::to_string(r.matrixFlag) +
         " supported=" + std::to_string(r.dwIsSupported) + " flag=" + std::to_string(r.dwFlag) +
         " record=" + TraceHex(reinterpret_cast<const uint8_t*>(&r), sizeof(r), sizeof(r));
}

}  // namespace

SimIgfx::SimIgfx(Complain complain) : complain_(complain) {}

// Finish is the single exit of every played call: it clears answered_ before returning, so a
// switch with HRESULT 0 can reach only the call that found it.
int32_t SimIgfx::Finish(const Call& call, const std::string& detail, int32_t hresult,
                        uint32_t* error) {
  const LabIgfxFailure* answered = answered_;
  answered_ = nullptr;
  // The switch's driver error replaces *error only on success and only when nonzero, so a played
  // call keeps its own error code when the switch carries none.
  if (answered != nullptr && hresult == sim_igfx::kOk && error != nullptr && answered->error != 0)
    *error = answered->error;
  // trace_ is null before a successful Load, so calls made then return without a trace line.
  if (trace_) {
    std::string what = call.name;
    if (*call.record != '\0') what += std::string(" ") + call.record;
    if (call.monitor >= 0) what += " monitor=" + TraceHex32(static_cast<uint32_t>(call.monitor));
    if (!detail.empty()) what += " " + detail;
    what += " hr=" + TraceHex32(static_cast<uint32_t>(hresult));
    if (error != nullptr) what += " error=" + TraceHex32(*error);
    trace_->Write("igfx", what);
  }
  return hresult;
}

// A refusal reports through complain_ as well as the trace, and it is decided before Fails runs,
// so it never uses up a switch's count.
int32_t SimIgfx::Refuse(const Call& call, const std::string& why, int32_t hresult) {
  complain_(std::string("igfx stand-in: ") + call.name + " refused: " + why);
  return Finish(call, "REFUSED " + why, hresult);
}

// Switches are tried in lab order and the first one that matches wins; a negative or empty field
// in a switch matches any call.
const LabIgfxFailure* SimIgfx::Fails(const Call& call) {
  // Cleared first, so a switch left over from an earlier call cannot answer this one.
  answered_ = nullptr;
  for (size_t i = 0; i < failures_.size(); ++i) {
    const LabIgfxFailure& f = failures_[i];
    if (f.method != call.method) continue;
    if (f.monitor >= 0 && f.monitor != call.monitor) continue;
    if (f.block >= 0 && f.block != call.block) continue;
    if (f.code >= 0 && f.code != call.code) continue;
    if (!f.record.empty() && f.record != call.record) continue;
    // times 0 means the switch fires on every match; otherwise failed_[i] counts its uses, e.g.
    // times 2 fails the first two matching calls and lets the third through.
    if (f.times != 0 && failed_[i] >= f.times) continue;
    ++failed_[i];
    // A switch with HRESULT 0 still counts as used, but the call goes on to be played; its error
    // code or "delivered" count is applied later through Answered and Finish.
    if (f.hresult == sim_igfx::kOk) {
      answered_ = &f;
      return nullptr;
    }
    return &f;
  }
  return nullptr;
}

// Builds one monitor's state from its lab entry; the VCP map is what GetMccs and SetMccs read and
// change.
SimIgfx::Monitor SimIgfx::MakeMonitor(uint32_t id, const LabMonitor& lab) {
  Monitor m;
  m.id = id;
  m.lab = lab;
  m.ddc = std::make_unique<SimMonitor>(lab);
  m.csc = IdentityCsc(id);
  // Later entries with the same code replace earlier ones.
  for (const LabVcpEntry& e : lab.vcp) m.vcp[e.code] = e;
  // If the lab lists no VCP code 0xDF, one is added that holds the MCCS version; for example major
  // 2, minor 2 gives 0x0202.
  if (m.vcp.count(0xDF) == 0) {
    LabVcpEntry version;
    version.code = 0xDF;
    version.maximum = 0xFFFF;
    version.current = static_cast<uint16_t>(lab.mccsMajor << 8 | lab.mccsMinor);
    m.vcp[0xDF] = version;
  }
  return m;
}

// Adapters keep Windows' order, so the n-th entry answers "\\.\DISPLAYn" even when its GPU is of
// another vendor.
void SimIgfx::BuildAdapters(const LabFile& lab) {
  adapters_.clear();
  // The number n of each Intel GPU, 1-based, which its monitor ids carry.
  std::vector<uint32_t> intelNumber(lab.gpus.size(), 0);
  uint32_t intelGpus = 0;
  for (size_t g = 0; g < lab.gpus.size(); ++g) {
    // GPUs whose vendor is "intel" are numbered 1, 2, ... in lab order; every other GPU keeps 0,
    // and that 0 marks its adapters as carrying no monitors.
    if (lab.gpus[g].vendor == "intel") intelNumber[g] = ++intelGpus;
  }
  for (const LabAdapter& shown : WindowsAdaptersOf(lab)) {
    Adapter adapter;
    const uint32_t n = intelNumber[shown.gpu];
    adapter.intel = n != 0;
    for (size_t o : shown.outputs) {
      // An adapter of another vendor keeps its slot in the list, but gets no monitors.
      if (!adapter.intel) break;
      const LabOutput& output = lab.gpus[shown.gpu].outputs[o];
      // Example: output id 3 on the second numbered GPU gets monitor id 0x100 * 2 + 3 = 0x203.
      adapter.monitors.push_back(MakeMonitor(kMonitorIdStep * n + output.id, output.monitor));
    }
    adapters_.push_back(std::move(adapter));
  }
}

// Load first drops every earlier state, so a failed load leaves loaded_ false and every call
// answers E_FAIL "no lab" until a later Load succeeds.
bool SimIgfx::Load(const std::string& labPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  loaded_ = false;
  trace_.reset();
  adapters_.clear();
  failures_.clear();
  failed_.clear();
  handles_.clear();
  // An empty path is reported and treated as a failed load.
  if (labPath.empty()) {
    complain_("igfx stand-in: no lab file (JX_LAB_FILE or JX_LAB is not set)");
    return false;
  }
  LabFile lab;
  std::string error;
  if (!LoadLabFile(labPath, &lab, &error)) {
    complain_("igfx stand-in: " + error);
    return false;
  }
  // The trace writer exists only after the lab parses, so a load that fails writes no trace line.
  trace_ = std::make_unique<TraceWriter>(lab.trace);
  failures_ = lab.igfxFailures;
  // failed_ runs parallel to failures_, one use count per switch, all starting at 0.
  failed_.assign(failures_.size(), 0);
  BuildAdapters(lab);
  views_ = SimIgfxViewState{};
  views_.lab = lab.igfxViews;
  views_.configuration = StartingViewConfiguration(lab.igfxViews);
  loaded_ = true;
  // The Create line reports only adapters carrying monitors; nextHandle_ is not reset here, so
  // handle numbers keep rising across loads.
  const Call call{0, "Create"};
  size_t intel = 0;
  for (const Adapter& a : adapters_) intel += a.intel ? 1 : 0;
  Finish(call, "lab=" + lab.name + " adapters=" + std::to_string(intel), sim_igfx::kOk);
  return true;
}

// Resolves "\\.\DISPLAYn" to adapters_[n - 1]; a name that does not parse, a number past the list,
// or an adapter without monitors all give null.
const SimIgfx::Adapter* SimIgfx::AdapterNamed(const std::string& name) const {
  const uint32_t n = AdapterNumber(name);
  if (n == 0 || n > adapters_.size() || !adapters_[n - 1].intel) return nullptr;
  return &adapters_[n - 1];
}

// The non-const overload reuses the const lookup; casting away const is allowed here because this
// object is non-const.
SimIgfx::Adapter* SimIgfx::AdapterNamed(const std::string& name) {
  return const_cast<Adapter*>(static_cast<const SimIgfx*>(this)->AdapterNamed(name));
}

// A linear search over all adapters; monitor ids are unique because each GPU has its own block of
// ids.
SimIgfx::Monitor* SimIgfx::FindMonitor(uint32_t id) {
  for (Adapter& a : adapters_) {
    for (Monitor& m : a.monitors) {
      if (m.id == id) return &m;
    }
  }
  return nullptr;
}

// A closed or unknown handle gives null, as does a handle whose monitor is no longer in the
// adapter list.
SimIgfx::Monitor* SimIgfx::FindHandle(uint32_t handle) {
  const auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : FindMonitor(it->second);
}

LabVcpEntry* SimIgfx::Entry(Monitor* m, uint32_t code, uint32_t size) {
  // The size must equal the value size igfx::MccsValueSize gives for the code, and a code above
  // 0xFF is rejected before the narrowing cast, so 0x1DF cannot alias 0xDF.
  if (m == nullptr || code > 0xFF || size != igfx::MccsValueSize(code)) return nullptr;
  const auto it = m->vcp.find(static_cast<uint8_t>(code));
  return it == m->vcp.end() ? nullptr : &it->second;
}

// Lists monitors by index on an adapter; a caller walks index 0, 1, ... until the S_FALSE answer.
int32_t SimIgfx::MonitorOfAdapter(const std::string& adapter, uint32_t index, uint32_t* monitorId,
                                  uint32_t* deviceType) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{igfx::method::kMonitorOfAdapter, "GetMonitorOfAdapter"};
  const std::string detail = "adapter=" + adapter + " index=" + std::to_string(index);
  if (!loaded_) return Finish(call, detail + " no lab", sim_igfx::kFail);
  if (monitorId == nullptr || deviceType == nullptr)
    return Refuse(call, detail + " no output pointers", sim_igfx::kPointer);
  // The failure switch is checked before the adapter lookup, so a switch can fail this call even
  // for an adapter name that does not exist.
  if (const LabIgfxFailure* f = Fails(call)) return Finish(call, detail + " FAILED", f->hresult);
  const Adapter* a = AdapterNamed(adapter);
  // An unknown adapter returns 1, the same value as kFalse, but with a different trace detail.
  if (a == nullptr) return Finish(call, detail + " no such adapter", 1);
  if (index >= a->monitors.size())
    return Finish(call, detail + " no such monitor", sim_igfx::kFalse);
  *monitorId = a->monitors[index].id;
  *deviceType = sim_igfx::kDeviceType;
  return Finish(call,
                detail + " id=" + TraceHex32(*monitorId) + " type=" + std::to_string(*deviceType),
                sim_igfx::kOk);
}

int32_t SimIgfx::ReadEdid(igfx::EdidBlockRequest* request, uint32_t* error) {
  // The block number goes into the Call's block field, so a switch can fail one EDID block and
  // leave the others alone.
  Call call{igfx::method::kReadBlock, "ReadBlock", request->monitorId,
            static_cast<int32_t>(request->blockNumber), "edid"};
  const std::string detail = "block=" + std::to_string(request->blockNumber);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, detail + " FAILED", f->hresult, error);
  }
  const Monitor* m = FindMonitor(request->monitorId);
  if (m == nullptr) {
    *error = sim_igfx::kNoSuchMonitor;
    return Finish(call, detail + " no such monitor", sim_igfx::kInvalidArg, error);
  }
  // Example: with a 256-byte EDID, block 1 starts at 128 and is served, while block 2 starts at
  // 256 and is answered kNoSuchBlock.
  const size_t start = static_cast<size_t>(request->blockNumber) * kEdidBlock;
  if (request->blockNumber > 255 || start >= m->lab.edid.size()) {
    *error = sim_igfx::kNoSuchBlock;
    return Finish(call, detail + " no such block", sim_igfx::kInvalidArg, error);
  }
  // Each successful read copies one full 128-byte block into the request.
  std::memcpy(request->data, m->lab.edid.data() + start, kEdidBlock);
  *error = 0;
  // Only the first 8 bytes go into the trace.
  return Finish(call, detail + " data=" + TraceHex(request->data, 8), sim_igfx::kOk, error);
}

// Moves bytes between the caller and the monitor's DDC/CI model; a write must go to
// ddcci::kMonitorWrite and a read must come from ddcci::kMonitorRead, or the call answers as a
// NAK.
int32_t SimIgfx::TransferI2c(igfx::I2cTransferRequest* r, bool write, uint32_t* error) {
  Call call{write ? igfx::method::kWriteBlock : igfx::method::kReadBlock,
            write ? "WriteBlock" : "ReadBlock", r->monitorId, -1, "i2c"};
  std::string detail =
      "direction=" + std::to_string(r->direction) + " length=" + std::to_string(r->dataLength) +
      " address=" + TraceHex32(r->deviceAddress) + " register=" + TraceHex32(r->registerAddress) +
      " constants=" + std::to_string(r->constantWord) + "," + std::to_string(r->constantByte);
  const uint32_t expected =
      write ? igfx::I2cTransferRequest::kWrite : igfx::I2cTransferRequest::kRead;
  // A framed write carries its checksum after the message bytes.
  const bool framed = write && r->registerAddress != 0;
  // Example: a framed write with dataLength 4 takes 5 bytes from data, the message and its
  // checksum, and the frame sent gets 6 bytes once the register byte is put first.
  const size_t sent = r->dataLength + (framed ? 1 : 0);
  // Direction and length are checked before the switches, so a malformed request is refused
  // without using one up.
  if (r->direction != expected || sent > igfx::I2cTransferRequest::kDataSize)
    return Refuse(call, detail + " bad direction or length", sim_igfx::kInvalidArg);
  if (write) detail += " data=" + TraceHex(r->data, sent);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, detail + " FAILED", f->hresult, error);
  }
  Monitor* m = FindMonitor(r->monitorId);
  if (m == nullptr) {
    *error = sim_igfx::kNoSuchMonitor;
    return Finish(call, detail + " no such monitor", sim_igfx::kInvalidArg, error);
  }
  *error = 0;
  // *error is set to 0 before this branch, and a NAK then overwrites it with kNoDevice.
  if (write) {
    std::vector<uint8_t> frame;
    // A nonzero register address goes out as the first byte of the frame, in front of the data
    // bytes.
    if (framed) frame.push_back(static_cast<uint8_t>(r->registerAddress));
    frame.insert(frame.end(), r->data, r->data + sent);
    if (r->deviceAddress != ddcci::kMonitorWrite ||
        !m->ddc->HostWrite(frame.data(), frame.size())) {
      *error = sim_igfx::kNoDevice;
      return Finish(call, detail + " nak", sim_igfx::kFail, error);
    }
    return Finish(call, detail, sim_igfx::kOk, error);
  }
  // A zero-length read passes without touching the monitor; a read the monitor answers with 0
  // bytes is a NAK, and dataLength is then cleared.
  if (r->deviceAddress != ddcci::kMonitorRead ||
      (r->dataLength > 0 && m->ddc->HostRead(r->data, r->dataLength) == 0)) {
    *error = sim_igfx::kNoDevice;
    r->dataLength = 0;
    return Finish(call, detail + " nak", sim_igfx::kFail, error);
  }
  // A driver that reports fewer bytes received than were asked for.
  const LabIgfxFailure* answered = Answered();
  // The "delivered" count only shortens a read: a value of -1, or one at or above dataLength,
  // leaves the length as it is.
  if (answered != nullptr && answered->delivered >= 0 &&
      static_cast<uint32_t>(answered->delivered) < r->dataLength) {
    r->dataLength = static_cast<uint32_t>(answered->delivered);
    detail += " delivered=" + std::to_string(r->dataLength);
  }
  return Finish(call, detail + " data=" + TraceHex(r->data, r->dataLength), sim_igfx::kOk, error);
}

// The monitor is found through record->ulReserved, the field IdentityCsc fills with the monitor
// id.
int32_t SimIgfx::TransferCsc(igfx::CscRecord* record, bool write, uint32_t* error) {
  const Call call{write ? igfx::method::kWriteBlock : igfx::method::kReadBlock,
                  write ? "WriteBlock" : "ReadBlock", record->ulReserved, -1, "csc"};
  if (write) {
    // A failed write still traces the fields of the record it was given.
    if (const LabIgfxFailure* f = Fails(call)) {
      *error = f->error;
      return Finish(call, CscFields(*record) + " FAILED", f->hresult, error);
    }
  } else if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, "FAILED", f->hresult, error);
  }
  Monitor* m = FindMonitor(record->ulReserved);
  if (m == nullptr) {
    *error = sim_igfx::kNoSuchMonitor;
    return Finish(call, "no such monitor", sim_igfx::kInvalidArg, error);
  }
  *error = 0;
  if (write) {
    m->csc = *record;
    // Set after the copy, so a later read reports supported whatever the caller wrote there.
    m->csc.dwIsSupported = 1;
    return Finish(call, CscFields(*record), sim_igfx::kOk, error);
  }
  *record = m->csc;
  return Finish(call, CscFields(*record), sim_igfx::kOk, error);
}

// Each branch checks the record size against its struct before casting the pointer; the helpers
// run under the lock taken here.
int32_t SimIgfx::ReadBlock(Block block, uint32_t size, void* record, uint32_t* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{igfx::method::kReadBlock, "ReadBlock", -1, -1, BlockName(block)};
  if (!loaded_) return Finish(call, "no lab", sim_igfx::kFail);
  if (record == nullptr || error == nullptr) return Refuse(call, "no record", sim_igfx::kPointer);
  // The sizes named in the refusal texts are the sizeof values of the records checked.
  if (block == Block::kEdid) {
    if (size != sizeof(igfx::EdidBlockRequest))
      return Refuse(call, "size " + std::to_string(size) + " is not 268", sim_igfx::kInvalidArg);
    return ReadEdid(static_cast<igfx::EdidBlockRequest*>(record), error);
  }
  if (block == Block::kI2c) {
    if (size != sizeof(igfx::I2cTransferRequest))
      return Refuse(call, "size " + std::to_string(size) + " is not 156", sim_igfx::kInvalidArg);
    return TransferI2c(static_cast<igfx::I2cTransferRequest*>(record), false, error);
  }
  if (block == Block::kCsc) {
    if (size != sizeof(igfx::CscRecord))
      return Refuse(call, "size " + std::to_string(size) + " is not 92", sim_igfx::kInvalidArg);
    return TransferCsc(static_cast<igfx::CscRecord*>(record), false, error);
  }
  if (block == Block::kMccs) {
    if (size != sizeof(igfx::MccsCapabilityQuery))
      return Refuse(call, "size " + std::to_string(size) + " is not 1112", sim_igfx::kInvalidArg);
    return QueryMccs(static_cast<igfx::MccsCapabilityQuery*>(record), error);
  }
  // View blocks go to TransferView, which receives the size unchecked.
  if (block == Block::kViewConfiguration || block == Block::kConfigurationList)
    return TransferView(block, size, record, false, error);
  // Every other block, such as kCurrentView, answers E_NOTIMPL; the current view is read through
  // ReadBlockFirstForm.
  return Finish(call, "not played", sim_igfx::kNotImplemented);
}

// Writes accept only conversion records, the view configuration and I2C transfers; the
// configuration list can only be read.
int32_t SimIgfx::WriteBlock(Block block, uint32_t size, void* record, uint32_t* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{igfx::method::kWriteBlock, "WriteBlock", -1, -1, BlockName(block)};
  if (!loaded_) return Finish(call, "no lab", sim_igfx::kFail);
  if (record == nullptr || error == nullptr) return Refuse(call, "no record", sim_igfx::kPointer);
  if (block == Block::kCsc) {
    if (size != sizeof(igfx::CscRecord))
      return Refuse(call, "size " + std::to_string(size) + " is not 92", sim_igfx::kInvalidArg);
    return TransferCsc(static_cast<igfx::CscRecord*>(record), true, error);
  }
  if (block == Block::kViewConfiguration) return TransferView(block, size, record, true, error);
  if (block != Block::kI2c) return Finish(call, "not played", sim_igfx::kNotImplemented);
  if (size != sizeof(igfx::I2cTransferRequest))
    return Refuse(call, "size " + std::to_string(size) + " is not 156", sim_igfx::kInvalidArg);
  return TransferI2c(static_cast<igfx::I2cTransferRequest*>(record), true, error);
}

// A handle opens only on a monitor whose lab entry has DDC/CI; a monitor without it answers
// kNoDevice, an unknown id kNoSuchMonitor.
int32_t SimIgfx::OpenMccs(uint32_t monitorId, uint32_t* handle, uint32_t* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{igfx::method::kOpenMccs, "OpenMccs", monitorId};
  if (!loaded_) return Finish(call, "no lab", sim_igfx::kFail);
  if (handle == nullptr || error == nullptr)
    return Refuse(call, "no output pointers", sim_igfx::kPointer);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, "FAILED", f->hresult, error);
  }
  const Monitor* m = FindMonitor(monitorId);
  if (m == nullptr || !m->lab.ddcci) {
    *error = m == nullptr ? sim_igfx::kNoSuchMonitor : sim_igfx::kNoDevice;
    return Finish(call, m == nullptr ? "no such monitor" : "no DDC/CI", sim_igfx::kFail, error);
  }
  *handle = nextHandle_++;
  *error = 0;
  // Handles come from a counter that starts at 1 and only grows, so a closed handle's number is
  // not handed out again.
  handles_[*handle] = monitorId;
  return Finish(call, "handle=" + std::to_string(*handle), sim_igfx::kOk, error);
}

// Closing an unknown handle, or one already closed, answers E_INVALIDARG.
int32_t SimIgfx::CloseMccs(uint32_t handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{igfx::method::kCloseMccs, "CloseMccs"};
  const std::string detail = "handle=" + std::to_string(handle);
  if (!loaded_) return Finish(call, detail + " no lab", sim_igfx::kFail);
  if (const LabIgfxFailure* f = Fails(call)) return Finish(call, detail + " FAILED", f->hresult);
  if (handles_.erase(handle) == 0)
    return Finish(call, detail + " no such handle", sim_igfx::kInvalidArg);
  return Finish(call, detail + " open=" + std::to_string(handles_.size()), sim_igfx::kOk);
}

// The handle is resolved before the loaded check, so the trace line can name the monitor even on
// early exits.
int32_t SimIgfx::GetMccs(int method, uint32_t handle, uint32_t code, uint32_t size, uint32_t* value,
                         uint32_t* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  static const char* const kNames[] = {"GetMccsMaximum", "GetMccsType", "GetMccsCurrent"};
  // A method number out of range is played as a read of the current value, so the name lookup
  // below stays inside kNames.
  if (method < igfx::method::kMccsMaximum || method > igfx::method::kMccsCurrent)
    method = igfx::method::kMccsCurrent;
  Monitor* m = FindHandle(handle);
  // kNames is indexed from kMccsMaximum, so the three methods must stay in the order maximum,
  // type, current.
  Call call{method, kNames[method - igfx::method::kMccsMaximum]};
  if (m != nullptr) call.monitor = m->id;
  const std::string detail = "handle=" + std::to_string(handle) + " code=" + TraceHex32(code) +
                             " size=" + std::to_string(size);
  if (!loaded_) return Finish(call, detail + " no lab", sim_igfx::kFail);
  if (value == nullptr || error == nullptr)
    return Refuse(call, detail + " no output pointers", sim_igfx::kPointer);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, detail + " FAILED", f->hresult, error);
  }
  // Entry takes a null monitor, so an unknown handle reaches here and is told apart from an
  // unknown code only by the error code.
  LabVcpEntry* found = Entry(m, code, size);
  if (found == nullptr) {
    *error = m == nullptr ? sim_igfx::kNoSuchHandle : sim_igfx::kNoSuchCode;
    return Finish(call, detail + " refused", sim_igfx::kFail, error);
  }
  const LabVcpEntry& e = *found;
  *value = method == igfx::method::kMccsMaximum ? e.maximum
           : method == igfx::method::kMccsType  ? e.type
                                                : e.current;
  *error = 0;
  return Finish(call, detail + " value=" + std::to_string(*value), sim_igfx::kOk, error);
}

// Changes only the value in this monitor's VCP map, which later GetMccs calls read; maximum and
// type stay unchanged.
int32_t SimIgfx::SetMccs(uint32_t handle, uint32_t code, uint32_t size, uint32_t value,
                         uint32_t* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  Monitor* m = FindHandle(handle);
  Call call{igfx::method::kMccsSet, "SetMccsValue"};
  if (m != nullptr) call.monitor = m->id;
  const std::string detail = "handle=" + std::to_string(handle) + " code=" + TraceHex32(code) +
                             " size=" + std::to_string(size) + " value=" + std::to_string(value);
  if (!loaded_) return Finish(call, detail + " no lab", sim_igfx::kFail);
  if (error == nullptr) return Refuse(call, detail + " no error pointer", sim_igfx::kPointer);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, detail + " FAILED", f->hresult, error);
  }
  LabVcpEntry* found = Entry(m, code, size);
  if (found == nullptr) {
    *error = m == nullptr ? sim_igfx::kNoSuchHandle : sim_igfx::kNoSuchCode;
    return Finish(call, detail + " refused", sim_igfx::kFail, error);
  }
  // The value is cut to 16 bits: 0x12345 is stored as 0x2345.
  found->current = static_cast<uint16_t>(value);
  *error = 0;
  return Finish(call, detail, sim_igfx::kOk, error);
}

// The ramp is kept per monitor; m->ramp stays empty until one is set.
int32_t SimIgfx::SetGammaRamp(uint32_t monitorId, uint32_t size, const void* ramp,
                              uint32_t* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{igfx::method::kSetGammaRamp, "SetGammaRamp", monitorId};
  const std::string detail = "size=" + std::to_string(size);
  if (!loaded_) return Finish(call, detail + " no lab", sim_igfx::kFail);
  if (ramp == nullptr || error == nullptr)
    return Refuse(call, detail + " no ramp", sim_igfx::kPointer);
  // Only the exact size kGammaRampBytes is accepted; any other size is refused before the switches
  // are consulted.
  if (size != igfx::kGammaRampBytes)
    return Refuse(call, detail + " is not 1536", sim_igfx::kInvalidArg);
  const auto* bytes = static_cast<const uint8_t*>(ramp);
  // The whole ramp is traced before the switch check, so a failed call still shows what it was
  // sent.
  const std::string traced = detail + " ramp=" + TraceHex(bytes, size, size);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, traced + " FAILED", f->hresult, error);
  }
  Monitor* m = FindMonitor(monitorId);
  if (m == nullptr) {
    *error = sim_igfx::kNoSuchMonitor;
    return Finish(call, traced + " no such monitor", sim_igfx::kInvalidArg, error);
  }
  // Each call replaces the whole of the previous ramp.
  m->ramp.assign(bytes, bytes + size);
  *error = 0;
  return Finish(call, traced, sim_igfx::kOk, error);
}

// Writes only a trace line; monitor state and open handles are left as they are.
void SimIgfx::Destroyed() {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{0, "Destroy"};
  Finish(call, "", sim_igfx::kOk);
}

// The method number goes into the Call, so a failure switch can still match it, and into the trace
// detail.
int32_t SimIgfx::NotPlayed(int method) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{method, "Method"};
  return Finish(call, std::to_string(method) + " not played", sim_igfx::kNotImplemented);
}
