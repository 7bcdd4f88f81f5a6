// The records CHVODisplaySystem::Initialize leaves behind (the client tag in the monitor cache's
// mapping name, the SDK's and the client's registry key paths) empty, as at process start, for
// one test, and given back afterwards.
#pragma once

#include "sdk/sdk_keys.h"
#include "tests/support/scoped_replacement.h"

struct ScopedSdkKeys {
  ScopedReplacement<char[kClientTagSize]> clientTag{g_clientTag, ""};
  ScopedReplacement<char[kSdkRegistryKeySize]> sdkKey{g_sdkRegistryKey, ""};
  ScopedReplacement<char[kSdkRegistryKeySize]> clientKey{g_clientRegistryKey, ""};
};
