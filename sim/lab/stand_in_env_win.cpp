#include <windows.h>

#include <cstdio>

#include "sim/lab/stand_in_env.h"

namespace {

std::string Environment(const char* name) {
  char value[1024];
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof(value));
  // An unset variable, or one of 1024 bytes or more, gives an empty string.
  return n > 0 && n < sizeof(value) ? std::string(value, n) : std::string();
}

}  // namespace

std::string StandInLabPath() {
  std::string path = Environment("JX_LAB_FILE");
  if (!path.empty()) return path;
  path = Environment("JX_LAB");
  if (path.empty() || path[0] != '/') return path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // "/srv/lab.json" becomes "Z:\srv\lab.json".
  return "Z:" + path;
}

void ComplainToStderr(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}
