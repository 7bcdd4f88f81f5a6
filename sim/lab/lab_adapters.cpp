/*
 * Turns a parsed lab into Windows' adapter list and its monitor list in one pass over GPUs and
 * outputs. WindowsMonitorsOf only flattens what WindowsAdaptersOf returns.
 */
#include "sim/lab/lab_adapters.h"

#include <map>

std::vector<LabAdapter> WindowsAdaptersOf(const LabFile& lab) {
  std::vector<LabAdapter> adapters;
  for (size_t g = 0; g < lab.gpus.size(); ++g) {
    // The map is made anew for each GPU, so equal clone groups on two GPUs still give two
    // adapters.
    std::map<uint32_t, size_t> cloneAdapter;  // clone group -> its adapter's index
    const std::vector<LabOutput>& outputs = lab.gpus[g].outputs;
    for (size_t o = 0; o < outputs.size(); ++o) {
      if (!outputs[o].hasMonitor) continue;
      const uint32_t group = outputs[o].cloneGroup;
      if (group != 0) {
        const auto found = cloneAdapter.find(group);
        if (found != cloneAdapter.end()) {
          adapters[found->second].outputs.push_back(o);
          continue;
        }
        // The index is taken before push_back, so it is the new adapter's index and later outputs
        // of the group join it.
        cloneAdapter[group] = adapters.size();
      }
      LabAdapter adapter;
      adapter.gpu = g;
      adapter.outputs.push_back(o);
      adapters.push_back(adapter);
    }
  }
  return adapters;
}

std::vector<const LabMonitor*> WindowsMonitorsOf(const LabFile& lab) {
  std::vector<const LabMonitor*> monitors;
  for (const LabAdapter& a : WindowsAdaptersOf(lab)) {
    // The pointers point into `lab` and stay valid only while it lives unchanged.
    for (size_t o : a.outputs) monitors.push_back(&lab.gpus[a.gpu].outputs[o].monitor);
  }
  return monitors;
}
