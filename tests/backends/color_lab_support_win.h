// What the GPU displays' colour lab tests share: the hex bytes of a field of a stand-in's trace
// line, and the GDI ramps a display writes while a test runs, recorded through the GDI ramp seam
// instead of reaching a device.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/gdi_ramp_table.h"
#include "tests/support/scoped_replacement.h"

// The hex bytes of a "name=" field of a trace line.
inline std::vector<uint8_t> TraceFieldBytes(const std::string& line, const std::string& name) {
  std::vector<uint8_t> bytes;
  const size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return bytes;
  std::istringstream in(line.substr(at + name.size() + 2));
  std::string hex;
  while (in >> hex && hex.size() == 2 && hex.find('=') == std::string::npos)
    bytes.push_back(static_cast<uint8_t>(std::strtoul(hex.c_str(), nullptr, 16)));
  return bytes;
}

// While it lives, every GDI ramp written (768 entries) lands in Ramps(); one at a time.
class ScopedGdiRampRecorder {
 public:
  using Ramps = std::vector<std::vector<uint16_t>>;
  ScopedGdiRampRecorder() { Current() = &ramps_; }
  ~ScopedGdiRampRecorder() { Current() = nullptr; }
  ScopedGdiRampRecorder(const ScopedGdiRampRecorder&) = delete;
  ScopedGdiRampRecorder& operator=(const ScopedGdiRampRecorder&) = delete;
  Ramps& Written() { return ramps_; }

 private:
  static Ramps*& Current() {
    static Ramps* current = nullptr;
    return current;
  }
  static GdiRampTable Recording() {
    GdiRampTable gdi = GdiRampSeam().Real();
    gdi.createDc = [](const char*) -> void* { return Current(); };
    gdi.deleteDc = [](void*) {};
    gdi.setDeviceGammaRamp = [](void*, const uint16_t* ramp) {
      if (Current() == nullptr) return 0;
      Current()->emplace_back(ramp, ramp + 768);
      return 1;
    };
    return gdi;
  }

  Ramps ramps_;
  ScopedReplacement<GdiRampTable> gdi_{GdiRampSeam(), Recording()};
};
