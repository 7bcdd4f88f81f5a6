// The two tables that travel with an NVIDIA colour record, 1024 entries of red, green and blue
// floats each. The decode table holds, at entry i, the decode curve at i / 1023 in all three
// channels. The ramp table is indexed by linear light: entry i holds a GDI ramp's output at
// t = i / 1023, through an Akima spline per channel over the ramp's 256 entries placed at the
// decoded positions m / 255.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/nvapi/nvapi_records.h"

using NvColorTable = std::vector<nvapi::ColorTableEntry>;
using DecodeCurve = std::function<double(double)>;

constexpr size_t kNvColorTableBytes = nvapi::kColorTableEntries * sizeof(nvapi::ColorTableEntry);
static_assert(kNvColorTableBytes == 12288, "a table is 1024 x 3 floats");

NvColorTable BuildDecodeTable(const DecodeCurve& decode);
NvColorTable BuildRampTable(const uint16_t (&ramp)[3][256], const DecodeCurve& decode);
