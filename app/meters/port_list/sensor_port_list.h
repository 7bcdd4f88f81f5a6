// The meter SDK's list of attached meters: whitespace-separated pairs of serial number and type
// code, as LM_SDK_Meter_ListSerialPort leaves them in its buffer.
#pragma once

#include <cstddef>
#include <map>
#include <string>

// Reads `text` up to its first NUL and never beyond `capacity` bytes. Each pair gives one entry
// type -> serial; the type is read as atoi does (0 without leading digits); for a type listed
// twice the first serial stays; a last token without its partner is dropped. A null `text` is
// an empty list.
std::map<int, std::string> ParseSensorPortList(const char* text, size_t capacity);
