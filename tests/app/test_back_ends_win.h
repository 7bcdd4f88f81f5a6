// The SDK as an application test sees it: the test back-end entered under every real back-end
// name, the display system pointers and the published display map kept aside, g_displays
// empty. Everything is put back when the object goes, so that later tests (the dialog's
// start-up among them) find the product's back-ends again.
#pragma once

#include "app/app_state_win.h"
#include "sdk/display_system.h"
#include "sdk/driver_registry.h"
#include "tests/sdk/support/test_driver.h"

class TestBackEnds {
 public:
  TestBackEnds() {
    InstallTestDrivers();
    savedMap_ = g_displayMap;
    previousSystem_ = g_displaySystem;
    previousAppSystem_ = g_appDisplaySystem;
    g_displays.clear();
  }
  ~TestBackEnds() {
    g_displays.clear();
    InstallTestDrivers();
    DriverRegistry().Reset(false);
    g_appDisplaySystem = previousAppSystem_;
    g_displaySystem = previousSystem_;
    g_displayMap = savedMap_;
  }
  TestBackEnds(const TestBackEnds&) = delete;
  TestBackEnds& operator=(const TestBackEnds&) = delete;

 private:
  DisplayMap savedMap_;
  CHVODisplaySystem* previousSystem_ = nullptr;
  CHVODisplaySystem* previousAppSystem_ = nullptr;
};
