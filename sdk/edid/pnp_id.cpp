/*
 * Decodes EDID bytes 8 to 11 into the PnP id text in the caller's eight-byte buffer.
 */
#include "sdk/edid/pnp_id.h"

#include <cstdio>

void PnpIdFromEdid(const uint8_t* edid, char out[kPnpIdSize]) {
  const unsigned word = (static_cast<unsigned>(edid[8]) << 8) | edid[9];
  // Word 0x0421 gives groups 1, 1, 1, so "AAA".
  const char letters[4] = {static_cast<char>(((word >> 10) & 0x1F) + 0x40),
                           static_cast<char>(((word >> 5) & 0x1F) + 0x40),
                           static_cast<char>((word & 0x1F) + 0x40), '\0'};
  std::snprintf(out, kPnpIdSize, "%s%02X%02X", letters, edid[11], edid[10]);
}
