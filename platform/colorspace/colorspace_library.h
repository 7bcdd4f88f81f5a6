// The maker's colour-space data library, "ColorspaceData.dll": our own declaration of its six
// entries, all __stdcall and exported under their plain names. jx looks up all six and calls
// two: InitMultiDisplayMap once with a display count, and ReadDisplayString for the keys of a
// panel's native gamut. ReadDisplayString passes the product's own string type across, so the
// library is built with the same compiler and string layout; it assigns the key's text to
// *value or leaves the default there.
#pragma once

#include <cstdint>
#include <string>

#if defined(_WIN32)
#define CS_LIBRARY_CALL __stdcall
#else
#define CS_LIBRARY_CALL
#endif

namespace colorspace {

constexpr const char kLibraryName[] = "ColorspaceData.dll";

// Tells the library how many displays it serves; its result is not used.
typedef int(CS_LIBRARY_CALL* InitMultiDisplayMap_t)(int displayCount);
// Selects table `tableIndex` for display `displayIndex`.
typedef int(CS_LIBRARY_CALL* SetupDisplayColorspaceTableNameIndex_t)(int displayIndex,
                                                                     int tableIndex);
// Value `which` (0..7: red x, red y, green x, green y, blue x, blue y, white x, white y) of the
// native gamut of display `displayIndex` into *value.
typedef int(CS_LIBRARY_CALL* GetDisplayNativeGamutValue_t)(int displayIndex, int which,
                                                           float* value);
// The key names of `section`, each ended by a NUL and the list by one more, into `buffer` of
// `size` bytes; the bytes written.
typedef int(CS_LIBRARY_CALL* ReadDisplayKeys_t)(const char* section, char* buffer, int size,
                                                int displayIndex);
// The text of `key` in `section` for display `displayIndex`; *value holds the default on entry.
typedef int(CS_LIBRARY_CALL* ReadDisplayString_t)(const std::string* section,
                                                  const std::string* key, std::string* value,
                                                  int displayIndex);
// `entries` ramp entries per channel (red, green, blue) of display `displayIndex` into `ramp`.
typedef int(CS_LIBRARY_CALL* ReadDisplayGammaRampTable_t)(int displayIndex, std::uint16_t* ramp,
                                                          int entries);

// The entry names, in the order jx looks them up.
constexpr int kEntryCount = 6;
constexpr const char* kEntryNames[kEntryCount] = {
    "InitMultiDisplayMap",        "setupDisplayColorspaceTableNameIndex",
    "getDisplayNativeGamutValue", "ReadDisplayKeys",
    "ReadDisplayString",          "ReadDisplayGammaRampTable",
};

}  // namespace colorspace
