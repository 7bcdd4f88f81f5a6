// The Wine-side registry fixture of a lab: each lab monitor's EDID goes to the "Device
// Parameters" of the Windows monitor instance that plays it, and a GPU's adapter description
// and hardware id, where the lab gives them, to the display adapter's keys.
#pragma once

#include <string>

#include "sim/lab/lab_file.h"

// Writes the fixture. Lab monitors and Windows monitors are paired in order (GPU by GPU,
// output by output against adapter by adapter, monitor by monitor); lab GPUs and Windows
// display adapters likewise. `log` receives one line per value written.
bool WriteLabFixture(const LabFile& lab, std::string* log, std::string* error);
