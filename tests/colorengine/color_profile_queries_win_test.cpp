// The profile queries of the engine, and the display object's calls into them.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/colorengine/color_engine_fixture_win.h"

namespace {

// The factory is a member of the derived fixture, so its seam is in place before any test calls
// Initialize. The constructor only fills the recipe that each source made later will copy.
class ColorProfileQueriesTest : public ColorEngineTest {
 protected:
  ColorProfileQueriesTest() {
    // The sRGB record has type 5 and white luminance 120, and the same record serves in both maps.
    // Native has type 12, and "Only" exists only in the profile map with type 3.
    ColorSpaceRecord srgb = RecordWithRamp(257, 5);
    srgb.profile.whtLuminance = 120;
    factory_.recipe.colorSpaces = {{"sRGB", srgb}, {"Native", RecordWithRamp(257, 12)}};
    factory_.recipe.colorProfiles = {{"ColorProfileData_sRGB", srgb},
                                     {"ColorProfileData_Only", RecordWithRamp(257, 3)}};
    // The profile names list "ColorProfileData_Native", which has no entry in the profile map.
    factory_.recipe.profileNames = {"ColorProfileData_sRGB", "ColorProfileData_Native"};
    factory_.recipe.sourceName = "ABC1234";
  }

  ScopedMapSourceFactory factory_;
};

// A display whose colour engine is a real one.
class EngineDisplay : public CTestDisplay {
 public:
  void Attach(std::shared_ptr<ColorMathDisplay> engine) { SetColorEngine(std::move(engine)); }
  void SetCurrentColorSpace(const std::string& name) { CurrentColorSpace() = name; }

 protected:
  // Both overrides call CDisplay's own versions in place of CTestDisplay's, so queries reach the
  // attached engine.
  bool HasColorEngine() const override { return CDisplay::HasColorEngine(); }
  int FetchColorProfileNames(std::vector<std::string>* names) override {
    return CDisplay::FetchColorProfileNames(names);
  }
};

}  // namespace

TEST_F(ColorProfileQueriesTest, ProfileTypesAreLookedUpInTheColourSpaceMap) {
  ASSERT_EQ(engine_.Initialize(0), 1);
  // Types come from the colour-space map by its plain keys, so the profile-map keys and "Only"
  // give -1.
  EXPECT_EQ(engine_.GetColorProfileType("sRGB"), 5);
  EXPECT_EQ(engine_.GetColorProfileType("Native"), 12);
  EXPECT_EQ(engine_.GetColorProfileType("ColorProfileData_sRGB"), -1);
  EXPECT_EQ(engine_.GetColorProfileType("Only"), -1);
  ColorProfileValues values{};
  ASSERT_TRUE(engine_.GetColorProfile("ColorProfileData_sRGB", &values));
  EXPECT_EQ(values.whtLuminance, 120);
  values.whtLuminance = 9;
  // A miss leaves the caller's values untouched: the 9 written just before stays.
  EXPECT_FALSE(engine_.GetColorProfile("ColorProfileData_Other", &values));
  EXPECT_EQ(values.whtLuminance, 9);
}

TEST_F(ColorProfileQueriesTest, WithoutAnyRecordsEveryTypeIsUnknown) {
  factory_.recipe.colorSpaces.clear();
  ASSERT_EQ(engine_.Initialize(0), 1);
  EXPECT_EQ(engine_.GetColorProfileType("sRGB"), -1);
}

TEST_F(ColorProfileQueriesTest, ProfileNamesReplaceTheCallersOnlyOnSuccess) {
  ASSERT_EQ(engine_.Initialize(0), 1);
  std::vector<std::string> names = {"old"};
  EXPECT_TRUE(engine_.GetColorProfileNames(names));
  EXPECT_EQ(names, factory_.recipe.profileNames);

  // The recipe change only reaches sources made afterwards, which is why a second engine is
  // initialized.
  factory_.recipe.profileNames.clear();
  TestColorEngine second(&display_);
  ASSERT_EQ(second.Initialize(0), 1);
  EXPECT_FALSE(second.GetColorProfileNames(names));
  // The empty list makes the query fail, and names keep the list from the first engine.
  EXPECT_EQ(names, (std::vector<std::string>{"ColorProfileData_sRGB", "ColorProfileData_Native"}));
}

TEST_F(ColorProfileQueriesTest, TheSourceNameFillsTheCallersHundredBytes) {
  ASSERT_EQ(engine_.Initialize(0), 1);
  char name[100];
  // Filling with '#' first shows which bytes the call writes.
  std::memset(name, '#', sizeof(name));
  EXPECT_EQ(engine_.GetColorDataSourceName(name), 1);
  EXPECT_STREQ(name, "ABC1234");
  // Byte 99 changed from '#' to NUL, so the call writes the whole 100 bytes, not just the name and
  // its terminator.
  EXPECT_EQ(name[99], '\0');
}

TEST_F(ColorProfileQueriesTest, TheDisplayAsksItsEngine) {
  EngineDisplay display;
  display.SetCacheIndex(kDisplayIndex);
  auto engine = std::make_shared<TestColorEngine>(&display);
  char name[100] = {};
  int count = -1;
  // Without an engine, every query returns 0.
  EXPECT_EQ(display.GetColorDataSourceName(name), 0);
  EXPECT_EQ(display.GetColorProfileCount(&count), 0);
  EXPECT_EQ(display.GetCurrentColorSpaceValue(), 0);

  ASSERT_EQ(engine->Initialize(0), 1);
  display.Attach(engine);
  // Only a display whose colour set-up is done names its source.
  EXPECT_EQ(display.GetColorDataSourceName(name), 0);
  display.SetColorMathReady(1);
  std::memset(name, '#', sizeof(name));
  EXPECT_EQ(display.GetColorDataSourceName(name), 1);
  EXPECT_STREQ(name, "ABC1234");
  EXPECT_EQ(name[99], '\0');

  EXPECT_EQ(display.GetColorProfileCount(&count), 1);
  EXPECT_EQ(count, 2);
  // "Native" is found at index 1, although the listed name is "ColorProfileData_Native".
  EXPECT_EQ(display.GetColorProfileIndex("Native"), 1);
  EXPECT_EQ(display.GetColorProfileIndex("Adobe"), -1);
  char first[64] = {}, second[64] = {};
  char* buffers[2] = {first, second};
  int size = sizeof(first);
  EXPECT_EQ(display.GetColorProfileNames(buffers, &size), 1);
  EXPECT_STREQ(first, "ColorProfileData_sRGB");
  EXPECT_STREQ(second, "ColorProfileData_Native");

  display.SetCurrentColorSpace("sRGB");
  // The current colour space's value is its type in the colour-space map: 5 for "sRGB" and -1 for
  // a name not in the map.
  EXPECT_EQ(display.GetCurrentColorSpaceValue(), 5);
  display.SetCurrentColorSpace("Missing");
  EXPECT_EQ(display.GetCurrentColorSpaceValue(), -1);
}

TEST_F(ColorProfileQueriesTest, TheDisplayCopiesNamesWithinWhatTheCallerWasToldAndGave) {
  EngineDisplay display;
  display.SetCacheIndex(kDisplayIndex);
  auto engine = std::make_shared<TestColorEngine>(&display);
  ASSERT_EQ(engine->Initialize(0), 1);
  display.Attach(engine);
  int count = 0;
  ASSERT_EQ(display.GetColorProfileCount(&count), 1);
  ASSERT_EQ(count, 2);
  // The list grows between the count and the copy: the caller's two buffers are all it has.
  factory_.recipe.profileNames = {"ColorProfileData_sRGB", "ColorProfileData_Native_Long_Name",
                                  "ColorProfileData_Third"};
  ASSERT_EQ(engine->Initialize(0), 1);
  struct Guarded {
    char name[16];
    char guard[8];
  } buffers[3];
  std::memset(buffers, '#', sizeof(buffers));
  char* pointers[3] = {buffers[0].name, buffers[1].name, buffers[2].name};
  // Each name gets 16 bytes, so 15 characters fit before the NUL: "ColorProfileDat".
  int size = sizeof(buffers[0].name);
  EXPECT_EQ(display.GetColorProfileNames(pointers, &size), 1)
      << "no name fitted: the engine's result";
  EXPECT_STREQ(buffers[0].name, "ColorProfileDat");
  EXPECT_STREQ(buffers[1].name, "ColorProfileDat");
  EXPECT_EQ(buffers[2].name[0], '#') << "a third name does not reach a buffer never counted";
  // The guard bytes after each 16-byte name stay '#', so no copy ran past the size given.
  for (const Guarded& b : buffers) EXPECT_EQ(std::string(b.guard, 8), std::string(8, '#'));

  // The colour-space names fill at most the 200 bytes the interface names.
  display.SetCurrentColorSpace(std::string(300, 'x'));
  char name[CDisplay::kColorSpaceNameSize + 8];
  std::memset(name, '#', sizeof(name));
  EXPECT_EQ(display.GetCurrentColorSpace(name), 1);
  EXPECT_EQ(std::strlen(name), CDisplay::kColorSpaceNameSize - 1);
  EXPECT_EQ(name[CDisplay::kColorSpaceNameSize], '#');
  std::memset(name, '#', sizeof(name));
  EXPECT_EQ(display.GetPreviousColorSpace(name), 1);
  // No colour space was current before, so the previous name is empty.
  EXPECT_STREQ(name, "");
}
