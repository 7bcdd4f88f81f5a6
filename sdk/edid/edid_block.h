// The 128-byte base block of an EDID, and where its four 18-byte descriptors stand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kEdidBlockSize = 128;
using EdidBlock = std::array<uint8_t, kEdidBlockSize>;

constexpr size_t kEdidDescriptorOffsets[4] = {54, 72, 90, 108};
constexpr size_t kEdidDescriptorSize = 18;
constexpr size_t kEdidDescriptorTextOffset = 5;
constexpr size_t kEdidDescriptorTextSize = 13;

constexpr uint8_t kEdidTagSerial = 0xFF;
constexpr uint8_t kEdidTagMonitorName = 0xFC;

// A descriptor that holds no timing (bytes 0, 1 and 4 are zero) and carries `tag` in byte 3.
bool EdidIsTextDescriptor(const EdidBlock& edid, size_t offset, uint8_t tag);

// The descriptor's text as stored: at most 13 characters, up to the first NUL.
std::string EdidDescriptorText(const EdidBlock& edid, size_t offset);
