/*
 * Runs SetPowerTablePointer and SetPowerTableEntry against a test key under HKEY_CURRENT_USER. The
 * runtime string WrapperPowerConsumptionRegPath names the table key, and the client registry key
 * is redirected under the test root. Each test reads back the panel's 11-byte REG_BINARY value and
 * the pointer stored under SDK\\SDK.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/power_table.h"
#include "sdk/runtime_strings.h"
#include "sdk/sdk_keys.h"
#include "tests/sdk/test_registry_key.h"
#include "tests/support/scoped_replacement.h"

namespace {

constexpr const char kRoot[] = "Software\\jx-test-6-power";
constexpr const char kTable[] = "Software\\jx-test-6-power\\Table";
constexpr const char kPanel[] = "QXR26F2";

class PowerTableWinTest : public ::testing::Test {
 protected:
  PowerTableWinTest() : user_(HKEY_CURRENT_USER, kRoot) {}

  void UseTableKey() {
    ASSERT_EQ(0, SetRuntimeString(kWrapperPowerConsumptionRegPath, kTable));
    ASSERT_TRUE(user_.Create("Table"));
  }
  std::string Stored() const {
    std::string data;
    DWORD type = 0;
    // A value of any type other than REG_BINARY reads as "missing", the same as no value.
    if (!user_.Read("Table", kPanel, &data, &type) || type != REG_BINARY) return "missing";
    return data;
  }
  std::string Pointer() const {
    std::string data;
    return user_.Read("SDK\\SDK", "WrapperPowerConsumptionTablePointer", &data) ? data : "missing";
  }

  TestRegistryKey user_;

 private:
  // Points the client key into the test root so that Pointer() can read what the pointer write
  // stores there.
  ScopedReplacement<char[kSdkRegistryKeySize]> clientKey_{g_clientRegistryKey,
                                                          "Software\\jx-test-6-power\\SDK\\SDK"};
};

TEST_F(PowerTableWinTest, PointerWriteSetsByteZeroAndTheTablePointer) {
  UseTableKey();
  EXPECT_EQ(1, SetPowerTablePointer(kPanel, 0x12, 3));
  // Byte 0 takes 0x12 and the other ten bytes are zero when no value existed before; the pointer
  // is kept as the byte 3 with a terminator.
  EXPECT_EQ(std::string("\x12\0\0\0\0\0\0\0\0\0\0", 11), Stored());
  EXPECT_EQ(std::string("\x03\0", 2), Pointer());
}

TEST_F(PowerTableWinTest, EntryWriteFillsTheSelectedEntryOnly) {
  UseTableKey();
  const std::string before("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B", 11);
  ASSERT_TRUE(user_.SetRaw("Table", kPanel, REG_BINARY, before.data(), 11));
  const struct {
    uint8_t pointer;
    size_t offset;
  } cases[] = {{1, 1}, {3, 5}, {5, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    // The value is reset each round, so only this round's two bytes can differ from before.
    ASSERT_TRUE(user_.SetRaw("Table", kPanel, REG_BINARY, before.data(), 11));
    EXPECT_EQ(1, SetPowerTablePointer(kPanel, 0x01, c.pointer));  // byte 0 stays 0x01
    EXPECT_EQ(1, SetPowerTableEntry(kPanel, 0xAB, 0xCD));
    std::string expected = before;
    // For example, pointer 3 selects offset 5, so bytes 5 and 6 become 0xAB and 0xCD.
    expected[c.offset] = '\xAB';
    expected[c.offset + 1] = '\xCD';
    EXPECT_EQ(expected, Stored());
  }
}

TEST_F(PowerTableWinTest, PointerWithoutEntryWritesNothing) {
  UseTableKey();
  // Never written: the pointer reads as the default "<NONE>".
  EXPECT_EQ(1, SetPowerTableEntry(kPanel, 0xAB, 0xCD));
  EXPECT_EQ("missing", Stored());
  // Pointers 0, 6 and 200 select no entry, and the comparison is taken after the pointer write,
  // since that write may itself store byte 0.
  for (uint8_t pointer : {0, 6, 200}) {
    SCOPED_TRACE(pointer);
    SetPowerTablePointer(kPanel, 0x00, pointer);
    const std::string before = Stored();
    EXPECT_EQ(1, SetPowerTableEntry(kPanel, 0xAB, 0xCD));
    EXPECT_EQ(before, Stored());
  }
}

// Without the table key both calls still answer 1 and create no key, yet the pointer is stored.
TEST_F(PowerTableWinTest, MissingTableKeyIsNotCreatedButThePointerIsKept) {
  ASSERT_EQ(0, SetRuntimeString(kWrapperPowerConsumptionRegPath, kTable));
  EXPECT_EQ(1, SetPowerTablePointer(kPanel, 0x12, 2));
  EXPECT_EQ(1, SetPowerTableEntry(kPanel, 0x34, 0x56));
  EXPECT_FALSE(user_.Exists("Table"));
  EXPECT_EQ(std::string("\x02\0", 2), Pointer());
}

}  // namespace
