// What the tests of the three real colour-space sources share: files written into the test's
// executable folder, a display system whose first back-end name the test chooses, the display's
// event created as the holder creates it, and the SDK log's lines kept.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "sdk/display_system.h"
#include "sdk/sdk_log.h"
#include "tests/colorengine/color_engine_fixture_win.h"

// A display system that only names its back-ends.
class NamedDisplaySystem : public CHVODisplaySystem {
 public:
  void SetDriverNames(const std::vector<std::string>& names) { MutableDriverNames() = names; }
};

class ColorSourceTest : public ColorEngineTest {
 protected:
  ColorSourceTest();
  ~ColorSourceTest() override;

  // Writes `text` into the file `name` of the executable folder (sub-folders made as needed).
  void WriteText(const std::string& name, const std::string& text);
  std::string ReadText(const std::string& name) const;
  // Whether the display's event is signalled now (taking the signal).
  bool Signalled() const;
  // The SDK log lines kept since the test began that contain `part`.
  std::vector<std::string> LogLines(const std::string& part) const;

  NamedDisplaySystem system_;
  ScopedReplacement<CHVODisplaySystem*> systemPointer_{g_displaySystem, &system_};
  CSdkLog log_{5};
  ScopedReplacement<CSdkLog*> sdkLog_{g_sdkLog, &log_};
  HANDLE event_;
};
