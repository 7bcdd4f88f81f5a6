// The measurement's output folder on this machine and the writer of "native.bin".
#pragma once

#include <functional>
#include <string>

#include "app/calibrator/native_record.h"
#include "sdk/seam.h"

// The query of the common application-data folder: the shell's CSIDL_COMMON_APPDATA unless a
// test replaced it with a folder of its own.
using CommonAppDataQuery = std::function<std::wstring()>;
Seam<CommonAppDataQuery>& CommonAppDataSeam();

// The common application-data folder; empty when Windows does not name one.
std::wstring CommonAppDataFolder();

// Unless "native.bin" lies somewhere below the output folder, creates "Halvern Optics" and
// the output folder under `commonAppData`. Failures (such as a folder already there) are not
// reported: they show when "euc.dat" cannot be opened.
void PrepareMeasurementFolder(const std::wstring& commonAppData);

// What opening an output file for writing, without truncating it, found.
enum class OutputFileProbe {
  kRefused,   // it cannot be opened for writing (a folder of that name, a read-only file, no
              // folder to hold it)
  kExisting,  // it was there and can be written; its content is as it was
  kCreated,   // it was not there: the probe made it, empty
};

// Opens `path` for writing without truncating it, creating it when missing, and closes it
// again. `error` receives the system's error code of a refusal (0 otherwise).
OutputFileProbe ProbeOutputFile(const std::wstring& path, unsigned long* error);

// Removes the file at `path`: true when no file is there afterwards (it was removed or never
// there); false, with the system's error code in `error`, when it stays (read-only, a folder of
// that name, held open by another program without sharing its deletion).
bool RemoveOutputFile(const std::wstring& path, unsigned long* error);

// Writes the record's 772 bytes to `path`, replacing the file. False when the file could not
// be opened, written or closed.
bool WriteNativeData(const std::wstring& path, const NativeDataRecord& record);
