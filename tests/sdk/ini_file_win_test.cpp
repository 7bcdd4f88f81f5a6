// The common ini operations, on a plain ("zeph.ini") file in a temporary folder.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "sdk/ini/ini_file.h"
#include "sdk/ini/ini_zeph_file.h"
#include "tests/support/temp_dir.h"

namespace {

using HVOSDK::CIniFile;
using HVOSDK::CZephIniFile;
using Lines = std::vector<std::string>;

// CIniFile is abstract, so these tests use CZephIniFile, a concrete kind, as a plain file.
static_assert(std::is_abstract<CIniFile>::value, "only the file kinds can be made");

class IniFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  // Declared after dir_, so the temporary folder exists when the file path is built from it. The
  // file itself is not created.
  CZephIniFile ini_{dir_.File("zeph.ini")};
};

// Nothing has been written, so every read falls back to its default. Section names stay empty, and
// the file is absent.
TEST_F(IniFileTest, MissingFileOrKeyGivesTheDefault) {
  EXPECT_EQ(-7, ini_.GetInt("S", "k", -7));
  EXPECT_FLOAT_EQ(1.5f, ini_.GetFloat("S", "k", 1.5f));
  EXPECT_TRUE(ini_.GetBool("S", "k", true));
  EXPECT_FALSE(ini_.GetBool("S", "k", false));
  EXPECT_EQ("dflt", ini_.GetString("S", "k", "dflt"));
  Lines names;
  ini_.GetSectionNames(&names);
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(ini_.FileExists(ini_.Path()));
}

// Values are stored as text. Reading the int as a string gives "1234", the float gives "0.5" and
// true gives "true".
TEST_F(IniFileTest, TypedValuesRoundTrip) {
  ASSERT_TRUE(ini_.WriteInt("Values", "int", 1234));
  ASSERT_TRUE(ini_.WriteFloat("Values", "float", 0.5f));
  ASSERT_TRUE(ini_.WriteBool("Values", "yes", true));
  ASSERT_TRUE(ini_.WriteBool("Values", "no", false));
  ASSERT_TRUE(ini_.WriteString("Values", "text", "LGD02DA"));
  EXPECT_TRUE(ini_.FileExists(ini_.Path()));

  EXPECT_EQ(1234, ini_.GetInt("Values", "int", 0));
  EXPECT_EQ("1234", ini_.GetString("Values", "int", ""));
  EXPECT_FLOAT_EQ(0.5f, ini_.GetFloat("Values", "float", 9.0f));
  EXPECT_EQ("0.5", ini_.GetString("Values", "float", ""));
  EXPECT_TRUE(ini_.GetBool("Values", "yes", false));
  EXPECT_FALSE(ini_.GetBool("Values", "no", true));
  EXPECT_EQ("LGD02DA", ini_.GetString("Values", "text", ""));
  EXPECT_EQ("true", ini_.GetString("Values", "yes", ""));
}

// The default passed is always the opposite of the expected result, so a fallback cannot pass.
// Only text containing lowercase "true" reads as true, so "untrue" is true and "True", "1" and
// "yes" are false.
TEST_F(IniFileTest, BoolIsTrueWhenTheTextContainsTrue) {
  const struct {
    const char* text;
    bool result;
  } cases[] = {{"true", true},  {"true ", true}, {"untrue", true}, {"True", false},
               {"TRUE", false}, {"1", false},    {"yes", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ini_.WriteString("B", "v", c.text));
    EXPECT_EQ(c.result, ini_.GetBool("B", "v", !c.result)) << c.text;
  }
}

// Text that does not start with a number reads as 0, not as the default 3.0. "2.20xyz" reads its
// leading 2.2.
TEST_F(IniFileTest, FloatOfATextThatIsNoNumberIsZero) {
  ASSERT_TRUE(ini_.WriteString("F", "bad", "abc"));
  ASSERT_TRUE(ini_.WriteString("F", "tail", "2.20xyz"));
  EXPECT_FLOAT_EQ(0.0f, ini_.GetFloat("F", "bad", 3.0f));
  EXPECT_FLOAT_EQ(2.2f, ini_.GetFloat("F", "tail", 3.0f));
}

// A 400-character value comes back as its first 254 characters, both from GetString and through
// GetStringBuffer.
TEST_F(IniFileTest, LongValuesAreCutTo254Characters) {
  const std::string longValue(400, 'v');
  ASSERT_TRUE(ini_.WriteString("L", "k", longValue));
  EXPECT_EQ(std::string(254, 'v'), ini_.GetString("L", "k", ""));
  std::string value;
  EXPECT_EQ(std::string(254, 'v'), ini_.GetStringBuffer("L", "k", value));
  EXPECT_EQ(std::string(254, 'v'), value);
}

// GetStringBuffer writes the value into the caller's string and returns the scratch buffer. The
// caller's string is also the default for an absent key.
TEST_F(IniFileTest, StringBufferTakesTheCallersTextAsDefault) {
  ASSERT_TRUE(ini_.WriteString("NativeGamut", "Rx", "0.64"));
  std::string value = "0.30";
  const char* buffer = ini_.GetStringBuffer("NativeGamut", "Rx", value);
  EXPECT_STREQ("0.64", buffer);
  EXPECT_EQ("0.64", value);
  // An absent key keeps what the caller passed in; the scratch buffer holds it too.
  buffer = ini_.GetStringBuffer("NativeGamut", "Ry", value);
  EXPECT_STREQ("0.64", buffer);
  value = "";
  EXPECT_STREQ("", ini_.GetStringBuffer("NativeGamut", "Ry", value));
}

// GetSectionNames and GetSection append to the vector they get. So "kept" stays first, and the
// Display line lands after the Gamuts lines already there.
TEST_F(IniFileTest, SectionsAndNamesComeInFileOrder) {
  ASSERT_TRUE(ini_.WriteString("Display", "PNPID", "LGD02DA"));
  ASSERT_TRUE(ini_.WriteSection("Gamuts", {"a=Full", "b=sRGB", "c=Adobe"}));
  ASSERT_TRUE(ini_.WriteInt("Other", "n", 1));
  Lines names = {"kept"};
  ini_.GetSectionNames(&names);
  EXPECT_EQ((Lines{"kept", "Display", "Gamuts", "Other"}), names);
  Lines lines;
  ini_.GetSection("Gamuts", &lines);
  EXPECT_EQ((Lines{"a=Full", "b=sRGB", "c=Adobe"}), lines);
  ini_.GetSection("Display", &lines);
  EXPECT_EQ((Lines{"a=Full", "b=sRGB", "c=Adobe", "PNPID=LGD02DA"}), lines);
}

// A second WriteSection replaces the whole section, not adding to it.
TEST_F(IniFileTest, WriteSectionReplacesTheSection) {
  ASSERT_TRUE(ini_.WriteSection("S", {"x=1", "y=2"}));
  ASSERT_TRUE(ini_.WriteSection("S", {"z=3"}));
  Lines lines;
  ini_.GetSection("S", &lines);
  EXPECT_EQ(Lines{"z=3"}, lines);
}

// An empty line or an embedded NUL would end the NUL-separated list early. Both writes are
// refused.
TEST_F(IniFileTest, WriteSectionRefusesALineTheFormatCannotHold) {
  ASSERT_TRUE(ini_.WriteSection("S", {"x=1"}));
  EXPECT_FALSE(ini_.WriteSection("S", {"a=1", "", "b=2"}));
  EXPECT_FALSE(ini_.WriteSection("S", {std::string("a=1\0b=2", 7)}));
  Lines lines;
  ini_.GetSection("S", &lines);
  EXPECT_EQ(Lines{"x=1"}, lines) << "a refused write leaves the section as it was";
}

// 400 lines take 10 × 11 + 90 × 12 + 300 × 13 = 5090 bytes with terminators. That is more than the
// buffer, so the read keeps a leading part whose bytes fit within kSectionBufferSize.
TEST_F(IniFileTest, CommonSectionIsCutAtItsBuffer) {
  Lines many;
  for (int i = 0; i < 400; ++i) many.push_back("key" + std::to_string(i) + "=value");
  ASSERT_TRUE(ini_.WriteSection("Big", many));
  Lines lines;
  ini_.GetSection("Big", &lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), many.size());
  size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size() + 1;
  EXPECT_LE(bytes, static_cast<size_t>(CIniFile::kSectionBufferSize));
  EXPECT_EQ("key0=value", lines.front());
}

// All three writers report failure when the file's folder does not exist.
TEST_F(IniFileTest, WritesIntoAMissingFolderFail) {
  CZephIniFile nowhere(dir_.File("missing\\zeph.ini"));
  EXPECT_FALSE(nowhere.WriteString("S", "k", "v"));
  EXPECT_FALSE(nowhere.WriteInt("S", "k", 1));
  EXPECT_FALSE(nowhere.WriteSection("S", {"k=v"}));
}

// FileExists checks the path it is given, not the ini's own. A folder path counts as existing.
TEST_F(IniFileTest, FileExistsLooksAtTheGivenPath) {
  EXPECT_TRUE(ini_.FileExists(dir_.path()));
  EXPECT_FALSE(ini_.FileExists(dir_.File("nothing.ini")));
}

// CreateDefault reports success for this kind without creating the file.
TEST_F(IniFileTest, PlainFilesHaveNothingToCreate) {
  EXPECT_TRUE(ini_.CreateDefault());
  EXPECT_FALSE(ini_.FileExists(ini_.Path()));
}

}  // namespace
