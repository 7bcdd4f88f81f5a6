// The two callbacks jx hands to the meter SDK at its initialisation, and the decryption state
// they use.
#pragma once

#include <cstdint>

#include "platform/hvo_decrypt.h"
#include "platform/meter_sdk.h"

// The SDK's log messages into the application log: types 1, 16, 32 and 64 at level 0, type 2 at
// level 3, any other type at level 5. The text is printed as it is (never as a format). Returns 1.
int LM_SDK_CALL MeterLogCallback(const char* text, uint32_t type);

// Hands the SDK's buffers to the decryption library and returns 1 whatever it answers.
int LM_SDK_CALL MeterDecryptCallback(char* input, char* output);

// The level of the application log an SDK message type is printed at.
int MeterLogLevel(uint32_t type);

extern HVODecryptInterface* g_decryptInterface;  // the library's instance, last asked for
extern unsigned long g_decryptLength;            // length filled by every Decrypt call
