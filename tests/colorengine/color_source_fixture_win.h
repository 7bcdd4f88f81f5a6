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

// The SDK log of a test: g_sdkLog is a log of its own (every level kept) while this lives.
class ScopedSdkLog {
 public:
  // The lines kept so far that contain `part`.
  std::vector<std::string> Lines(const std::string& part) const;
  const CSdkLog& Log() const { return log_; }

 private:
  CSdkLog log_{5};
  ScopedReplacement<CSdkLog*> replacement_{g_sdkLog, &log_};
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
  ScopedSdkLog log_;
  HANDLE event_;
};
