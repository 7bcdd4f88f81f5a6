// Process-wide registry paths and the client tag of the SDK. The display system's
// initialisation fills them; until then they hold empty texts.
#pragma once

#include <cstddef>

constexpr size_t kSdkRegistryKeySize = 400;
constexpr size_t kClientTagSize = 4;

// "Software\Halvern Optics\SDK" once the SDK is initialised.
extern char g_sdkRegistryKey[kSdkRegistryKeySize];
// g_sdkRegistryKey, a backslash and the client name: the key of the client's runtime strings.
extern char g_clientRegistryKey[kSdkRegistryKeySize];
// The first four bytes of the client name; part of the monitor cache's mapping name.
extern char g_clientTag[kClientTagSize];

// The fixed root that g_sdkRegistryKey receives.
constexpr const char kSdkRegistryRoot[] = "Software\\Halvern Optics\\SDK";
