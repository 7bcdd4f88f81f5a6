// The NVIDIA back-end's DDC/CI probe verdict: the probe asks for VCP 0xDF (the MCCS version)
// and takes a monitor as speaking DDC/CI when the reply it read carries a known MCCS major
// version (the rule the GPU back-ends share).
#pragma once

#include "sdk/ddcci/rules/ddcci_transport.h"

namespace nv_ddc {

using ddcci::kHighestMccsMajor;
using ddcci::kLowestMccsMajor;
using ddcci::kVersionByte;
using ddcci::ProbeReplyShowsDdcCi;

}  // namespace nv_ddc
