/*
 * Answers the adapter, display, EDID, DDC/I2C and colour-temperature-source entries from state
 * built out of the lab file. Create resets everything, loads the lab and builds one Adapter per
 * AMD GPU with a Display per output, and only then lets the other entries past their created_
 * check. Each entry takes the mutex, names itself in a Call and checks its arguments; most then
 * consult the lab's failure switches through Fails. Each ends in Finish, which writes its one
 * trace line. Refuse is the path for caller mistakes and also complains.
 */
#include "sim/adl/sim_adl.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "sim/adl/sim_adl_call.h"

namespace {

// Largest byte count accepted for a DDC send or receive buffer and for a large I2C payload's data.
constexpr int32_t kMaxTransfer = 4200;
// Bytes per EDID block: block b starts at offset b × 128, so block 1 of a 256-byte EDID starts at
// byte 128.
constexpr size_t kEdidBlock = 128;

}  // namespace

namespace sim_adl {

std::string Where(int32_t adapter, int32_t display) {
  return "adapter=" + std::to_string(adapter) + " display=" + std::to_string(display);
}

}  // namespace sim_adl

using sim_adl::Where;

SimAdl::SimAdl(Complain complain) : complain_(complain) {}

// The line is the entry, then head, then detail, skipping the empty ones, then " status=" and the
// numeric status. Until a create has loaded a lab, trace_ is null, so nothing is written but the
// status is still returned.
adl::Status SimAdl::Finish(const Call& call, const std::string& detail, adl::Status status) {
  if (trace_) {
    std::string what = call.entry;
    if (!call.head.empty()) what += " " + call.head;
    if (!detail.empty()) what += " " + detail;
    trace_->Write("adl", what + " status=" + std::to_string(status));
  }
  return status;
}

adl::Status SimAdl::Refuse(const Call& call, const std::string& why, adl::Status status) {
  complain_(std::string("adl stand-in: ") + call.entry + " refused: " + why);
  return Finish(call, "REFUSED " + why, status);
}

// Only the first matching switch fires. A negative adapter, display or block in a switch matches
// any value, times 0 never runs out, writesOnly skips reads, and overcount switches are left to
// Overcount. Example: with times 2, the first two matching calls fail and the third passes,
// because failed_ counts per switch.
bool SimAdl::Fails(const Call& call, int32_t block, bool write) {
  for (size_t i = 0; i < failures_.size(); ++i) {
    const LabAdlFailure& f = failures_[i];
    if (f.entry != call.entry || f.overcount != 0) continue;
    if (f.adapter >= 0 && f.adapter != call.adapter) continue;
    if (f.display >= 0 && f.display != call.display) continue;
    if (f.block >= 0 && f.block != block) continue;
    if (f.writesOnly && !write) continue;
    if (f.times != 0 && failed_[i] >= f.times) continue;
    ++failed_[i];
    return true;
  }
  return false;
}

// Unlike Fails, this matches only the entry and the adapter, never runs out and counts nothing;
// the first overcount switch for the entry wins.
uint32_t SimAdl::Overcount(const Call& call) const {
  for (const LabAdlFailure& f : failures_) {
    if (f.entry != call.entry || f.overcount == 0) continue;
    if (f.adapter >= 0 && f.adapter != call.adapter) continue;
    return f.overcount;
  }
  return 0;
}

// The adapter index is the GPU's position among AMD GPUs only, so with GPUs [non-AMD, amd, amd]
// the two AMD ones become adapters 0 and 1.
void SimAdl::BuildAdapters(const LabFile& lab) {
  adapters_.clear();
  for (const LabGpu& g : lab.gpus) {
    if (g.vendor != "amd") continue;
    const auto index = static_cast<int32_t>(adapters_.size());
    Adapter adapter;
    adapter.name = g.name;
    for (const LabOutput& o : g.outputs) {
      Display d;
      d.id = o.id;
      // A negative lab value means not set: logicalAdapter then defaults to this adapter's index,
      // and mapped follows whether a monitor is attached.
      d.logicalAdapter = o.adl.logicalAdapter >= 0 ? o.adl.logicalAdapter : index;
      d.mapped = o.adl.mapped < 0 ? o.hasMonitor : o.adl.mapped == 1;
      d.displayType = o.adl.displayType;
      if (o.hasMonitor) d.monitor = std::make_unique<SimMonitor>(o.monitor);
      // When sameEdidAs is set, this display reports the EDID of the output with that id;
      // otherwise it reports its own. If the chosen output has no monitor, edid stays empty and
      // every EDID block read finds no block.
      for (const LabOutput& source : g.outputs) {
        const bool own = o.adl.sameEdidAs < 0 && source.id == o.id;
        const bool other = o.adl.sameEdidAs >= 0 && source.id == uint32_t(o.adl.sameEdidAs);
        if ((own || other) && source.hasMonitor) d.edid = source.monitor.edid;
      }
      StartColour(o, &d);
      adapter.displays.push_back(std::move(d));
    }
    // This runs after all displays exist, since without lab maps the configuration has one map per
    // mapped display.
    BuildDisplayConfig(lab, index, &adapter);
    adapters_.push_back(std::move(adapter));
  }
}

adl::Status SimAdl::Create(const std::string& labPath, adl::MallocCallback callback,
                           int32_t connected) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{"ADL_Main_Control_Create"};
  created_ = false;
  trace_.reset();
  adapters_.clear();
  failures_.clear();
  failed_.clear();
  if (labPath.empty()) {
    complain_("adl stand-in: no lab file (JX_LAB_FILE or JX_LAB is not set)");
    return adl::kError;
  }
  LabFile lab;
  std::string error;
  if (!LoadLabFile(labPath, &lab, &error)) {
    complain_("adl stand-in: " + error);
    return adl::kError;
  }
  // The trace and failure switches come up before the callback check, so a missing callback is
  // traced and a create switch can fire; failed_ gets one zero counter per switch.
  trace_ = std::make_unique<TraceWriter>(lab.trace);
  failures_ = lab.adlFailures;
  failed_.assign(failures_.size(), 0);
  call.head = "lab=" + lab.name + " connected=" + std::to_string(connected);
  if (callback == nullptr) return Refuse(call, "no allocation callback", adl::kNullPointer);
  // The Create call has adapter -1, so only switches with a negative adapter can fail it.
  if (Fails(call)) return Finish(call, "FAILED", adl::kError);
  BuildAdapters(lab);
  callback_ = callback;
  created_ = true;
  return Finish(call, "adapters=" + std::to_string(adapters_.size()), adl::kOk);
}

adl::Status SimAdl::Destroy() {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{"ADL_Main_Control_Destroy"};
  if (!created_) return Finish(call, "", adl::kNotInitialized);
  created_ = false;
  return Finish(call, "", adl::kOk);
}

adl::Status SimAdl::NumberOfAdapters(int32_t* count) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{"ADL_Adapter_NumberOfAdapters_Get"};
  if (!created_) return Finish(call, "", adl::kNotInitialized);
  if (count == nullptr) return Refuse(call, "no count", adl::kNullPointer);
  if (Fails(call)) return Finish(call, "FAILED", adl::kError);
  *count = static_cast<int32_t>(adapters_.size());
  return Finish(call, "count=" + std::to_string(*count), adl::kOk);
}

adl::Status SimAdl::AdapterInfos(adl::AdapterInfo* infos, int32_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{"ADL_Adapter_AdapterInfo_Get"};
  call.head = "size=" + std::to_string(size);
  if (!created_) return Finish(call, "", adl::kNotInitialized);
  if (infos == nullptr) return Refuse(call, "no array", adl::kNullPointer);
  if (size < 0) return Refuse(call, "a negative size", adl::kInvalidParameter);
  if (Fails(call)) return Finish(call, "FAILED", adl::kError);
  // As many records as the caller's array holds.
  size_t n = static_cast<size_t>(size) / sizeof(adl::AdapterInfo);
  // Example: a size of three records' bytes with two adapters fills 2 records; a size smaller than
  // one record fills none and still returns kOk.
  if (n > adapters_.size()) n = adapters_.size();
  for (size_t i = 0; i < n; ++i) {
    adl::AdapterInfo& info = infos[i];
    // Each record is zeroed first, so fields not set here read 0; adapterIndex is the adapter's
    // position.
    std::memset(&info, 0, sizeof(info));
    info.size = sizeof(adl::AdapterInfo);
    info.adapterIndex = static_cast<int32_t>(i);
    info.vendorId = 0x1002;
    info.present = 1;
    info.exists = 1;
    std::snprintf(info.adapterName, sizeof(info.adapterName), "%s", adapters_[i].name.c_str());
    // Display names number from 1 by adapter position: adapter 0 gets \\.\DISPLAY1.
    std::snprintf(info.displayName, sizeof(info.displayName), "\\\\.\\DISPLAY%u",
                  static_cast<unsigned>(i + 1));
  }
  return Finish(call, "count=" + std::to_string(n), adl::kOk);
}

SimAdl::Adapter* SimAdl::FindAdapter(int32_t adapter) {
  if (adapter < 0 || static_cast<size_t>(adapter) >= adapters_.size()) return nullptr;
  return &adapters_[static_cast<size_t>(adapter)];
}

// display is matched against the lab output id, not the position in displays, so ids need not be
// contiguous.
SimAdl::Display* SimAdl::FindDisplay(int32_t adapter, int32_t display) {
  Adapter* a = FindAdapter(adapter);
  if (a == nullptr || display < 0) return nullptr;
  for (Display& d : a->displays) {
    if (d.id == static_cast<uint32_t>(display)) return &d;
  }
  return nullptr;
}

adl::Status SimAdl::DisplayInfos(int32_t adapter, int32_t* count, adl::DisplayInfo** infos,
                                 int32_t forceDetect) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{"ADL_Display_DisplayInfo_Get", adapter};
  call.head = "adapter=" + std::to_string(adapter) + " force=" + std::to_string(forceDetect);
  if (!created_) return Finish(call, "", adl::kNotInitialized);
  if (count == nullptr || infos == nullptr)
    return Refuse(call, "no count or array pointer", adl::kNullPointer);
  Adapter* a = FindAdapter(adapter);
  if (a == nullptr) return Finish(call, "no such adapter", adl::kInvalidAdapterIndex);
  if (Fails(call)) return Finish(call, "FAILED", adl::kError);
  const size_t n = a->displays.size();
  // The callback gets the size in bytes. An adapter with no displays allocates nothing and returns
  // a null array with count 0 plus any overcount.
  auto* array = static_cast<adl::DisplayInfo*>(
      n == 0 ? nullptr : callback_(static_cast<int>(n * sizeof(adl::DisplayInfo))));
  if (n > 0 && array == nullptr) return Refuse(call, "the callback allocated nothing", adl::kError);
  std::string listed;
  for (size_t i = 0; i < n; ++i) {
    const Display& d = a->displays[i];
    adl::DisplayInfo& info = array[i];
    std::memset(&info, 0, sizeof(info));
    info.logicalIndex = static_cast<int32_t>(d.id);
    info.physicalIndex = static_cast<int32_t>(d.id);
    info.logicalAdapterIndex = d.logicalAdapter;
    info.physicalAdapterIndex = adapter;
    info.displayType = d.displayType;
    info.infoMask = adl::kDisplayMapped;
    info.infoValue = d.mapped ? adl::kDisplayMapped : 0;
    listed += " " + std::to_string(d.id) + "@" + std::to_string(d.logicalAdapter) +
              (d.mapped ? "" : "(unmapped)");
  }
  // An overcount switch makes *count exceed the records written: 2 displays with overcount 3
  // report 5.
  const uint32_t extra = Overcount(call);
  *count = static_cast<int32_t>(n + extra);
  *infos = array;
  return Finish(call, "count=" + std::to_string(n + extra) + listed, adl::kOk);
}

// The checks run in the order created, adapter, display, so a call naming both a bad adapter and a
// bad display reports the adapter.
adl::Status SimAdl::Locate(const Call& call, Display** out) {
  if (!created_) return Finish(call, "", adl::kNotInitialized);
  if (FindAdapter(call.adapter) == nullptr)
    return Finish(call, "no such adapter", adl::kInvalidAdapterIndex);
  *out = FindDisplay(call.adapter, call.display);
  if (*out == nullptr) return Finish(call, "no such display", adl::kInvalidDisplayIndex);
  return adl::kOk;
}

// The record is checked only after the display is found, so a null record on a bad display reports
// the display error, not a refusal.
adl::Status SimAdl::LocateFor(const Call& call, const void* record, const char* what,
                              Display** out) {
  const adl::Status located = Locate(call, out);
  if (located != adl::kOk) return located;
  if (record == nullptr) return Refuse(call, std::string("no ") + what, adl::kNullPointer);
  return adl::kOk;
}

adl::Status SimAdl::EdidData(int32_t adapter, int32_t display, adl::EdidRequest* request) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{"ADL_Display_EdidData_Get", adapter, display, Where(adapter, display)};
  Display* d = nullptr;
  const adl::Status located = Locate(call, &d);
  if (located != adl::kOk) return located;
  if (request == nullptr) return Refuse(call, "no request", adl::kNullPointer);
  if (request->size != static_cast<int32_t>(sizeof(adl::EdidRequest)))
    return Refuse(call, "size word " + std::to_string(request->size) + " is not 288",
                  adl::kInvalidParameter);
  const int32_t block = request->blockIndex;
  const std::string detail = "block=" + std::to_string(block);
  // The block index goes to Fails, so a switch can fail one EDID block while the others read
  // normally; this runs before the negative-block check.
  if (Fails(call, block)) return Finish(call, detail + " FAILED", adl::kError);
  const std::vector<uint8_t>& edid = d->edid;
  if (block < 0) return Finish(call, detail, adl::kError);
  const size_t start = static_cast<size_t>(block) * kEdidBlock;
  if (start >= edid.size()) return Finish(call, detail + " no such block", adl::kError);
  // n is the smaller of the bytes left from start and the size of edidData; the buffer is zeroed
  // first, so a short last block leaves zeros after its bytes.
  const size_t n = edid.size() - start < sizeof(request->edidData) ? edid.size() - start
                                                                   : sizeof(request->edidData);
  std::memset(request->edidData, 0, sizeof(request->edidData));
  std::memcpy(request->edidData, edid.data() + start, n);
  request->edidSize = static_cast<int32_t>(n);
  return Finish(call, detail + " bytes=" + std::to_string(n), adl::kOk);
}

adl::Status SimAdl::DdcBlockAccess(int32_t adapter, int32_t display, int32_t option,
                                   int32_t command, int32_t sendSize, const char* send,
                                   int32_t* receiveSize, char* receive) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{"ADL_Display_DDCBlockAccess_Get", adapter, display, Where(adapter, display)};
  call.head += " option=" + std::to_string(option) + " command=" + std::to_string(command);
  Display* d = nullptr;
  const adl::Status located = Locate(call, &d);
  if (located != adl::kOk) return located;
  if (sendSize <= 0 || sendSize > kMaxTransfer || send == nullptr)
    return Refuse(call, "bad send buffer", adl::kInvalidParameter);
  const int32_t wanted = receiveSize != nullptr ? *receiveSize : 0;
  if (wanted < 0 || wanted > kMaxTransfer || (wanted > 0 && receive == nullptr))
    return Refuse(call, "bad receive buffer", adl::kInvalidParameter);
  const auto* bytes = reinterpret_cast<const uint8_t*>(send);
  const std::string detail = "send=" + TraceHex(bytes, static_cast<size_t>(sendSize)) +
                             " receive=" + std::to_string(wanted);
  const bool write = wanted == 0;
  if (Fails(call, -1, write)) return Finish(call, detail + " FAILED", adl::kError);
  if (d->monitor == nullptr) return Finish(call, detail + " no monitor", adl::kError);
  if (write) {
    // A write must start with the monitor's write address; the remaining sendSize - 1 bytes go to
    // the monitor, and a write the monitor rejects is reported as a nak.
    if (bytes[0] != ddcci::kMonitorWrite) return Finish(call, detail + " no device", adl::kError);
    if (!d->monitor->HostWrite(bytes + 1, static_cast<size_t>(sendSize - 1)))
      return Finish(call, detail + " nak", adl::kError);
    return Finish(call, detail, adl::kOk);
  }
  // A read must send exactly the one read-address byte; the monitor then fills up to wanted bytes
  // of receive, and a read that returns nothing is a nak. *receiveSize is left as given.
  if (sendSize != 1 || bytes[0] != ddcci::kMonitorRead)
    return Refuse(call, detail + " a read sends the one byte 6F", adl::kInvalidParameter);
  auto* out = reinterpret_cast<uint8_t*>(receive);
  if (d->monitor->HostRead(out, static_cast<size_t>(wanted)) == 0)
    return Finish(call, detail + " nak", adl::kError);
  return Finish(call, detail + " data=" + TraceHex(out, static_cast<size_t>(wanted)), adl::kOk);
}

adl::Status SimAdl::LargePayload(int32_t adapter, adl::I2cLargePayload* p) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{"ADL_Display_WriteAndReadI2CLargePayload", adapter};
  call.head = "adapter=" + std::to_string(adapter);
  if (!created_) return Finish(call, "", adl::kNotInitialized);
  Adapter* a = FindAdapter(adapter);
  if (a == nullptr) return Finish(call, "no such adapter", adl::kInvalidAdapterIndex);
  if (p == nullptr) return Refuse(call, "no payload", adl::kNullPointer);
  // The size word must equal this build's sizeof(adl::I2cLargePayload). The detail is built before
  // the buffer check, so a refused buffer still traces its fields.
  if (p->size != static_cast<int32_t>(sizeof(adl::I2cLargePayload)))
    return Refuse(call,
                  "size word " + std::to_string(p->size) + " is not " +
                      std::to_string(sizeof(adl::I2cLargePayload)),
                  adl::kInvalidParameter);
  std::string detail = "line=" + std::to_string(p->line) + " address=" + TraceHex32(p->address) +
                       " action=" + std::to_string(p->action) +
                       " speed=" + std::to_string(p->speed) +
                       " size=" + std::to_string(p->dataSize);
  if (p->dataSize < 0 || p->dataSize > kMaxTransfer || (p->dataSize > 0 && p->data == nullptr))
    return Refuse(call, detail + " bad data buffer", adl::kInvalidParameter);
  // Line n reaches the monitor of the adapter's n-th mapped display.
  Display* d = nullptr;
  int32_t line = 0;
  for (Display& candidate : a->displays) {
    if (candidate.mapped && candidate.monitor != nullptr && ++line == p->line) d = &candidate;
  }
  // The found display's id goes into the call so display-specific switches can match; with no
  // display it is -1, and only switches with a negative display match.
  call.display = d != nullptr ? static_cast<int32_t>(d->id) : -1;
  auto* data = reinterpret_cast<uint8_t*>(p->data);
  const auto n = static_cast<size_t>(p->dataSize);
  const bool write = p->action == adl::kI2cWrite;
  if (write) detail += " data=" + TraceHex(data, n);
  if (Fails(call, -1, write)) return Finish(call, detail + " FAILED", adl::kError);
  if (d == nullptr) return Finish(call, detail + " no monitor on the line", adl::kError);
  // Only a write to the monitor's write address or a read from its read address reaches the
  // monitor; any other address or action ends as no device.
  if (write && p->address == ddcci::kMonitorWrite) {
    if (!d->monitor->HostWrite(data, n)) return Finish(call, detail + " nak", adl::kError);
    return Finish(call, detail, adl::kOk);
  }
  if (p->action == adl::kI2cRead && p->address == ddcci::kMonitorRead) {
    // A zero-length read succeeds with nothing read; a longer read that returns nothing is a nak.
    if (d->monitor->HostRead(data, n) == 0 && n > 0)
      return Finish(call, detail + " nak", adl::kError);
    return Finish(call, detail + " data=" + TraceHex(data, n), adl::kOk);
  }
  return Finish(call, detail + " no device", adl::kError);
}

adl::Status SimAdl::ColorTemperatureSourceGet(int32_t adapter, int32_t display, int32_t* source) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{"ADL_Display_ColorTemperatureSource_Get", adapter, display,
                  Where(adapter, display)};
  Display* d = nullptr;
  const adl::Status located = LocateFor(call, source, "value pointer", &d);
  if (located != adl::kOk) return located;
  if (Fails(call)) return Finish(call, "FAILED", adl::kError);
  *source = d->colorSource;
  return Finish(call, "value=" + TraceHex32(static_cast<uint32_t>(*source)), adl::kOk);
}

adl::Status SimAdl::ColorTemperatureSourceSet(int32_t adapter, int32_t display, int32_t source) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{"ADL_Display_ColorTemperatureSource_Set", adapter, display,
                  Where(adapter, display)};
  Display* d = nullptr;
  const adl::Status located = Locate(call, &d);
  if (located != adl::kOk) return located;
  const std::string detail = "value=" + TraceHex32(static_cast<uint32_t>(source));
  if (Fails(call)) return Finish(call, detail + " FAILED", adl::kError);
  // The value is stored as given, without any check against known sources.
  d->colorSource = source;
  return Finish(call, detail, adl::kOk);
}
