// Builders of EDID base blocks for the decoder and display-information tests.
#pragma once

#include <cstdint>
#include <cstring>

#include "sdk/edid/edid_block.h"

namespace edid_fixture {

// Bytes 8-9 for three PnP letters ('A' is 1).
inline void SetLetters(EdidBlock& edid, const char* letters) {
  const uint16_t word = static_cast<uint16_t>(((letters[0] - 0x40) << 10) |
                                              ((letters[1] - 0x40) << 5) | (letters[2] - 0x40));
  edid[8] = static_cast<uint8_t>(word >> 8);
  edid[9] = static_cast<uint8_t>(word & 0xFF);
}

inline EdidBlock Make(const char* letters) {
  EdidBlock edid{};
  SetLetters(edid, letters);
  return edid;
}

// Bytes 12-15, least significant first, as EDIDs store the binary serial field.
inline void SetSerialField(EdidBlock& edid, uint32_t value) {
  for (int i = 0; i < 4; ++i) edid[12 + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Bytes 18-19: the EDID version and revision (1 and 3 for EDID 1.3).
inline void SetVersion(EdidBlock& edid, uint8_t version, uint8_t revision) {
  edid[18] = version;
  edid[19] = revision;
}

// A text descriptor in slot 0..3: bytes 0-4 zero but the tag, then `text` and padding as
// monitors write it (a line feed, then blanks) when it is shorter than 13 characters.
inline void SetTextDescriptor(EdidBlock& edid, int slot, uint8_t tag, const char* text) {
  const size_t offset = kEdidDescriptorOffsets[slot];
  std::memset(&edid[offset], 0, kEdidDescriptorSize);
  edid[offset + 3] = tag;
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < kEdidDescriptorTextSize; ++i) {
    uint8_t c = ' ';
    if (i < length)
      c = static_cast<uint8_t>(text[i]);
    else if (i == length)
      c = '\n';
    edid[offset + kEdidDescriptorTextOffset + i] = c;
  }
}

// The chromaticity bytes 25-34 of an sRGB panel.
inline void SetSrgbChromaticity(EdidBlock& edid) {
  const uint8_t bytes[10] = {0xEE, 0x91, 0xA3, 0x54, 0x4C, 0x99, 0x26, 0x0F, 0x50, 0x54};
  std::memcpy(&edid[25], bytes, sizeof bytes);
}

// A 1920x1080 preferred timing at 148.5 MHz (60 Hz) in the first descriptor.
inline void SetFullHdTiming(EdidBlock& edid) {
  const uint8_t bytes[8] = {0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40};
  std::memcpy(&edid[54], bytes, sizeof bytes);
  edid[24] |= 0x02;
}

}  // namespace edid_fixture
