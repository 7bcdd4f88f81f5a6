// The colour-space library stand-in's behaviour, apart from its exports: each call reads the lab
// file again (so a test may change it between calls), answers from the lab's
// "colorspace_library" values and appends one trace line "colorspace <Entry> ...".
#pragma once

#include <cstdint>
#include <string>

class SimColorspaceLibrary {
 public:
  // `labPath`: the lab file (empty: no lab, every value left at its default, no trace).
  explicit SimColorspaceLibrary(std::string labPath);

  int InitMultiDisplayMap(int displayCount);
  int SetupDisplayColorspaceTableNameIndex(int displayIndex, int tableIndex);
  int GetDisplayNativeGamutValue(int displayIndex, int which, float* value);
  int ReadDisplayKeys(const char* section, char* buffer, int size, int displayIndex);
  // *value := the lab's text for the key, or left as it is.
  int ReadDisplayString(const std::string* section, const std::string* key, std::string* value,
                        int displayIndex);
  int ReadDisplayGammaRampTable(int displayIndex, std::uint16_t* ramp, int entries);

 private:
  // Reads the lab and writes the trace line of one call.
  void Trace(const std::string& what) const;

  std::string labPath_;
};
