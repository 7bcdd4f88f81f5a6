// What the colour engine's Windows tests share: a data source whose loader fills given maps
// (optionally held at a gate), a factory seam that makes it, an engine with the vendor
// operations left out, and a fixture that puts all of it in place, with a recorder of the GDI
// ramps written, over an empty executable folder and an empty ini-name pool.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "colorengine/color_data_object.h"
#include "colorengine/color_data_seams.h"
#include "colorengine/color_math_display.h"
#include "tests/sdk/support/gdi_ramp_recorder.h"
#include "tests/sdk/support/test_display.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

// What a MapColorSource's loader will have filled when it ends.
struct SourceRecipe {
  std::string sourceName;
  bool hasGamut = true;
  GamutXy gamut{0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f};
  bool reportsData = true;
  // A loader that does not signal ends all the same.
  bool signals = true;
  ColorSpaceMap colorSpaces;
  ColorSpaceMap colorProfiles;
  std::vector<std::string> gamutNames;
  std::vector<std::string> rampNames;
  std::vector<std::string> profileNames;
  // When set, the loader sets atGate and waits for gate (at most 20 s) before it fills anything.
  HANDLE gate = nullptr;
  HANDLE atGate = nullptr;
};

class MapColorSource : public CColorDataObject {
 public:
  MapColorSource(HVOSDK::IDisplay& owner, const SourceRecipe& recipe);

  bool GetNativeGamut(GamutXy* out) override;
  bool IsSourceValid() override { return true; }
  int DataLoadThread() override;
  bool GetColorSpaceMap(ColorSpaceMap& out) override;
  bool GetColorProfileMap(ColorSpaceMap& out) override;
  bool GetGamutNames(std::vector<std::string>& out) override;
  bool IsDataAvailable() override;

  // The thread the loader ran on; whether anything was read before the loader had finished.
  DWORD loaderThread = 0;
  std::atomic<bool> readBeforeFinished{false};

 private:
  void NoteRead() {
    if (!finished_) readBeforeFinished = true;
  }

  SourceRecipe recipe_;
  std::atomic<bool> finished_{false};
};

// Every data source made while it lives is a MapColorSource of `recipe`; `last` is the newest.
class ScopedMapSourceFactory {
 public:
  ScopedMapSourceFactory();
  SourceRecipe recipe;
  MapColorSource* last = nullptr;

 private:
  ScopedReplacement<ColorDataSourceFactory> factory_;
};

class TestColorEngine : public ColorMathDisplay {
 public:
  using ColorMathDisplay::ColorMathDisplay;
  void SelectColorSpace(std::string) override {}
  int RestoreGammaRamp() override { return 0; }
  int FillVendorGamut(const ColorMatrix*, VendorGamutRecord*) override { return 0; }
};

// Initialize of an engine on a thread of its own, from construction on; the destructor joins.
class InitializeOnThread {
 public:
  explicit InitializeOnThread(ColorMathDisplay& engine);
  ~InitializeOnThread();
  InitializeOnThread(const InitializeOnThread&) = delete;
  InitializeOnThread& operator=(const InitializeOnThread&) = delete;
  bool ReturnedWithin(DWORD ms) const;

 private:
  HANDLE returned_;
  std::thread thread_;
};

// Runs Initialize on a thread of its own. False when it has not returned within `ms`; the
// display's event is then signalled so that an engine waiting on it alone can end.
bool InitializeWithin(ColorMathDisplay& engine, int displayIndex, DWORD ms);

class ColorEngineTest : public ::testing::Test {
 protected:
  static constexpr int kDisplayIndex = 3;

  ColorEngineTest();

  TempDir folder_;
  ScopedReplacement<std::vector<std::string>> pool_;
  ScopedReplacement<ColorDataFolderQuery> folderSeam_;
  ScopedGdiRampRecorder gdi_;
  CTestDisplay display_;
  TestColorEngine engine_{&display_};
};

// A record whose every ramp entry is `entry` and whose profile type is `type`.
ColorSpaceRecord RecordWithRamp(std::uint16_t entry, std::uint16_t type = 0);
