// GetCachedDisplayInfo: answers questions about one display by a display-information code
// (sdk/display_info_codes.h) from its monitor-cache slot: the EDID that the enumeration stored,
// the manufacturer name and MCCS texts kept there after the first request, and the monitor's
// answers to Get VCP for the MCCS texts. The whole query holds the cache lock.
#pragma once

#include <cstdint>

class CDisplay;

// `size` is the buffer size in bytes; codes 100 and 118 set it to the text length. Texts are
// terminated. Codes 119 needs a zero-filled buffer. Results: display_info::kOk or -1 to -4.
int32_t GetCachedDisplayInfo(CDisplay* display, uint32_t code, int unused, void* buffer, int* size);
