// Paths the lab tests share: source files as this process can open them (a Wine process gets
// the Z: drive form of the Unix path).
#pragma once

#include <string>

inline std::string SourcePath(const std::string& relative) {
  std::string path = std::string(JX_SOURCE_DIR) + "/" + relative;
#ifdef _WIN32
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  if (!path.empty() && path[0] == '\\') path = "Z:" + path;
#endif
  return path;
}
