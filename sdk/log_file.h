// The file side of the SDK's and the application's logs: the time prefix of every line and the
// unbuffered append (open, seek to the end, write, flush, close) that puts a line on disk before
// the call returns.
#pragma once

#include <string>

// "%02d/%02d/%04d %02d:%02d:%02d - " of the local time: month, day, year, hour, minute, second.
std::string LogTimePrefix();

// Append `prefix` and `text` to the file at `path`, created when absent and shared with nobody
// while it is open. Failures lose the line and are otherwise ignored.
void AppendLogFile(const char* path, const std::string& prefix, const std::string& text);
void AppendLogFile(const wchar_t* path, const std::string& prefix, const std::string& text);
