// The Intel driver stand-in's views and extended colour block: the current view (method 4),
// the view configuration (methods 43 and 44) and the configuration list (43) from the lab's
// "igfx_views", the activation of the dual display (11), the devices of an adapter (12) and the
// extended block's size query and data (45). Each call writes one trace line and honours the
// failure switches that name its method and record.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "sim/igfx/sim_igfx.h"

namespace {

// Hex of a whole record, added to trace lines so each call shows every byte it saw.
std::string Bytes(const void* record, size_t size) {
  return TraceHex(static_cast<const uint8_t*>(record), size, size);
}

// A driver device name, narrowed unit by unit up to its first zero.
std::string NameOf(const uint16_t (&name)[igfx::kViewNameUnits]) {
  // Each unit keeps only its low byte. A name with no zero unit is read to the end of the array.
  std::string text;
  for (uint16_t unit : name) {
    if (unit == 0) break;
    text.push_back(static_cast<char>(unit & 0xFF));
  }
  return text;
}

// Traces as, for instance, "a.id=… a.size=1920x1080 a.edges=left,right,top,bottom".
std::string BlockFields(const char* which, const igfx::ViewDisplayBlock& b) {
  const std::string w(which);
  return w + ".id=" + TraceHex32(b.displayId) + " " + w + ".size=" + std::to_string(b.width) + "x" +
         std::to_string(b.height) + " " + w + ".edges=" + std::to_string(b.left) + "," +
         std::to_string(b.right) + "," + std::to_string(b.top) + "," + std::to_string(b.bottom);
}

std::string ViewFields(const igfx::ViewConfiguration& r) {
  return "mode=" + std::to_string(r.viewMode) + " " + BlockFields("a", r.a) + " " +
         BlockFields("b", r.b) + " record=" + Bytes(&r, sizeof(r));
}

std::string ActivationFields(const igfx::DisplayActivation& r) {
  // Block a is traced before block b, each with its own prefix, and then the whole record.
  std::string text;
  const char* which[2] = {"a", "b"};
  for (int i = 0; i < 2; ++i) {
    const igfx::ActivationBlock& b = r.blocks[i];
    const std::string w(which[i]);
    text += w + ".size=" + std::to_string(b.size) + " " + w + ".name=" + NameOf(b.deviceName) +
            " " + w + ".five=" + std::to_string(b.five) + " " + w +
            ".first=" + std::to_string(b.firstValue) + " " + w + ".one=" + std::to_string(b.one) +
            " " + w + ".value=" + std::to_string(b.value) + " ";
  }
  return text + "record=" + Bytes(&r, sizeof(r));
}

void PutBlock(const LabIgfxViewBlock& lab, igfx::ViewDisplayBlock* b) {
  b->displayId = lab.id;
  b->width = lab.width;
  b->height = lab.height;
  b->left = lab.left;
  b->right = lab.right;
  b->top = lab.top;
  b->bottom = lab.bottom;
}

}  // namespace

// The record starts zeroed, so every byte other than the mode and the two blocks is 0.
igfx::ViewConfiguration StartingViewConfiguration(const LabIgfxViews& lab) {
  igfx::ViewConfiguration r{};
  r.viewMode = lab.mode;
  PutBlock(lab.blocks[0], &r.a);
  PutBlock(lab.blocks[1], &r.b);
  return r;
}

// Serves both the view configuration and the configuration list. The size is checked against the
// chosen record before any failure switch, so a wrong size is refused whatever the lab's switches
// say.
int32_t SimIgfx::TransferView(Block block, uint32_t size, void* record, bool write,
                              uint32_t* error) {
  const bool list = block == Block::kConfigurationList;
  const Call call{write ? igfx::method::kWriteBlock : igfx::method::kReadBlock,
                  write ? "WriteBlock" : "ReadBlock", -1, -1,
                  list ? "configuration_list" : "view_configuration"};
  const uint32_t expected =
      list ? sizeof(igfx::ConfigurationList) : sizeof(igfx::ViewConfiguration);
  if (size != expected)
    return Refuse(call, "size " + std::to_string(size) + " is not " + std::to_string(expected),
                  sim_igfx::kInvalidArg);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, "FAILED", f->hresult, error);
  }
  *error = 0;
  if (!list) {
    auto* view = static_cast<igfx::ViewConfiguration*>(record);
    if (write) {
      // A write keeps the caller's whole record. Later reads return it, and ReadBlockFirstForm
      // reports its mode.
      views_.configuration = *view;
    } else {
      *view = views_.configuration;
    }
    // The trace is built after the copy, so it shows the record as it now stands.
    return Finish(call, ViewFields(*view), sim_igfx::kOk, error);
  }
  auto* out = static_cast<igfx::ConfigurationList*>(record);
  const std::vector<LabIgfxConfiguration>& entries = views_.lab.configurations;
  // The count is the lab's configuration_count when given and the number of entries otherwise.
  // Entries are copied only up to kCapacity. Example: 3 entries with configuration_count 200 give
  // count 200 and 3 entries written.
  out->count = views_.lab.configurationCount >= 0
                   ? static_cast<uint32_t>(views_.lab.configurationCount)
                   : static_cast<uint32_t>(entries.size());
  std::string listed;
  for (size_t i = 0; i < entries.size() && i < igfx::ConfigurationList::kCapacity; ++i) {
    out->entries[i] =
        igfx::ConfigurationEntry{entries[i].kind, entries[i].first, entries[i].second};
    // The trace lists entries as kind:first:second, separated by commas.
    listed += (i == 0 ? "" : ",") + std::to_string(entries[i].kind) + ":" +
              std::to_string(entries[i].first) + ":" + std::to_string(entries[i].second);
  }
  return Finish(call, "count=" + std::to_string(out->count) + " entries=" + listed, sim_igfx::kOk,
                error);
}

int32_t SimIgfx::ReadBlockFirstForm(Block block, uint32_t size, void* record, uint32_t* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{igfx::method::kReadBlockFirstForm, "ReadBlockFirstForm", -1, -1,
                  block == Block::kCurrentView ? "current_view" : "other"};
  // The checks run in order: lab loaded, pointers, block, size. Only then does a failure switch
  // get its turn.
  if (!loaded_) return Finish(call, "no lab", sim_igfx::kFail);
  if (record == nullptr || error == nullptr) return Refuse(call, "no record", sim_igfx::kPointer);
  if (block != Block::kCurrentView) return Finish(call, "not played", sim_igfx::kNotImplemented);
  if (size != sizeof(igfx::CurrentViewRecord))
    return Refuse(call, "size " + std::to_string(size) + " is not 120", sim_igfx::kInvalidArg);
  auto* view = static_cast<igfx::CurrentViewRecord*>(record);
  // The caller's size field and device name are read before anything is written, so the trace
  // shows what the caller sent.
  const std::string detail =
      "size_field=" + std::to_string(view->size) + " device=" + NameOf(view->deviceName);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, detail + " FAILED", f->hresult, error);
  }
  // The mode comes from the stored configuration, which configuration writes and an activation
  // change. Only its bytes are copied into the start of driverFilled.
  const uint32_t mode = views_.configuration.viewMode;
  std::memcpy(view->driverFilled, &mode, sizeof(mode));
  *error = 0;
  return Finish(call, detail + " mode=" + std::to_string(mode), sim_igfx::kOk, error);
}

int32_t SimIgfx::WriteConfigurationBlock(Block block, uint32_t size, void* record,
                                         uint32_t* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{igfx::method::kWriteConfigurationBlock, "WriteConfigurationBlock", -1, -1,
                  block == Block::kActivation ? "activation" : "other"};
  if (!loaded_) return Finish(call, "no lab", sim_igfx::kFail);
  if (record == nullptr || error == nullptr) return Refuse(call, "no record", sim_igfx::kPointer);
  if (block != Block::kActivation) return Finish(call, "not played", sim_igfx::kNotImplemented);
  if (size != sizeof(igfx::DisplayActivation))
    return Refuse(call, "size " + std::to_string(size) + " is not 240", sim_igfx::kInvalidArg);
  const auto* activation = static_cast<const igfx::DisplayActivation*>(record);
  const std::string detail = ActivationFields(*activation);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, detail + " FAILED", f->hresult, error);
  }
  // The last activation is kept whole. The mode moves to the lab's after_activation_mode only
  // while it is single, so any other mode, including one set by an earlier activation, stays.
  views_.activated = true;
  views_.activation = *activation;
  if (views_.configuration.viewMode == igfx::view_mode::kSingle)
    views_.configuration.viewMode = views_.lab.afterActivationMode;
  *error = 0;
  return Finish(call, detail + " mode=" + std::to_string(views_.configuration.viewMode),
                sim_igfx::kOk, error);
}

// This call has no error output: an unknown adapter, or an index past its monitors, gives kFalse
// with the outputs untouched.
int32_t SimIgfx::DeviceOfAdapter(const std::string& adapter, uint32_t index, uint32_t* id,
                                 uint32_t* value, uint32_t* third) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{igfx::method::kDeviceOfAdapter, "GetDeviceOfAdapter"};
  const std::string detail = "adapter=" + adapter + " index=" + std::to_string(index);
  if (!loaded_) return Finish(call, detail + " no lab", sim_igfx::kFail);
  if (id == nullptr || value == nullptr || third == nullptr)
    return Refuse(call, detail + " no output pointers", sim_igfx::kPointer);
  const Adapter* a = AdapterNamed(adapter);
  const bool found = a != nullptr && index < a->monitors.size();
  // The monitor id is set before the failure switches are checked, so a switch naming a monitor
  // can match this call.
  if (found) call.monitor = a->monitors[index].id;
  // A failing switch returns before any output is written.
  if (const LabIgfxFailure* f = Fails(call)) return Finish(call, detail + " FAILED", f->hresult);
  if (a == nullptr) return Finish(call, detail + " no such adapter", sim_igfx::kFalse);
  if (!found) return Finish(call, detail + " no such device", sim_igfx::kFalse);
  *id = a->monitors[index].id;
  const auto it = views_.lab.deviceValues.find(*id);
  *value = it != views_.lab.deviceValues.end() ? it->second : LabIgfxViews::kDefaultDeviceValue;
  *third = index;
  return Finish(call,
                detail + " id=" + TraceHex32(*id) + " value=" + std::to_string(*value) +
                    " third=" + std::to_string(*third),
                sim_igfx::kOk);
}

// Works in two steps: a query gives the block's size in the header, and a second call with a
// buffer gets the bytes.
int32_t SimIgfx::ReadSizedBlock(Block block, uint32_t headerSize, void* header, uint32_t dataSize,
                                void* data, uint32_t* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{igfx::method::kReadSizedBlock, "ReadSizedBlock", -1, -1,
                  block == Block::kExtended ? "extended_block" : "other"};
  if (!loaded_) return Finish(call, "no lab", sim_igfx::kFail);
  if (header == nullptr || error == nullptr) return Refuse(call, "no header", sim_igfx::kPointer);
  if (block != Block::kExtended) return Finish(call, "not played", sim_igfx::kNotImplemented);
  if (headerSize != sizeof(igfx::ExtendedBlockHeader))
    return Refuse(call, "header size " + std::to_string(headerSize) + " is not 44",
                  sim_igfx::kInvalidArg);
  auto* h = static_cast<igfx::ExtendedBlockHeader*>(header);
  // A null buffer or a zero size makes the call a size query.
  const bool query = data == nullptr || dataSize == 0;
  std::string detail = std::string(query ? "query" : "data") + " one=" + std::to_string(h->one) +
                       " read_flag=" + std::to_string(h->readFlag) +
                       " asked=" + std::to_string(dataSize);
  if (const LabIgfxFailure* f = Fails(call)) {
    *error = f->error;
    return Finish(call, detail + " FAILED", f->hresult, error);
  }
  const std::vector<uint8_t>& bytes = views_.lab.extendedBlock;
  *error = 0;
  if (query) {
    // The lab's extended_size_report, when given, replaces the true length, so the size can be
    // made to disagree with the data.
    h->dataSize = views_.lab.extendedSizeReport >= 0
                      ? static_cast<uint32_t>(views_.lab.extendedSizeReport)
                      : static_cast<uint32_t>(bytes.size());
    return Finish(call, detail + " size=" + std::to_string(h->dataSize), sim_igfx::kOk, error);
  }
  // At most what the caller asked for is copied. Example: a 300-byte block with 256 asked copies
  // 256 bytes, and the size field reads 256 unless extended_data_report is given.
  const size_t n = std::min<size_t>(dataSize, bytes.size());
  if (n > 0) std::memcpy(data, bytes.data(), n);
  h->dataSize = views_.lab.extendedDataReport >= 0
                    ? static_cast<uint32_t>(views_.lab.extendedDataReport)
                    : static_cast<uint32_t>(n);
  detail += " gave=" + std::to_string(n) + " size=" + std::to_string(h->dataSize) +
            " bytes=" + TraceHex(bytes.data(), n, 64);
  return Finish(call, detail, sim_igfx::kOk, error);
}
