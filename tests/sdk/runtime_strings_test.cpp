/*
 * Checks the static runtime-string table, and the path selection built on it, without touching the
 * registry. Each row ties a numeric key to a value name, an optional default, a subkey code and a
 * hive code. FindRuntimeStringRow gives the index of the first row with that key, or -1.
 * SelectRuntimeKeyPath writes the path that a row's subkey code chooses into g_runtimeKeyPath.
 */
#include "sdk/runtime_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/scoped_replacement.h"

namespace {

// Null for a key without a row, so a failed lookup shows up as an assertion instead of an
// out-of-range read.
const RuntimeStringRow* Row(int32_t key) {
  const int index = FindRuntimeStringRow(key);
  return index < 0 ? nullptr : &g_runtimeStrings[index];
}

// The rows cover subkey codes 5 and 7 to 11 and hive codes 1 to 3; a null default must stay null
// and not become an empty string.
TEST(RuntimeStringTableTest, RowsTheSystemUsesHaveTheirNamesDefaultsAndCodes) {
  const struct {
    int32_t key;
    const char* name;
    const char* defaultText;  // null: none
    int32_t subkey;
    int32_t hive;
  } cases[] = {
      {1, "TINTPASS_RUNNING", nullptr, 7, 2},
      {3058, "OSD_enable", nullptr, 8, 1},
      {3059, "Incoming", "GetNumMonitors", 9, 1},
      {3060, "Outgoing", "1", 10, 1},
      {3130, "LogFile", "zeph.log", 7, 1},
      {3257, "ReEnumCapString", nullptr, 7, 2},
      {3258, "CurrDispRegPath", "", 7, 2},
      {3280, "PipSettings", "", 11, 2},
      {4000, "UseMoveFileEx", nullptr, 5, 1},
      {4024, "WrapperDisplayDriverVersion", "<NONE>", 7, 3},
      {4025, "WrapperPowerConsumptionRegPath", "<NONE>", 7, 2},
      {4026, "WrapperPowerConsumptionTablePointer", "<NONE>", 7, 2},
      {3004, "SeriveIsPresent", nullptr, 7, 1},
      {3162, "DisplayMode10", "", 7, 3},
      {3195, "Display4Mode10", "", 7, 3},
      {3224, "Localized007", "", 7, 3},
      {4013, "Localized137", "", 7, 3},
      {3127, "PIP_Hotkey4", nullptr, 7, 2},
      {3299, "VORANE_HDMI_CONTRAST", nullptr, 7, 2},
      {3236, "EnableDisplayWarning", "<NONE>", 7, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const RuntimeStringRow* row = Row(c.key);
    ASSERT_NE(nullptr, row);
    EXPECT_STREQ(c.name, row->valueName);
    if (c.defaultText == nullptr) {
      EXPECT_EQ(nullptr, row->defaultText);
    } else {
      ASSERT_NE(nullptr, row->defaultText);
      EXPECT_STREQ(c.defaultText, row->defaultText);
    }
    EXPECT_EQ(c.subkey, row->subkeyCode);
    EXPECT_EQ(c.hive, row->hiveCode);
  }
}

// The last row, key 0xBABE with an empty name and zero codes, can itself be found like any other
// row.
TEST(RuntimeStringTableTest, TableEndsWithTheMarkerRowAndKeysAreFoundFirstMatch) {
  ASSERT_GT(g_runtimeStringCount, 300u);
  const RuntimeStringRow& last = g_runtimeStrings[g_runtimeStringCount - 1];
  EXPECT_EQ(0xBABE, last.key);
  EXPECT_STREQ("", last.valueName);
  EXPECT_EQ(nullptr, last.defaultText);
  EXPECT_EQ(0, last.subkeyCode);
  EXPECT_EQ(0, last.hiveCode);
  EXPECT_EQ(static_cast<int>(g_runtimeStringCount - 1), FindRuntimeStringRow(0xBABE));
  EXPECT_EQ(-1, FindRuntimeStringRow(12345));
  // Names that occur twice keep apart by key.
  EXPECT_STREQ("LangId", Row(3050)->valueName);
  EXPECT_STREQ("LangId", Row(3049)->valueName);
  // The two LangId rows differ in hive code, so lookups must go by key and not by name.
  EXPECT_EQ(1, Row(3050)->hiveCode);
  EXPECT_EQ(3, Row(3049)->hiveCode);
}

class RuntimeKeyPathTest : public ::testing::Test {
 protected:
  // Each test starts with the text "previous", and the buffer gets its earlier content back
  // afterwards.
  ScopedReplacement<char[kRuntimeKeyPathSize]> keyPath_{g_runtimeKeyPath, "previous"};
};

// Codes 8 to 10 pick fixed RPC paths and code 7 copies the caller's path. Code 5 leaves the buffer
// as it was but still answers 1. Code 11, the marker row and a null caller path answer 0 without
// writing.
TEST_F(RuntimeKeyPathTest, SubkeyCodesChooseTheirPaths) {
  const struct {
    int32_t key;
    const char* callerPath;
    int result;
    const char* path;
  } cases[] = {
      {3058, "caller", 1, "Software\\HalvernOptics\\RPC"},
      {3059, "caller", 1, "Software\\HalvernOptics\\RPC\\Incoming"},
      {3060, "caller", 1, "Software\\HalvernOptics\\RPC\\Outgoing"},
      {4024, "caller", 1, "caller"},
      {4000, "caller", 1, "previous"},  // code 5 keeps the last path
      {3280, "caller", 0, "previous"},  // code 11 has no path
      {0xBABE, "caller", 0, "previous"},
      {4024, nullptr, 0, "previous"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Reset each round, because code 7 and codes 8 to 10 overwrite the buffer.
    std::strcpy(g_runtimeKeyPath, "previous");
    EXPECT_EQ(c.result, SelectRuntimeKeyPath(FindRuntimeStringRow(c.key), c.callerPath));
    EXPECT_STREQ(c.path, g_runtimeKeyPath);
  }
}

// Row indexes below 0 or equal to the table's count are refused. A 399-character path is cut to
// kRuntimeKeyPathSize - 1 characters plus a terminator.
TEST_F(RuntimeKeyPathTest, BadRowIndexAndOverlongPathsAreBounded) {
  EXPECT_EQ(0, SelectRuntimeKeyPath(-1, "x"));
  EXPECT_EQ(0, SelectRuntimeKeyPath(static_cast<int>(g_runtimeStringCount), "x"));
  EXPECT_STREQ("previous", g_runtimeKeyPath);
  const std::string longPath(399, 'p');
  EXPECT_EQ(1, SelectRuntimeKeyPath(FindRuntimeStringRow(4024), longPath.c_str()));
  EXPECT_EQ(std::string(kRuntimeKeyPathSize - 1, 'p'), g_runtimeKeyPath);
}

}  // namespace
