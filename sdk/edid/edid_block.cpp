/*
 * Reads text descriptors from an EDID base block, checking that each 18-byte descriptor fits
 * inside the 128 bytes.
 */
#include "sdk/edid/edid_block.h"

bool EdidIsTextDescriptor(const EdidBlock& edid, size_t offset, uint8_t tag) {
  // Any offset above 110 would run past the block, so it returns false.
  if (offset + kEdidDescriptorSize > edid.size()) return false;
  return edid[offset] == 0 && edid[offset + 1] == 0 && edid[offset + 4] == 0 &&
         edid[offset + 3] == tag;
}

std::string EdidDescriptorText(const EdidBlock& edid, size_t offset) {
  std::string text;
  if (offset + kEdidDescriptorSize > edid.size()) return text;
  for (size_t i = 0; i < kEdidDescriptorTextSize; ++i) {
    const uint8_t c = edid[offset + kEdidDescriptorTextOffset + i];
    // Text stops at the first NUL; a line feed or padding blanks before it are kept.
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}
