// The hardware id the registry fixture gives a lab GPU's display adapter: the lab's own, or,
// for an Intel GPU that names none, a PCI id with Intel's vendor number, since Wine's adapter
// reports VEN_0000 and the Intel back-end takes an adapter by the vendor number in its id.
#pragma once

#include <string>

#include "sim/lab/lab_file.h"

// Empty when the fixture leaves the adapter's id alone.
std::string AdapterHardwareId(const LabGpu& gpu);
