/*
 * Empties the driver registry for the object's life and puts the saved copy back afterwards.
 */
#include "tests/sdk/support/scoped_driver_registry.h"

CScopedDriverRegistry::CScopedDriverRegistry() : saved_(DriverRegistry()) {
  DriverRegistry() = CDriverRegistry();
}

CScopedDriverRegistry::~CScopedDriverRegistry() { DriverRegistry() = saved_; }
