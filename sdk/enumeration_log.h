// The monitor enumeration's two log channels: its own steps go to g_sdkLog at level 5, the
// EDID and card dumps to g_ddcLog at level 0.
#pragma once

#include "sdk/sdk_log_if.h"

#define ENUM_LOG(...) SDK_LOG_IF(g_sdkLog, 5, __VA_ARGS__)
#define ENUM_DDC_LOG(...) SDK_LOG_IF(g_ddcLog, 0, __VA_ARGS__)
