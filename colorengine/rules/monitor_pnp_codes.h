// The monitor PnP codes by display number, which the ini and library loaders fill from the
// Windows monitor list, and the known panels among them.
#pragma once

#include <string>

constexpr int kPnpCodeRows = 6;
constexpr int kPnpCodeRowSize = 20;
// Rows 0 to 4 are written; rows 1 to 5 are read.
constexpr int kWrittenPnpCodeRows = 5;

extern char g_monitorPnpCodes[kPnpCodeRows][kPnpCodeRowSize];

void ClearMonitorPnpCodes();

// The code in a monitor device id such as "MONITOR\ABC1234\{...}\0001": the text after
// "MONITOR\" (else "Monitor\") up to the next backslash, cut at the first "&". False without a
// tag or without a backslash after it.
bool MonitorCodeFromDeviceId(const std::string& deviceId, std::string* code);

// The display number of an adapter device name: its last character, '0' to '4'; -1 otherwise.
int DisplayNumberOfAdapter(const std::string& adapterName);

// Stores `code` in row `number` (0 to 4): codes of 8 or more characters become "UNKNOWN". With
// one monitor a non-empty row that holds a known panel keeps its code. True when the row was
// written.
bool StoreMonitorPnpCode(int number, const std::string& code, int monitorCount);

// True when row `number` (1 to 5) starts with one of the known panel codes.
bool IsKnownPanel(int number);
