/*
 * Gives the adapter hardware id of a lab GPU.
 */
#include "sim/labctl/adapter_hardware_id.h"

#include <cstdio>

namespace {

constexpr unsigned kIntelVendor = 0x8086;

}  // namespace

std::string AdapterHardwareId(const LabGpu& gpu) {
  // Only a GPU with vendor "intel" and no id of its own gets a built PCI id; a pciVendor of 0
  // falls back to kIntelVendor.
  if (!gpu.adapterHardwareId.empty() || gpu.vendor != "intel") return gpu.adapterHardwareId;
  const unsigned vendor = gpu.pciVendor != 0 ? gpu.pciVendor : kIntelVendor;
  char id[64];
  std::snprintf(id, sizeof(id), "PCI\\VEN_%04X&DEV_%04X&SUBSYS_00000000&REV_00", vendor,
                static_cast<unsigned>(gpu.pciDevice));
  return id;
}
