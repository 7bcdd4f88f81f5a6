/*
 * Accepts text whose first line starts with "LMCX 1". It takes the key from the first later line
 * that begins with "key ", dropping a trailing carriage return, and reads no lines after that one.
 */
#include "sim/meter/loader_file.h"

#include <sstream>

bool ParseLoaderFile(const std::string& text, LoaderFile* loader, std::string* error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line.rfind("LMCX 1", 0) != 0) {
    *error = "not a loader file (first line is not \"LMCX 1\")";
    return false;
  }
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("key ", 0) == 0) {
      loader->key = line.substr(4);
      return true;
    }
  }
  *error = "the loader file has no key line";
  return false;
}
