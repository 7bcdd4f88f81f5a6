/*
 * Runs GetRuntimeString, SetRuntimeString and SetReEnumCapString against real keys under a test
 * root, in both HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, with the client key redirected to
 * SDK\\SDK below it. The tests fix the answers: 1 when a value was read, and 0 when it was absent.
 * On a miss the buffer gets the default text or zeros. Writes reach only the user hive. For a
 * hive-3 row, a missing key in both hives also answers 1 with the default.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/runtime_strings.h"
#include "sdk/sdk_keys.h"
#include "tests/sdk/test_registry_key.h"
#include "tests/support/scoped_replacement.h"

namespace {

constexpr const char kRoot[] = "Software\\jx-test-6-runtime";
constexpr const char kClient[] = "Software\\jx-test-6-runtime\\SDK\\SDK";

class RuntimeStringsWinTest : public ::testing::Test {
 protected:
  RuntimeStringsWinTest() : user_(HKEY_CURRENT_USER, kRoot), machine_(HKEY_LOCAL_MACHINE, kRoot) {}

  TestRegistryKey user_;
  TestRegistryKey machine_;

 private:
  ScopedReplacement<char[kSdkRegistryKeySize]> clientKey_{g_clientRegistryKey, kClient};
};

// Hive 3 looks in the user key first and then in the machine key.
TEST_F(RuntimeStringsWinTest, HiveThreeFallsBackToTheMachineKey) {
  char buffer[64];
  // Neither hive holds the key: the default counts as read.
  EXPECT_EQ(1, GetRuntimeString(kWrapperDisplayDriverVersion, buffer, sizeof(buffer)));
  EXPECT_STREQ("<NONE>", buffer);
  // The machine key exists without the value: default, not read.
  ASSERT_TRUE(machine_.Create("SDK\\SDK"));
  EXPECT_EQ(0, GetRuntimeString(kWrapperDisplayDriverVersion, buffer, sizeof(buffer)));
  EXPECT_STREQ("<NONE>", buffer);
  // The machine value serves while the user has none.
  ASSERT_TRUE(machine_.SetString("SDK\\SDK", "WrapperDisplayDriverVersion", "8.15.10"));
  EXPECT_EQ(1, GetRuntimeString(kWrapperDisplayDriverVersion, buffer, sizeof(buffer)));
  EXPECT_STREQ("8.15.10", buffer);
  // The user's value wins.
  ASSERT_TRUE(user_.SetString("SDK\\SDK", "WrapperDisplayDriverVersion", "9.0"));
  EXPECT_EQ(1, GetRuntimeString(kWrapperDisplayDriverVersion, buffer, sizeof(buffer)));
  EXPECT_STREQ("9.0", buffer);
}

// An absent value answers 0. A row with a default copies that default, and a row without one
// zeroes the whole buffer, here all 16 bytes.
TEST_F(RuntimeStringsWinTest, AbsentValueGivesTheDefaultOrZeros) {
  char buffer[16];
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(0, GetRuntimeString(kWrapperPowerConsumptionRegPath, buffer, sizeof(buffer)));
  EXPECT_STREQ("<NONE>", buffer);
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(0, GetRuntimeString(1, buffer, sizeof(buffer)));  // TINTPASS_RUNNING has no default
  EXPECT_EQ(std::string(sizeof(buffer), '\0'), std::string(buffer, sizeof(buffer)));
}

// An unknown key leaves the buffer as it was, and SetRuntimeString answers ERROR_NOT_FOUND. A null
// text answers non-zero, and neither call creates the user key.
TEST_F(RuntimeStringsWinTest, KeyNotInTheTableTouchesNothing) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(0, GetRuntimeString(12345, buffer, sizeof(buffer)));
  EXPECT_EQ(std::string(sizeof(buffer), 'x'), std::string(buffer, sizeof(buffer)));
  EXPECT_EQ(ERROR_NOT_FOUND, SetRuntimeString(12345, "x"));
  EXPECT_NE(0, SetRuntimeString(kWrapperDisplayDriverVersion, nullptr));
  EXPECT_FALSE(user_.Exists());
}

TEST_F(RuntimeStringsWinTest, WriteCreatesTheUserKeyAndReadsBack) {
  // Here 0 means the write worked; the value goes in as REG_SZ, 10 bytes for 9 characters, in the
  // user hive only.
  EXPECT_EQ(0, SetRuntimeString(kWrapperDisplayDriverVersion, "27.20.100"));
  std::string stored;
  DWORD type = 0;
  ASSERT_TRUE(user_.Read("SDK\\SDK", "WrapperDisplayDriverVersion", &stored, &type));
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
  EXPECT_EQ(std::string("27.20.100", 10), stored);  // with its terminator
  EXPECT_FALSE(machine_.Exists("SDK\\SDK"));
}

// With a 2-byte buffer, "3" fits as one character plus NUL and byte 2 stays 'x'. "34" does not
// fit, so the call answers 0 and copies only the default's first two bytes, "<N", with no
// terminator.
TEST_F(RuntimeStringsWinTest, TwoByteBufferTakesOneCharacterOrTheDefaultsStart) {
  ASSERT_TRUE(user_.SetString("SDK\\SDK", "WrapperPowerConsumptionTablePointer", "3"));
  char buffer[3] = {'x', 'x', 'x'};
  EXPECT_EQ(1, GetRuntimeString(kWrapperPowerConsumptionTablePointer, buffer, 2));
  EXPECT_EQ(std::string("3\0x", 3), std::string(buffer, 3));

  ASSERT_TRUE(user_.SetString("SDK\\SDK", "WrapperPowerConsumptionTablePointer", "34"));
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(0, GetRuntimeString(kWrapperPowerConsumptionTablePointer, buffer, 2));
  EXPECT_EQ(std::string("<Nx"), std::string(buffer, 3));
}

// Row 4000 has subkey code 5, which keeps g_runtimeKeyPath. The previous call left the client path
// there, so the value is read from SDK\\SDK in the machine key.
TEST_F(RuntimeStringsWinTest, KeepPathRowReadsWhereThePreviousCallLeft) {
  // UseMoveFileEx (hive 1) has no path of its own.
  ASSERT_TRUE(machine_.SetString("SDK\\SDK", "UseMoveFileEx", "1"));
  char buffer[8];
  GetRuntimeString(kWrapperPowerConsumptionRegPath, buffer,
                   sizeof(buffer));  // selects the client path
  EXPECT_EQ(1, GetRuntimeString(4000, buffer, sizeof(buffer)));
  EXPECT_STREQ("1", buffer);
}

// SetReEnumCapString stores a 4-byte REG_DWORD under HKEY_CURRENT_USER in the 32-bit registry
// view, and answers non-zero for a null path.
TEST_F(RuntimeStringsWinTest, ReEnumFlagIsADwordInThe32BitView) {
  TestRegistryKey view32(HKEY_CURRENT_USER, kRoot, KEY_WOW64_32KEY);
  const std::string path = std::string(kRoot) + "\\Zephra\\Display1";
  EXPECT_EQ(0, SetReEnumCapString(7, path.c_str()));
  std::string stored;
  DWORD type = 0;
  ASSERT_TRUE(view32.Read("Zephra\\Display1", "ReEnumCapString", &stored, &type));
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
  // The value 7 in little-endian byte order.
  EXPECT_EQ(std::string("\x07\0\0\0", 4), stored);
  EXPECT_NE(0, SetReEnumCapString(7, nullptr));
}

}  // namespace
