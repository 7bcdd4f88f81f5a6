// The measurement's output folder on this machine, the opening and removal of its output files,
// and the writer of "native.bin".
#pragma once

#include <windows.h>

#include <fstream>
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

// The handle through which a probed output file stays open for writing; closed when it goes.
class OutputFileHandle {
 public:
  OutputFileHandle() = default;
  ~OutputFileHandle() { Close(); }
  OutputFileHandle(const OutputFileHandle&) = delete;
  OutputFileHandle& operator=(const OutputFileHandle&) = delete;

  // Cuts the file to no bytes; its attributes stay. False, with the system's error code in
  // `error`, when it is not open or the system refuses.
  bool Empty(unsigned long* error);
  void Close();

 private:
  friend OutputFileProbe ProbeOutputFile(const std::wstring& path, OutputFileHandle* kept,
                                         unsigned long* error);
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Opens `path` for writing without truncating it, creating it when missing, and keeps it open
// in `kept` (which is closed first). `error` receives the system's error code of a refusal (0
// otherwise).
OutputFileProbe ProbeOutputFile(const std::wstring& path, OutputFileHandle* kept,
                                unsigned long* error);

// The open of the "euc.dat" stream: `stream.open(path, mode)` unless a test replaced it. A
// refused open fails the stream as its open does (by exception when the stream asks for one).
using EucStreamOpen =
    std::function<void(std::ofstream& stream, const std::wstring& path, std::ios::openmode mode)>;
Seam<EucStreamOpen>& EucStreamOpenSeam();

// Removes the file at `path`: true when no file is there afterwards (it was removed or never
// there); false, with the system's error code in `error`, when it stays (read-only, a folder of
// that name, held open by another program without sharing its deletion).
bool RemoveOutputFile(const std::wstring& path, unsigned long* error);

// Writes the record's 772 bytes to `path`, replacing the file. False when the file could not
// be opened, written or closed.
bool WriteNativeData(const std::wstring& path, const NativeDataRecord& record);
