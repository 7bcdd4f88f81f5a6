/*
 * Defines the SDK's process-wide registry paths and client tag, which stay zero-filled until
 * initialisation.
 */
#include "sdk/sdk_keys.h"

char g_sdkRegistryKey[kSdkRegistryKeySize];
char g_clientRegistryKey[kSdkRegistryKeySize];
char g_clientTag[kClientTagSize];
