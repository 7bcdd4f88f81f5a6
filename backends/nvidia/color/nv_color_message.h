// How a colour record crosses from the NVIDIA display to its back-end, and from the back-end
// to NVAPI. The display hands over a byte string: the 140-byte record image, optionally
// followed by the decode table and the ramp table (12288 bytes each). The back-end makes the
// build's NVAPI record of it: the build's version word, the tables pointed to (null without
// tables). A read comes back as the image: its version word, table pointers 0.
#pragma once

#include <string>

#include "backends/nvidia/color/nv_color_tables.h"
#include "colorengine/vendor/records/nv_color_record_image.h"
#include "platform/nvapi/nvapi_records.h"

constexpr size_t kNvColorMessageWithTables = sizeof(NvColorRecordImage) + 2 * kNvColorTableBytes;

std::string EncodeColorMessage(const NvColorRecordImage& image);
std::string EncodeColorMessage(const NvColorRecordImage& image, const NvColorTable& decode,
                               const NvColorTable& ramp);

// A message of exactly 140 bytes or of 140 bytes and both tables; false for any other size.
struct NvColorMessage {
  NvColorRecordImage image{};
  NvColorTable decode;  // empty without tables
  NvColorTable ramp;
};
bool DecodeColorMessage(const std::string& bytes, NvColorMessage* message);

// The build's record of a message; its tables point into `message`, which must outlive it.
nvapi::ColorRecord ToNvapiRecord(const NvColorMessage& message);
NvColorRecordImage ToImage(const nvapi::ColorRecord& record);
