// What a display asks of its colour engine. The engine itself stands above the SDK (the vendor
// displays of the back-ends create it); the display holds it through this interface and asks it
// only for the data source's name and the colour profiles.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class IDisplayColorEngine {
 public:
  // The buffer GetColorDataSourceName fills.
  static constexpr size_t kSourceNameSize = 100;

  virtual ~IDisplayColorEngine() = default;
  // The source's profile names; `out` is replaced only on success.
  virtual bool GetColorProfileNames(std::vector<std::string>& out) = 0;
  // The Type of the colour-space record `name`, or -1.
  virtual int GetColorProfileType(const std::string& name) = 0;
  // The source's name into `out` (kSourceNameSize bytes), written only when the result is
  // nonzero.
  virtual int GetColorDataSourceName(char* out) = 0;
};
