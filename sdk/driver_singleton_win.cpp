/*
 * Supplies std::atexit as the default exit registrar, behind a seam that tests can replace.
 */
#include <cstdlib>

#include "sdk/driver_singleton.h"

namespace {

int AtExit(void (*handler)()) { return std::atexit(handler); }

}  // namespace

Seam<DriverExitRegistrar>& DriverExitRegistrarSeam() {
  static Seam<DriverExitRegistrar> seam(&AtExit);
  return seam;
}
