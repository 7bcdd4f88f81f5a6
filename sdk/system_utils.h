// Small shared helpers of the SDK core: case conversion, the EDID serial text, the service
// back-end's panel list and the hexadecimal reader.
#pragma once

#include <cstdint>
#include <string>

// Every character through the C library's toupper / tolower, in place.
void StringToUpper(std::string& text);
void StringToLower(std::string& text);

constexpr int kEdidBaseBlockSize = 128;

// Looks for the serial-number descriptor (bytes 0, 1 and 4 zero, tag 0xFF) among the four
// descriptors of a 128-byte base block. 1 found, 0 not found (buffer untouched). With a buffer
// it is zeroed, then receives at most 13 characters (at most size - 1, so it stays
// terminated), cut at the first line feed.
int GetEdidSerialString(const uint8_t* edid, char* buffer, int size);

// True when the panel's PnP id is one of the service back-end's panels (case ignored).
bool IsServiceSupportedPanel(const uint8_t* edid);

// Up to eight hex digits from the start of `text`; '*' to '?' count as the value of their low
// four bits. No digit (or no text) gives 0.
int32_t HexToInt(const char* text);
