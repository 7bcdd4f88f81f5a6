// What the Intel driver stand-in keeps of the views it plays (sim_igfx_views.cpp): the lab's
// "igfx_views", the view configuration as it stands (changed by writes and by an activation),
// and the last activation written.
#pragma once

#include <cstdint>

#include "platform/igfx/igfx_view_records.h"
#include "sim/lab/lab_file.h"

struct SimIgfxViewState {
  LabIgfxViews lab;
  igfx::ViewConfiguration configuration{};
  bool activated = false;
  igfx::DisplayActivation activation{};
};

// The configuration the lab's views start with.
igfx::ViewConfiguration StartingViewConfiguration(const LabIgfxViews& lab);
