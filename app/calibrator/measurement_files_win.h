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

// Writes the record's 772 bytes to `path`, replacing the file. False when the file could not
// be opened, written or closed.
bool WriteNativeData(const std::wstring& path, const NativeDataRecord& record);
