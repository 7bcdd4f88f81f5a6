// The SDK as an application test sees it: the test back-end entered under every real back-end
// name in a registry of the test's own, the display system pointers and the published display
// map kept aside, g_displays empty. Everything is put back when the object goes, so that later
// tests (the dialog's start-up among them) find the product's back-ends again.
#pragma once

#include <memory>
#include <vector>

#include "app/app_state_win.h"
#include "sdk/display_system.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/sdk/support/test_driver.h"
#include "tests/support/scoped_replacement.h"

class TestBackEnds {
 public:
  TestBackEnds() { InstallTestDrivers(); }
  TestBackEnds(const TestBackEnds&) = delete;
  TestBackEnds& operator=(const TestBackEnds&) = delete;

 private:
  CScopedDriverRegistry registry_;
  ScopedReplacement<DisplayMap> displayMap_{g_displayMap, g_displayMap};  // enumeration fills it
  ScopedReplacement<CHVODisplaySystem*> system_{g_displaySystem, g_displaySystem};
  ScopedReplacement<CHVODisplaySystem*> appSystem_{g_appDisplaySystem, g_appDisplaySystem};
  ScopedReplacement<std::vector<std::shared_ptr<ZPDisplay>>> displays_{g_displays, {}};
};
