/*
 * Copies ADL's display maps and targets into vectors the configuration owns, at most
 * kMaxConfigRecords of each, and edits those copies toward clone mode. ConvertToClone builds a
 * clone of the first two targets in place. RestoreClone instead takes the clone map and the
 * targets from a configuration copied earlier. IsCloneConfig looks at map 0 alone, the map both
 * edits rewrite.
 */
#include "backends/amd/color/amd_display_config.h"

namespace {

constexpr int32_t kCloneMapMask = 0xF;

template <class Record>
std::vector<Record> CopyRecords(int32_t count, const Record* records) {
  if (records == nullptr || count <= 0) return {};
  // A count of 300 copies only the first 256 records.
  if (count > kMaxConfigRecords) count = kMaxConfigRecords;
  return std::vector<Record>(records, records + count);
}

}  // namespace

AmdDisplayConfig CopyDisplayConfig(int32_t mapCount, const adl::DisplayMap* maps,
                                   int32_t targetCount, const adl::DisplayTarget* targets) {
  AmdDisplayConfig config;
  config.maps = CopyRecords(mapCount, maps);
  config.targets = CopyRecords(targetCount, targets);
  return config;
}

bool IsCloneConfig(const AmdDisplayConfig& config) {
  return !config.maps.empty() && (config.maps[0].mapValue & adl::kDisplayMapClone) != 0;
}

bool ConvertToClone(AmdDisplayConfig* config) {
  // The edits below use index 1, so with a single map or a single target the configuration is left
  // untouched.
  if (config->maps.size() < 2 || config->targets.size() < 2) return false;
  adl::DisplayMap& first = config->maps[0];
  adl::DisplayTarget& second = config->targets[1];
  first.modeDisplayIndex = second.displayIndex;
  first.targetCount = 2;
  first.firstTarget = 0;
  first.mapMask = kCloneMapMask;
  first.mapValue = adl::kDisplayMapClone;
  second.adapterIndex = 0;
  second.physicalAdapterIndex = 0;
  second.mapIndex = 0;
  config->maps[1].mapValue = adl::kDisplayMapClone;
  return true;
}

bool RestoreClone(const AmdDisplayConfig& saved, AmdDisplayConfig* current) {
  if (current->maps.empty() || saved.targets.empty()) return false;
  const adl::DisplayMap* clone = nullptr;
  for (const adl::DisplayMap& map : saved.maps) {
    if ((map.mapValue & adl::kDisplayMapClone) != 0) {
      clone = &map;
      break;
    }
  }
  if (clone == nullptr) return false;
  current->maps[0] = *clone;
  // Copies as many targets as the shorter list holds: 3 saved and 2 current targets copy targets 0
  // and 1.
  for (size_t i = 0; i < saved.targets.size() && i < current->targets.size(); ++i)
    current->targets[i] = saved.targets[i];
  return true;
}
