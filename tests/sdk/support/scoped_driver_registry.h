// Gives a test the process's back-end registry empty for as long as the object lives, and
// hands the previous table back when it goes, so that what one test registers never reaches
// the next. A fixture holds one and registers what it needs in SetUp.
#pragma once

#include "sdk/driver_registry.h"

class CScopedDriverRegistry {
 public:
  CScopedDriverRegistry();
  ~CScopedDriverRegistry();
  CScopedDriverRegistry(const CScopedDriverRegistry&) = delete;
  CScopedDriverRegistry& operator=(const CScopedDriverRegistry&) = delete;

 private:
  CDriverRegistry saved_;
};
