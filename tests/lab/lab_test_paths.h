// Paths the lab tests share: source and build files as this process can open them (a Wine
// process gets the Z: drive form of the Unix path).
#pragma once

#include <string>

inline std::string ProcessPath(std::string path) {
#ifdef _WIN32
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  if (!path.empty() && path[0] == '\\') path = "Z:" + path;
#endif
  return path;
}

inline std::string SourcePath(const std::string& relative) {
  return ProcessPath(std::string(JX_SOURCE_DIR) + "/" + relative);
}

#ifdef JX_BINARY_DIR
// A file the build made, relative to the build root of this preset.
inline std::string BuildPath(const std::string& relative) {
  return ProcessPath(std::string(JX_BINARY_DIR) + "/" + relative);
}
#endif
