/*
 * Maps each searched meter type to its USB key by scanning a fixed table. An unlisted type gets
 * "", which IsSearchedMeterType reads as not searched.
 */
#include "app/meters/meter_search.h"

namespace {

struct MeterKey {
  int type;
  const char* key;
};

constexpr MeterKey kMeterKeys[] = {
    {59, "#vid_0765&pid_5020#"},
    {67, "#vid_0765&pid_6003#"},
    {61, "#vid_0765&pid_5020#"},
    {58, "#vid_0765&pid_5020#"},
};

}  // namespace

const char* SensorKeyForMeterType(int meterType) {
  for (const MeterKey& entry : kMeterKeys) {
    if (entry.type == meterType) return entry.key;
  }
  return "";
}

bool IsSearchedMeterType(int meterType) { return *SensorKeyForMeterType(meterType) != '\0'; }
