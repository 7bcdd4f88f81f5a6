// The meter types the tool searches, in their order, and the USB key under which the meter
// factory keeps a meter of each type.
#pragma once

constexpr int kSearchedMeterTypes[] = {59, 67, 61, 58};

// The USB key of a searched type; "" for any other type.
const char* SensorKeyForMeterType(int meterType);
bool IsSearchedMeterType(int meterType);
