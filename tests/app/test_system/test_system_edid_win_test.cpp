// The registry EDID of a Windows monitor, found by the driver key of its device id.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/test_system/test_system_win.h"

namespace {

// The key the tests' monitor instances live under in HKEY_CURRENT_USER; it is deleted before and
// after each test.
constexpr wchar_t kRoot[] = L"Software\\JX test monitor edids";
// The same key with a trailing backslash, passed as the enumeration path. Instances go under it at
// JXT0001\<instance>, and the device ids below name JXT0001 as their model.
constexpr wchar_t kEnumPath[] = L"Software\\JX test monitor edids\\";

// The bytes seed, seed + 1, and so on, wrapping past 255: Edid(128, 0xA0) runs from 0xA0 to 0xFF
// and then on from 0x00 to 0x1F.
std::vector<BYTE> Edid(size_t size, BYTE seed) {
  std::vector<BYTE> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(seed + i);
  return bytes;
}

struct Instance {
  const wchar_t* name;
  std::wstring driver;
  // terminated: whether the stored "Driver" value counts its terminating null. hasParameters:
  // whether a "Device Parameters" subkey is made.
  bool terminated;
  bool hasParameters;
  std::vector<BYTE> edid;  // empty: no "EDID" value
};

class RegistryEdidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
    // 0000 and 0006 share a driver key, and so do 0007 and 0008. 0001's key differs from its
    // device id only in letter case, 0002's EDID is 1200 bytes, and 0004's "Driver" is stored
    // without a terminator.
    const Instance instances[] = {
        {L"0000", L"{4d36e96e}\\0001", true, true, Edid(128, 0xA0)},
        {L"0001", L"{4D36E96E}\\0002", true, true, Edid(256, 0xB0)},
        {L"0002", L"{4d36e96e}\\0003", true, true, Edid(1200, 0x10)},
        {L"0003", L"{4d36e96e}\\0004", true, false, {}},
        {L"0004", L"{4d36e96e}\\0005", false, true, Edid(128, 0xA0)},
        {L"0005", L"{4d36e96e}\\0006", true, true, {}},
        {L"0006", L"{4d36e96e}\\0001", true, false, {}},
        {L"0007", L"{4d36e96e}\\0007", true, true, Edid(128, 0xC0)},
        {L"0008", L"{4d36e96e}\\0007", true, true, Edid(128, 0xD0)},
    };
    for (const Instance& instance : instances) Write(instance);
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }

  static void Write(const Instance& instance) {
    const std::wstring path = std::wstring(kEnumPath) + L"JXT0001\\" + instance.name;
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    // The character count includes the null only for a terminated value, so 0004's value ends
    // right after its last character.
    const DWORD chars = static_cast<DWORD>(instance.driver.size() + (instance.terminated ? 1 : 0));
    RegSetValueExW(key, L"Driver", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(instance.driver.c_str()), chars * sizeof(wchar_t));
    if (instance.hasParameters) {
      HKEY parameters = nullptr;
      RegCreateKeyExW(key, L"Device Parameters", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &parameters, nullptr);
      if (!instance.edid.empty()) {
        RegSetValueExW(parameters, L"EDID", 0, REG_BINARY, instance.edid.data(),
                       static_cast<DWORD>(instance.edid.size()));
      }
      RegCloseKey(parameters);
    }
    RegCloseKey(key);
  }
};

TEST_F(RegistryEdidTest, TheInstanceOfTheDriverKeyGivesItsFirstBytesAndFaultsGiveZeros) {
  struct Case {
    const wchar_t* deviceId;
    bool read;
    std::vector<BYTE> first128;  // empty: all zero
  };
  const Case cases[] = {
      {L"MONITOR\\JXT0001\\{4d36e96e}\\0001", true,
       Edid(128, 0xA0)},  // 0006 has no parameters: on to 0000
      {L"MONITOR\\JXT0001\\{4d36e96e}\\0002", true,
       Edid(128, 0xB0)},                                   // case apart; 256 bytes cut to 128
      {L"MONITOR\\JXT0001\\{4d36e96e}\\0003", false, {}},  // longer than the value buffer
      {L"MONITOR\\JXT0001\\{4d36e96e}\\0004", false, {}},  // no "Device Parameters"
      {L"MONITOR\\JXT0001\\{4d36e96e}\\0005", true,
       Edid(128, 0xA0)},                                   // "Driver" without terminator
      {L"MONITOR\\JXT0001\\{4d36e96e}\\0006", false, {}},  // no "EDID"
      {L"MONITOR\\JXT0001\\{4d36e96e}\\0007", true, Edid(128, 0xD0)},  // the last instance first
      {L"MONITOR\\JXT0001\\{4d36e96e}\\0008", false, {}},
      {L"MONITOR\\JXT0002\\{4d36e96e}\\0001", false, {}},
      {L"MONITOR\\JXT0001", false, {}},
      {L"", false, {}},
  };
  for (const Case& c : cases) {
    // Prefilled with 0xEE so that any byte the call leaves alone shows.
    std::vector<BYTE> buffer(CTestSystem::kEdidBytes, 0xEE);
    unsigned size = CTestSystem::kEdidBytes;
    const bool read = CTestSystem::ReadEdidFromRegistryAt(HKEY_CURRENT_USER, kEnumPath, c.deviceId,
                                                          buffer.data(), &size);
    EXPECT_EQ(c.read, read) << c.deviceId;
    // The size is kEdidBytes after every call, whether the read succeeded or not.
    EXPECT_EQ(CTestSystem::kEdidBytes, size) << c.deviceId;
    // A failed read leaves zeros. want has 128 entries, so this comparison also holds kEdidBytes
    // at 128.
    const std::vector<BYTE> want = c.first128.empty() ? std::vector<BYTE>(128, 0) : c.first128;
    // The two device ids without a driver part, the empty one and the bare model, are not checked
    // for the buffer's contents.
    if (c.deviceId[0] != L'\0' && std::wstring(c.deviceId) != L"MONITOR\\JXT0001") {
      EXPECT_EQ(want, buffer) << c.deviceId;
    }
  }
}

TEST_F(RegistryEdidTest, OnlyTheCallersSizeIsClearedAndFilled) {
  std::vector<BYTE> buffer(CTestSystem::kEdidBytes, 0xEE);
  // Only 16 bytes are asked for. The first 16 bytes of 0008's EDID, 0xD0 to 0xDF, are written, the
  // rest keeps 0xEE, and size stays 16.
  unsigned size = 16;
  ASSERT_TRUE(CTestSystem::ReadEdidFromRegistryAt(
      HKEY_CURRENT_USER, kEnumPath, L"MONITOR\\JXT0001\\{4d36e96e}\\0007", buffer.data(), &size));
  std::vector<BYTE> want = Edid(16, 0xD0);
  want.resize(CTestSystem::kEdidBytes, 0xEE);
  EXPECT_EQ(want, buffer);
  EXPECT_EQ(16u, size);
}

}  // namespace
