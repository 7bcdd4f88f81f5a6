// What the ADL stand-in's entries share inside the stand-in: the call being answered (its entry
// name, the indices it names and the head of its trace line) and the texts of trace fields.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "sim/adl/sim_adl.h"

struct SimAdl::Call {
  explicit Call(const char* name, int32_t adapterIndex = -1, int32_t displayIndex = -1,
                std::string start = std::string())
      : entry(name), adapter(adapterIndex), display(displayIndex), head(std::move(start)) {}
  const char* entry;
  int32_t adapter;
  int32_t display;
  std::string head;  // what every line of this call starts with
};

namespace sim_adl {

// "adapter=0 display=1"
std::string Where(int32_t adapter, int32_t display);

}  // namespace sim_adl
