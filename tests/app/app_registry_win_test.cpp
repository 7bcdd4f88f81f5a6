/*
 * Tests ReadOrCreateAppValue against a test key. A missing key or value is created as REG_DWORD 0.
 * A readable value of any type is returned as its first four bytes, short data padded with zeros,
 * and stays as stored. Data of 1024 bytes is replaced by DWORD 0 while 1023 bytes are still read.
 * The path of the default application key is checked too.
 */
#include "app/app_registry_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/app/test_app_key_win.h"

namespace {
// The four bytes of v as laid out in memory, little-endian on Windows, for comparison with raw
// registry data.
std::string Dword(DWORD v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
}  // namespace

TEST(AppRegistry, AFirstReadCreatesTheKeyAndTheValueZero) {
  TestAppKey key(L"JX registry test");
  ASSERT_FALSE(key.Exists());
  EXPECT_EQ(0u, ReadOrCreateAppValue(key.Name(), L"ExitCode"));
  std::string bytes;
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), key.ValueType(L"ExitCode", &bytes));
  EXPECT_EQ(Dword(0), bytes);
  EXPECT_EQ(0u, key.ValueType(L"Meter"));  // only the value asked for
}

TEST(AppRegistry, ValuesAreReadAsTheirFirstFourBytes) {
  struct Case {
    const char* name;
    DWORD type;
    std::string data;
    DWORD expected;
  } cases[] = {
      {"dword", REG_DWORD, Dword(59), 59},
      {"text", REG_SZ,
       std::string("6\0"
                   "7\0\0\0",
                   6),
       0x00370036},
      {"binary of 8", REG_BINARY, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), 0x04030201},
      {"binary of 2 is zero-padded", REG_BINARY, std::string("\x43\x00", 2), 0x43},
      {"empty", REG_BINARY, std::string(), 0},
  };
  TestAppKey key(L"JX registry test");
  for (const Case& c : cases) {
    key.SetValue(L"Meter", c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    // E.g. REG_SZ "67" is stored as bytes 36 00 37 00, read as 0x00370036; two bytes 43 00 read as
    // 0x43.
    EXPECT_EQ(c.expected, ReadOrCreateAppValue(key.Name(), L"Meter")) << c.name;
    EXPECT_EQ(c.type, key.ValueType(L"Meter")) << c.name << ": a readable value stays as it is";
  }
}

TEST(AppRegistry, AnAbsentOrOversizedValueBecomesDwordZero) {
  TestAppKey key(L"JX registry test");
  key.SetValue(L"Other", REG_DWORD, "\x05\0\0\0", 4);
  // A value missing from an existing key is created as well.
  EXPECT_EQ(0u, ReadOrCreateAppValue(key.Name(), L"Meter"));
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), key.ValueType(L"Meter"));

  std::string big(1024, 'x');
  key.SetValue(L"Meter", REG_BINARY, big.data(), static_cast<DWORD>(big.size()));
  EXPECT_EQ(0u, ReadOrCreateAppValue(key.Name(), L"Meter"));
  std::string bytes;
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), key.ValueType(L"Meter", &bytes));
  EXPECT_EQ(Dword(0), bytes);

  std::string fits(1023, '\x09');
  key.SetValue(L"Meter", REG_BINARY, fits.data(), static_cast<DWORD>(fits.size()));
  // 1023 bytes still fit, so the first four 0x09 bytes give 0x09090909.
  EXPECT_EQ(0x09090909u, ReadOrCreateAppValue(key.Name(), L"Meter"));
}

TEST(AppRegistry, TheToolsKeyIsSoftwareHalvernOpticsJx) {
  EXPECT_EQ(L"Software\\Halvern Optics\\JX", DefaultAppKey().Path());
}
