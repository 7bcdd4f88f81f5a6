// The cache's EDID decoders: they read the EDID of one slot and leave the decoding to the pure
// EDID functions.
#include <cstring>
#include <string>

#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/edid/edid_decode.h"
#include "sdk/sdk_log.h"

namespace {

// Copies the EDID out of the shared slot into the caller's block, so decoding works on a private
// copy that other processes cannot change meanwhile. Answers false when the index or the cache is
// unusable.
bool SlotEdid(int index, EdidBlock* edid) {
  const uint8_t* slot = CacheSlot(index);
  if (slot == nullptr) return false;
  std::memcpy(edid->data(), slot + cache_layout::kEdid, edid->size());
  return true;
}

// Keeps at most 63 characters so that the NUL fits in the 64 bytes of `out`. A 70-character name
// is cut to its first 63.
void CopyOut(const std::string& text, char* out) {
  const size_t copied =
      text.size() < CCaching::kParsedTextSize - 1 ? text.size() : CCaching::kParsedTextSize - 1;
  std::memcpy(out, text.data(), copied);
  out[copied] = '\0';
}

}  // namespace

bool CCaching::parseManufactureFromEDID(int index, char* out) {
  SDK_LOG(5, "CCaching::parseManufactureFromEDID, enter function\n");
  EdidBlock edid{};
  if (out == nullptr || !SlotEdid(index, &edid)) {
    SDK_LOG(0, "CCaching::parseManufactureFromEDID, no cache slot or no output\n");
    return false;
  }
  // The maker code is only logged; the caller gets the name decoded from it.
  SdkPrint("[parseManufactureFromEDID] Working on id %s\n", EdidManufacturerCode(edid).c_str());
  CopyOut(EdidManufacturerName(edid), out);
  SDK_LOG(0, "CCaching::parseManufactureFromEDID, finished parsing, leave function\n");
  return true;
}

bool CCaching::parsePnPIDFromEDID(int index, char* out) {
  SDK_LOG(5, "CCaching::parsePnPIDFromEDID, enter function\n");
  EdidBlock edid{};
  if (out == nullptr || !SlotEdid(index, &edid)) {
    SDK_LOG(0, "CCaching::parsePnPIDFromEDID, no cache slot or no output\n");
    return false;
  }
  CopyOut(EdidPnPId(edid), out);
  return true;
}
