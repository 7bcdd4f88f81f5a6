// "Loader.lmcx", the meter SDK's start file. The stand-in's own file is a short text:
//   LMCX 1
//   key <text the SDK hands to the decryption callback>
// and the SDK refuses to start without it.
#pragma once

#include <string>

struct LoaderFile {
  std::string key;  // encrypted profile key, passed to the decryption callback
};

// The text that a good key decrypts to.
constexpr const char* kLoaderProfileName = "Lumorav6 lab profile";

// Parses the loader file's text. On failure returns false with *error naming the fault.
bool ParseLoaderFile(const std::string& text, LoaderFile* loader, std::string* error);
