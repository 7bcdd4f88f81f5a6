// The ADL stand-in's display configuration: each adapter's display maps and targets, built from
// the lab (the maps its "adl_display_maps" lists, else one map per mapped display), handed out
// through the caller's allocation callback and replaced by what a Set writes, which is traced with
// its bytes.
#include <cstring>

#include "sim/adl/sim_adl.h"
#include "sim/adl/sim_adl_call.h"

namespace {

// Upper bound for each count DisplayMapConfigSet accepts; its refusal text spells the same range
// out as "1 to 64".
constexpr int32_t kMaxRecords = 64;

// Trace text of one map: its mode display, how many targets it spans from which first index, and
// the mask and value in hex; the map's own index and adapter are left out.
std::string MapText(const adl::DisplayMap& m) {
  return "[display=" + std::to_string(m.modeDisplayIndex) +
         " targets=" + std::to_string(m.targetCount) + " first=" + std::to_string(m.firstTarget) +
         " mask=" + TraceHex32(static_cast<uint32_t>(m.mapMask)) +
         " value=" + TraceHex32(static_cast<uint32_t>(m.mapValue)) + "]";
}

// Trace text of one target; physicalDisplayIndex is not shown.
std::string TargetText(const adl::DisplayTarget& t) {
  return "[display=" + std::to_string(t.displayIndex) +
         " adapter=" + std::to_string(t.adapterIndex) +
         " physical=" + std::to_string(t.physicalAdapterIndex) +
         " map=" + std::to_string(t.mapIndex) + "]";
}

// Hex dump of `count` whole records read as raw bytes, so padding shows along with the fields; the
// caller passes a count already checked to be at least 1.
template <class Record>
std::string Bytes(const Record* records, int32_t count) {
  const size_t n = sizeof(Record) * static_cast<size_t>(count);
  return TraceHex(reinterpret_cast<const uint8_t*>(records), n, n);
}

// Both lists, the records' fields first.
std::string ConfigText(const adl::DisplayMap* maps, int32_t mapCount,
                       const adl::DisplayTarget* targets, int32_t targetCount) {
  // For one map over two targets the text reads "maps=1 map0=[...] targets=2 target0=[...]
  // target1=[...]", each bracket from MapText or TargetText.
  std::string text = "maps=" + std::to_string(mapCount);
  for (int32_t i = 0; i < mapCount; ++i)
    text += " map" + std::to_string(i) + "=" + MapText(maps[i]);
  text += " targets=" + std::to_string(targetCount);
  for (int32_t i = 0; i < targetCount; ++i)
    text += " target" + std::to_string(i) + "=" + TargetText(targets[i]);
  return text;
}

}  // namespace

// The lab's listed maps for adapter `index` come first. Only when the lab gives no
// "adl_display_maps" at all does each mapped display add a single-target map that is not a clone,
// so a lab that lists maps only for other adapters leaves this one with none.
void SimAdl::BuildDisplayConfig(const LabFile& lab, int32_t index, Adapter* adapter) {
  std::vector<LabAdlDisplayMap> maps;
  for (const LabAdlDisplayMap& m : lab.adlDisplayMaps) {
    if (m.adapter == index) maps.push_back(m);
  }
  if (!lab.adlDisplayMapsGiven) {
    for (const Display& d : adapter->displays) {
      if (d.mapped) maps.push_back(LabAdlDisplayMap{index, {d.id}, false});
    }
  }
  // Each map's targets are appended together, so firstTarget and targetCount span exactly them:
  // maps {1,2} then {3} give map 0 first=0 count=2 and map 1 first=2 count=1, with mapIndex 0 and
  // 1.
  for (const LabAdlDisplayMap& m : maps) {
    adl::DisplayMap map{};
    map.mapIndex = static_cast<int32_t>(adapter->maps.size());
    map.modeAdapterIndex = index;
    // The map's first target is its mode display, so each lab map needs at least one target.
    map.modeDisplayIndex = static_cast<int32_t>(m.targets[0]);
    map.targetCount = static_cast<int32_t>(m.targets.size());
    map.firstTarget = static_cast<int32_t>(adapter->targets.size());
    // The mask marks only the clone bit as meaningful; the value sets that bit for clone maps and
    // clears it otherwise.
    map.mapMask = adl::kDisplayMapClone;
    map.mapValue = m.clone ? adl::kDisplayMapClone : 0;
    for (uint32_t id : m.targets) {
      adl::DisplayTarget target{};
      target.displayIndex = static_cast<int32_t>(id);
      target.physicalDisplayIndex = static_cast<int32_t>(id);
      target.adapterIndex = index;
      target.physicalAdapterIndex = index;
      target.mapIndex = map.mapIndex;
      adapter->targets.push_back(target);
    }
    adapter->maps.push_back(map);
  }
}

// Copies `records` into memory from the caller's allocation callback. An empty list makes no call
// and succeeds with a null array; a callback returning null gives false with *out null.
template <class Record>
bool SimAdl::Allocate(const std::vector<Record>& records, Record** out) {
  *out = nullptr;
  if (records.empty()) return true;
  const size_t bytes = records.size() * sizeof(Record);
  *out = static_cast<Record*>(callback_(static_cast<int>(bytes)));
  if (*out == nullptr) return false;
  std::memcpy(*out, records.data(), bytes);
  return true;
}

// Checks run in order: not created, null pointer, injected failure; past them the primary adapter
// is always 0.
adl::Status SimAdl::AdapterPrimary(int32_t* adapter) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Call call{"ADL_Adapter_Primary_Get"};
  if (!created_) return Finish(call, "", adl::kNotInitialized);
  if (adapter == nullptr) return Refuse(call, "no adapter pointer", adl::kNullPointer);
  if (Fails(call)) return Finish(call, "FAILED", adl::kError);
  *adapter = 0;
  return Finish(call, "adapter=0", adl::kOk);
}

// Hands out copies of the adapter's maps and targets through the callback, after checks in order:
// not created, any null pointer, unknown adapter, injected failure. `options` only reaches the
// trace. An adapter with no records yields null arrays and counts of 0 unless overcounted.
adl::Status SimAdl::DisplayMapConfigGet(int32_t adapter, int32_t* mapCount, adl::DisplayMap** maps,
                                        int32_t* targetCount, adl::DisplayTarget** targets,
                                        int32_t options) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{"ADL_Display_DisplayMapConfig_Get", adapter};
  call.head = "adapter=" + std::to_string(adapter) + " options=" + std::to_string(options);
  if (!created_) return Finish(call, "", adl::kNotInitialized);
  if (mapCount == nullptr || maps == nullptr || targetCount == nullptr || targets == nullptr)
    return Refuse(call, "no count or array pointer", adl::kNullPointer);
  const Adapter* a = FindAdapter(adapter);
  if (a == nullptr) return Finish(call, "no such adapter", adl::kInvalidAdapterIndex);
  if (Fails(call)) return Finish(call, "FAILED", adl::kError);
  // An array already allocated stays with the caller, who frees what it was given.
  if (!Allocate(a->maps, maps) || !Allocate(a->targets, targets))
    return Refuse(call, "the callback allocated nothing", adl::kError);
  // The trace lists the records actually copied, with their true counts, before any overcount is
  // added.
  const std::string detail = ConfigText(*maps, static_cast<int32_t>(a->maps.size()), *targets,
                                        static_cast<int32_t>(a->targets.size()));
  // An "overcount" switch: both counts claim records beyond the arrays handed out.
  const uint32_t extra = Overcount(call);
  *mapCount = static_cast<int32_t>(a->maps.size() + extra);
  *targetCount = static_cast<int32_t>(a->targets.size() + extra);
  // With 2 maps, 3 targets and an overcount of 1, the caller is told 3 and 4, and the trace adds
  // reported_maps=3 reported_targets=4.
  if (extra == 0) return Finish(call, detail, adl::kOk);
  return Finish(call,
                detail + " reported_maps=" + std::to_string(*mapCount) +
                    " reported_targets=" + std::to_string(*targetCount),
                adl::kOk);
}

// Replaces the adapter's whole configuration with the caller's arrays, once counts, pointers and
// each map's target range pass.
adl::Status SimAdl::DisplayMapConfigSet(int32_t adapter, int32_t mapCount,
                                        const adl::DisplayMap* maps, int32_t targetCount,
                                        const adl::DisplayTarget* targets) {
  std::lock_guard<std::mutex> lock(mutex_);
  Call call{"ADL_Display_DisplayMapConfig_Set", adapter};
  call.head = "adapter=" + std::to_string(adapter);
  if (!created_) return Finish(call, "", adl::kNotInitialized);
  Adapter* a = FindAdapter(adapter);
  if (a == nullptr) return Finish(call, "no such adapter", adl::kInvalidAdapterIndex);
  // Counts and pointers are checked before anything reads the arrays, since the trace detail below
  // dumps them.
  if (mapCount < 1 || mapCount > kMaxRecords || targetCount < 1 || targetCount > kMaxRecords ||
      maps == nullptr || targets == nullptr)
    return Refuse(call,
                  "maps=" + std::to_string(mapCount) + " targets=" + std::to_string(targetCount) +
                      ": expected 1 to 64 of each",
                  adl::kInvalidParameter);
  const std::string detail = ConfigText(maps, mapCount, targets, targetCount) +
                             " map_bytes=" + Bytes(maps, mapCount) +
                             " target_bytes=" + Bytes(targets, targetCount);
  // Each map's targets [firstTarget, firstTarget + targetCount) must lie within the given targets;
  // the sum is taken in 64 bits so large fields cannot wrap. With 64 targets, first=60 count=10
  // reaches 70 and is refused.
  for (int32_t i = 0; i < mapCount; ++i) {
    const adl::DisplayMap& m = maps[i];
    if (m.firstTarget < 0 || m.targetCount < 0 ||
        int64_t{m.firstTarget} + m.targetCount > targetCount)
      return Refuse(call, detail + ": map " + std::to_string(i) + " names targets it lacks",
                    adl::kInvalidParameter);
  }
  // An injected failure applies only to input that passed the checks and leaves the stored
  // configuration as it was.
  if (Fails(call)) return Finish(call, detail + " FAILED", adl::kError);
  // The copies replace the lists built from the lab, so the next Get returns exactly what was set.
  a->maps.assign(maps, maps + mapCount);
  a->targets.assign(targets, targets + targetCount);
  return Finish(call, detail, adl::kOk);
}
