// The display adapters Windows shows for a lab, in Windows' order ("\\.\DISPLAY1" first), as
// a lab session makes them: each output with a monitor is an adapter of its own, GPU by GPU and
// output by output, the way Windows gives every output of a GPU its own adapter. Outputs of one
// GPU that share a non-zero clone group show one picture: they are the monitors of one adapter,
// the one of the first of them. The registry fixture gives each adapter its GPU's text and
// hardware id and each monitor its EDID in this order; the driver stand-ins answer for an
// adapter name with its outputs.
#pragma once

#include <cstddef>
#include <vector>

#include "sim/lab/lab_file.h"

struct LabAdapter {
  size_t gpu = 0;               // index into LabFile::gpus
  std::vector<size_t> outputs;  // indices into that GPU's outputs, each with a monitor
};

std::vector<LabAdapter> WindowsAdaptersOf(const LabFile& lab);

// The monitors of those adapters, adapter by adapter: the monitors Windows shows, in its order.
std::vector<const LabMonitor*> WindowsMonitorsOf(const LabFile& lab);
