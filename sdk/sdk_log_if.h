// Logging through one of the SDK log objects, which do not exist before the display system
// creates them (and never in tests that do not create them): a null log drops the message.
#pragma once

#include "sdk/sdk_log.h"

#define SDK_LOG_IF(log, level, ...)                                                   \
  do {                                                                                \
    CSdkLog* sdk_log_if_target_ = (log);                                              \
    if (sdk_log_if_target_ != nullptr) sdk_log_if_target_->Print(level, __VA_ARGS__); \
  } while (0)
