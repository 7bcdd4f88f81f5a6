// Runs a program of the build as a child process, its standard output and error collected.
#pragma once

#include <string>

struct ChildResult {
  bool started = false;
  bool finished = false;  // false: killed after the time-out
  unsigned long exitCode = 0;
  std::string output;  // standard output and error together
};

// `exe` is a Unix path of the build tree; it is run through the Z: drive.
ChildResult RunChild(const std::string& exe, const std::string& arguments, unsigned long timeoutMs);
