// Lab-file parser on arbitrary text: it must answer true or false, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/lab/lab_file.h"
#include "sim/lab/panel_model.h"
#include "sim/lab/sim_monitor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LabFile lab;
  std::string error;
  if (ParseLabFile(std::string(reinterpret_cast<const char*>(data), size), &lab, &error)) {
    // What parsed must also be playable.
    for (const LabMonitor* m : lab.Monitors()) {
      SimMonitor monitor(*m);
      const uint8_t caps[] = {0x51, 0x83, 0xF3, 0x00, 0x00, 0x6E ^ 0x51 ^ 0x83 ^ 0xF3};
      uint8_t reply[64];
      monitor.HostWrite(caps, sizeof caps);
      monitor.HostRead(reply, sizeof reply);
      PanelModel(m->panel).Measure(255, 128, 0);
    }
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
