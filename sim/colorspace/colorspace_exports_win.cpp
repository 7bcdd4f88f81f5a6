// "ColorspaceData.dll" stand-in: the library's six stdcall entries, each forwarding to the one
// lab library. The build without one entry (JX_COLORSPACE_WITHOUT_ENTRY) lacks ReadDisplayKeys,
// as an older library would.
#include <windows.h>

#include "platform/colorspace/colorspace_library.h"
#include "sim/colorspace/sim_colorspace.h"
#include "sim/lab/stand_in_env.h"

// Each entry is an exported C-linkage function returning int in the library's calling convention.
#define CS_EXPORT extern "C" __declspec(dllexport) int CS_LIBRARY_CALL

namespace {

// A new library object per call; it holds only the lab path, so nothing carries over between calls
// and each call reads the lab afresh.
SimColorspaceLibrary Library() { return SimColorspaceLibrary(StandInLabPath()); }

}  // namespace

CS_EXPORT InitMultiDisplayMap(int displayCount) {
  return Library().InitMultiDisplayMap(displayCount);
}

CS_EXPORT setupDisplayColorspaceTableNameIndex(int displayIndex, int tableIndex) {
  return Library().SetupDisplayColorspaceTableNameIndex(displayIndex, tableIndex);
}

CS_EXPORT getDisplayNativeGamutValue(int displayIndex, int which, float* value) {
  return Library().GetDisplayNativeGamutValue(displayIndex, which, value);
}

#if !defined(JX_COLORSPACE_WITHOUT_ENTRY)
CS_EXPORT ReadDisplayKeys(const char* section, char* buffer, int size, int displayIndex) {
  return Library().ReadDisplayKeys(section, buffer, size, displayIndex);
}
#endif

// Takes std::string objects by pointer, so the caller must share this build's standard-library
// string layout.
CS_EXPORT ReadDisplayString(const std::string* section, const std::string* key, std::string* value,
                            int displayIndex) {
  return Library().ReadDisplayString(section, key, value, displayIndex);
}

CS_EXPORT ReadDisplayGammaRampTable(int displayIndex, std::uint16_t* ramp, int entries) {
  return Library().ReadDisplayGammaRampTable(displayIndex, ramp, entries);
}
