// The lab file's "colorspace_library": which stand-in build a session installs and the texts it
// serves per display index, with its refusals.
#include <gtest/gtest.h>

#include "sim/lab/lab_file.h"

// Value(display, section, key) returns a pointer to the stored text or nullptr. Texts are kept as
// written, even "abc", and only the display entries and gamut keys given are found: display 0 is
// listed without native_gamut, and display 1 is not listed at all.
TEST(ColorspaceLabFieldsTest, TheLibrarysTextsAreFoundByDisplaySectionAndKey) {
  LabFile lab;
  std::string error;
  ASSERT_TRUE(ParseLabFile(
      R"({"colorspace_library": {"build": "without_entry", "displays": [
          {"display": 2, "native_gamut": {"Rx": "0.64", "Gy": "abc"}}, {"display": 0}]}})",
      &lab, &error))
      << error;
  const LabColorspaceLibrary& library = lab.colorspaceLibrary;
  EXPECT_EQ(library.build, "without_entry");
  ASSERT_NE(library.Value(2, "NativeGamut", "Rx"), nullptr);
  EXPECT_EQ(*library.Value(2, "NativeGamut", "Rx"), "0.64");
  EXPECT_EQ(*library.Value(2, "NativeGamut", "Gy"), "abc");
  EXPECT_EQ(library.Value(2, "NativeGamut", "Ry"), nullptr);
  EXPECT_EQ(library.Value(2, "Other", "Rx"), nullptr);
  EXPECT_EQ(library.Value(0, "NativeGamut", "Rx"), nullptr);
  EXPECT_EQ(library.Value(1, "NativeGamut", "Rx"), nullptr);

  LabFile none;
  // An empty lab object parses and leaves build empty.
  ASSERT_TRUE(ParseLabFile("{}", &none, &error)) << error;
  EXPECT_TRUE(none.colorspaceLibrary.build.empty()) << "no library unless the lab names one";
}

// Each text must be refused, and the error must begin with the path of the offending field. The
// cases are an unknown build name, a missing build, a repeated display index, a missing display
// index and an unknown native_gamut key.
TEST(ColorspaceLabFieldsTest, ABadLibraryDescriptionIsRefusedByField) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {R"({"colorspace_library": {"build": "partial"}})", "colorspace_library.build"},
      {R"({"colorspace_library": {"displays": []}})", "colorspace_library.build"},
      {R"({"colorspace_library": {"build": "full", "displays": [{"display": 1}, {"display": 1}]}})",
       "colorspace_library.displays[1].display"},
      {R"({"colorspace_library": {"build": "full", "displays": [{"native_gamut": {}}]}})",
       "colorspace_library.displays[0].display"},
      {R"({"colorspace_library": {"build": "full", "displays": [{"display": 0, "native_gamut": {"Rz": "1"}}]}})",
       "colorspace_library.displays[0].native_gamut.Rz"},
  };
  for (const auto& c : cases) {
    LabFile lab;
    std::string error;
    EXPECT_FALSE(ParseLabFile(c.text, &lab, &error)) << c.text;
    // rfind at position 0 only matches at the start, so this checks the message begins with the
    // field path.
    EXPECT_EQ(error.rfind(c.field, 0), 0u) << error;
  }
}
