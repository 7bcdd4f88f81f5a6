/*
 * Loads the meter SDK library once from the executable's folder and resolves its twelve entries by
 * name into a MeterSdkEntries table. Resolve puts a fallback function into each slot whose entry
 * is missing. If the library loaded but any entry was missing, Load replaces the whole table with
 * the fallbacks, so real and fallback entries are never mixed. The fallbacks return 0, and their
 * GetError answers g_missingError. MeterSdk keeps the table in a function-local static.
 */
#include "app/meters/meter_sdk_win.h"

#include <windows.h>

#include "app/app_log_win.h"
#include "app/executable_folder_win.h"
#include "framework/text_convert.h"

namespace {

constexpr int kDllNotFound = 2;
constexpr int kProcedureNotFound = 4;

// Answered by MissingGetError. It stays 2 while the library is absent and becomes 4 only when a
// loaded library lacks an entry.
int g_missingError = kDllNotFound;

// Stand-ins for entries that could not be resolved: fail, and tell why through GetError.
int LM_SDK_CALL MissingInitialize(const char*, LmLogCallback, LmDecryptCallback) { return 0; }
int LM_SDK_CALL MissingList(char*, int32_t*, int32_t, int32_t, int32_t) { return 0; }
int LM_SDK_CALL MissingCreate(LmMeterHandle*, int32_t, int32_t) { return 0; }
int LM_SDK_CALL MissingIsCrt(LmMeterHandle*, int32_t*) { return 0; }
int LM_SDK_CALL MissingExposure(LmMeterHandle, double) { return 0; }
int LM_SDK_CALL MissingIntArg(LmMeterHandle, int32_t) { return 0; }
int LM_SDK_CALL MissingValue(LmMeterHandle, double*) { return 0; }
int LM_SDK_CALL MissingGetError() { return g_missingError; }
int LM_SDK_CALL MissingDestroy(LmMeterHandle*) { return 0; }

// Widens the byte text and writes it to the application log at level 0.
void LogMeterSdkFault(const std::string& text) {
  AppLog(0, L"[MeterSdk] %ls\r\n", WidenBytes(text).c_str());
}

// Templated on the slot's function-pointer type, so each fallback must match its slot's signature.
// A null module fills the slot silently, because Load has already logged the load failure; a
// missing name in a loaded module is logged once per entry. `complete` is only ever cleared, never
// set.
template <typename Entry>
void Resolve(HMODULE module, const char* name, Entry* entry, Entry missing, bool* complete) {
  FARPROC found = module != nullptr ? GetProcAddress(module, name) : nullptr;
  if (found == nullptr) {
    if (module != nullptr)
      LogMeterSdkFault(std::string(LM_SDK_LIBRARY_NAME " has no entry ") + name);
    *entry = missing;
    *complete = false;
    return;
  }
  *entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(found));
}

// The order must follow MeterSdkEntries' fields: mode and readXyz share MissingIntArg, and getX,
// getY and getZ share MissingValue.
MeterSdkEntries MissingEntries() {
  return MeterSdkEntries{&MissingInitialize, &MissingList,   &MissingCreate,   &MissingIsCrt,
                         &MissingExposure,   &MissingIntArg, &MissingIntArg,   &MissingValue,
                         &MissingValue,      &MissingValue,  &MissingGetError, &MissingDestroy};
}

MeterSdkEntries Load() {
  const std::wstring folder = ExecutableFolder();
  HMODULE module = LoadLibraryFromFolder(folder, LM_SDK_LIBRARY_NAME_W);
  // A failed load still runs every Resolve below, so each slot gets its fallback and the error
  // stays 2.
  if (module == nullptr) {
    LogMeterSdkFault(
        folder.empty() ? "the executable's folder is unknown: " LM_SDK_LIBRARY_NAME " is not loaded"
                       : "cannot load " LM_SDK_LIBRARY_NAME " from the executable's folder");
  }
  MeterSdkEntries e;
  bool complete = true;
  Resolve(module, "LM_SDK_Initialize", &e.initialize, &MissingInitialize, &complete);
  Resolve(module, "LM_SDK_Meter_ListSerialPort", &e.listSerialPort, &MissingList, &complete);
  Resolve(module, "LM_SDK_Meter_CreateWithSerialNumber", &e.createWithSerialNumber, &MissingCreate,
          &complete);
  Resolve(module, "LM_SDK_Meter_IsCRT", &e.isCrt, &MissingIsCrt, &complete);
  Resolve(module, "LM_SDK_Meter_SetHighExposure", &e.setHighExposure, &MissingExposure, &complete);
  Resolve(module, "LM_SDK_Meter_Mode", &e.mode, &MissingIntArg, &complete);
  Resolve(module, "LM_SDK_Meter_ReadXYZ", &e.readXyz, &MissingIntArg, &complete);
  Resolve(module, "LM_SDK_Meter_GetX", &e.getX, &MissingValue, &complete);
  Resolve(module, "LM_SDK_Meter_GetY", &e.getY, &MissingValue, &complete);
  Resolve(module, "LM_SDK_Meter_GetZ", &e.getZ, &MissingValue, &complete);
  Resolve(module, "LM_SDK_GetError", &e.getError, &MissingGetError, &complete);
  Resolve(module, "LM_SDK_Meter_Destroy", &e.destroy, &MissingDestroy, &complete);
  // An incomplete library is not used at all: every entry fails and names the missing entry.
  if (module != nullptr && !complete) {
    // With a null module every slot already holds its fallback, so only a loaded but incomplete
    // library switches the error to 4.
    g_missingError = kProcedureNotFound;
    e = MissingEntries();
  }
  return e;
}

}  // namespace

const MeterSdkEntries& MeterSdk() {
  // Load runs on the first call only, and the initialisation of this local static is thread-safe
  // in C++11. The library is never freed.
  static const MeterSdkEntries entries = Load();
  return entries;
}
