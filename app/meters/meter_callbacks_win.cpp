/*
 * Callbacks given to the meter SDK. Log text is widened and sent to the application log at a level
 * chosen from its type. Decryption is passed to the library's instance, with the length kept in a
 * global.
 */
#include "app/meters/meter_callbacks_win.h"

#include <string>

#include "app/app_log_win.h"
#include "framework/text_convert.h"

static_assert(sizeof(unsigned long) == 4, "the decryption library's length is 32 bits wide");

HVODecryptInterface* g_decryptInterface = nullptr;
unsigned long g_decryptLength = 0;

// Errors map to 0, meter messages to 3, and any other type to 5.
int MeterLogLevel(uint32_t type) {
  switch (type) {
    case LM_LOG_ERROR:
    case LM_LOG_FATAL:
    case LM_LOG_DEVICE_ERROR:
    case LM_LOG_LOADER_ERROR:
      return 0;
    case LM_LOG_METER:
      return 3;
    default:
      return 5;
  }
}

int LM_SDK_CALL MeterLogCallback(const char* text, uint32_t type) {
  if (text == nullptr) return 1;
  AppLog(MeterLogLevel(type), L"%ls", WidenBytes(text).c_str());
  return 1;
}

int LM_SDK_CALL MeterDecryptCallback(char* input, char* output) {
  g_decryptInterface = HVODecryptInterface::Instance();
  if (g_decryptInterface != nullptr) g_decryptInterface->Decrypt(input, output, &g_decryptLength);
  return 1;
}
