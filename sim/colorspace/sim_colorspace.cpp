/*
 * Every method answers from a lab read again through ReadLab at each call, looks values up with
 * colorspaceLibrary.Value by display index, section and key, and writes one trace line through a
 * TraceWriter made from that lab's trace setting. The gamut and string lookups return 1 when the
 * lab has the value and 0, leaving the output as it is, when not; ReadDisplayKeys returns the
 * bytes it wrote. The two setup calls only trace and return 1, and the gamma ramp is computed
 * rather than read.
 */
#include "sim/colorspace/sim_colorspace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/lab/lab_file.h"
#include "sim/lab/trace.h"

namespace {

// Index `which` of GetDisplayNativeGamutValue selects one of these keys in the NativeGamut
// section; ReadDisplayKeys lists the present ones in this order.
const char* const kGamutKeys[8] = {"Rx", "Ry", "Gx", "Gy", "Bx", "By", "Wx", "Wy"};

// The lab as it stands now; an empty model when it cannot be read.
LabFile ReadLab(const std::string& path) {
  LabFile lab;
  std::string error;
  // An empty path gives the empty model silently; a path that fails to load prints the loader's
  // error first.
  if (path.empty() || !LoadLabFile(path, &lab, &error)) {
    if (!path.empty()) std::fprintf(stderr, "colorspace stand-in: %s\n", error.c_str());
    return LabFile{};
  }
  return lab;
}

}  // namespace

SimColorspaceLibrary::SimColorspaceLibrary(std::string labPath) : labPath_(std::move(labPath)) {}

// Loads the lab again just to learn where its trace goes.
void SimColorspaceLibrary::Trace(const std::string& what) const {
  TraceWriter(ReadLab(labPath_).trace).Write("colorspace", what);
}

int SimColorspaceLibrary::InitMultiDisplayMap(int displayCount) {
  Trace("InitMultiDisplayMap count=" + std::to_string(displayCount));
  return 1;
}

int SimColorspaceLibrary::SetupDisplayColorspaceTableNameIndex(int displayIndex, int tableIndex) {
  Trace("setupDisplayColorspaceTableNameIndex display=" + std::to_string(displayIndex) +
        " table=" + std::to_string(tableIndex));
  return 1;
}

int SimColorspaceLibrary::GetDisplayNativeGamutValue(int displayIndex, int which, float* value) {
  const LabFile lab = ReadLab(labPath_);
  const std::string* text = which >= 0 && which < 8 && displayIndex >= 0
                                ? lab.colorspaceLibrary.Value(static_cast<uint32_t>(displayIndex),
                                                              "NativeGamut", kGamutKeys[which])
                                : nullptr;
  // Text that is not a number still returns 1, with strtof's 0 stored.
  if (text != nullptr && value != nullptr) *value = std::strtof(text->c_str(), nullptr);
  TraceWriter(lab.trace).Write(
      "colorspace", "getDisplayNativeGamutValue display=" + std::to_string(displayIndex) +
                        " which=" + std::to_string(which) +
                        (text != nullptr ? " value=" + *text : " unchanged"));
  return text != nullptr ? 1 : 0;
}

int SimColorspaceLibrary::ReadDisplayKeys(const char* section, char* buffer, int size,
                                          int displayIndex) {
  // The stand-in lists the native gamut keys of a display the lab describes.
  const LabFile lab = ReadLab(labPath_);
  std::string list;
  const bool gamut = section != nullptr && std::strcmp(section, "NativeGamut") == 0;
  for (const char* key : kGamutKeys) {
    if (gamut && displayIndex >= 0 &&
        lab.colorspaceLibrary.Value(static_cast<uint32_t>(displayIndex), section, key) != nullptr)
      list += std::string(key) + '\0';
  }
  // The list ends with an extra NUL: with Rx and Ry present it is "Rx\0Ry\0\0", 7 bytes; with
  // none, or for another section, a single NUL.
  list += '\0';
  int written = 0;
  // A buffer too small for the whole list gets nothing and the call returns 0; no partial list is
  // written.
  if (buffer != nullptr && size >= static_cast<int>(list.size())) {
    std::memcpy(buffer, list.data(), list.size());
    written = static_cast<int>(list.size());
  }
  TraceWriter(lab.trace).Write(
      "colorspace", "ReadDisplayKeys section=" + std::string(section != nullptr ? section : "") +
                        " display=" + std::to_string(displayIndex) +
                        " bytes=" + std::to_string(written));
  return written;
}

int SimColorspaceLibrary::ReadDisplayString(const std::string* section, const std::string* key,
                                            std::string* value, int displayIndex) {
  const LabFile lab = ReadLab(labPath_);
  // A null section or key, or a negative display, finds nothing and returns 0.
  const std::string* text =
      section != nullptr && key != nullptr && displayIndex >= 0
          ? lab.colorspaceLibrary.Value(static_cast<uint32_t>(displayIndex), *section, *key)
          : nullptr;
  if (text != nullptr && value != nullptr) *value = *text;
  TraceWriter(lab.trace).Write(
      "colorspace", "ReadDisplayString section=" + (section != nullptr ? *section : "") + " key=" +
                        (key != nullptr ? *key : "") + " display=" + std::to_string(displayIndex) +
                        (text != nullptr ? " value=" + *text : " unchanged"));
  return text != nullptr ? 1 : 0;
}

int SimColorspaceLibrary::ReadDisplayGammaRampTable(int displayIndex, std::uint16_t* ramp,
                                                    int entries) {
  // An identity ramp of `entries` points per channel.
  const int n = entries > 0 && entries <= 65536 ? entries : 0;
  // The three channels lie one after another, n entries each, so `ramp` must hold 3 * n values; an
  // entries count outside 1..65536 writes nothing and returns 0.
  if (ramp != nullptr) {
    for (int c = 0; c < 3; ++c) {
      for (int i = 0; i < n; ++i) {
        // Spreads 0..65535 evenly in 64-bit arithmetic, since 65535 * i can overflow int; 3
        // entries give each channel 0, 32767, 65535, and one entry gives just 0.
        ramp[c * n + i] = static_cast<std::uint16_t>(n > 1 ? (65535LL * i) / (n - 1) : 0);
      }
    }
  }
  Trace("ReadDisplayGammaRampTable display=" + std::to_string(displayIndex) +
        " entries=" + std::to_string(entries));
  return n > 0 && ramp != nullptr ? 1 : 0;
}
