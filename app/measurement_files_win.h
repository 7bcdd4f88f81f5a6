// The measurement's output folder on this machine and the writer of "native.bin".
#pragma once

#include <string>

#include "app/native_record.h"

// The common application-data folder (CSIDL_COMMON_APPDATA), or the folder a test put in its
// place; empty when Windows does not name one.
std::wstring CommonAppDataFolder();
// Tests only: the folder CommonAppDataFolder gives from now on (empty restores the real one).
void SetCommonAppDataFolderForTesting(const std::wstring& folder);

// Unless "native.bin" lies somewhere below the output folder, creates "Halvern Optics" and
// the output folder under `commonAppData`. Failures (such as a folder already there) are not
// reported: they show when "euc.dat" cannot be opened.
void PrepareMeasurementFolder(const std::wstring& commonAppData);

// Writes the record's 772 bytes to `path`, replacing the file. False when the file could not
// be opened, written or closed.
bool WriteNativeData(const std::wstring& path, const NativeDataRecord& record);
