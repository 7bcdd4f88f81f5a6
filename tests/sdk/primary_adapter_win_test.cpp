/*
 * Tests GetPrimaryDisplayDevice, GetDisplayDriverVersion and the registry enumeration helpers. A
 * fake EnumDisplayDevicesA, swapped in through the SystemQueries seam, serves the adapters in
 * g_adapters and counts its calls, so a test can tell where the search stopped. The driver-version
 * tests write device-class instances under HKEY_LOCAL_MACHINE and a client key under
 * HKEY_CURRENT_USER. They then check both the returned version and the one stored as
 * WrapperDisplayDriverVersion. One test runs against the real adapter list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/primary_adapter.h"
#include "sdk/registry_enum.h"
#include "sdk/runtime_strings.h"
#include "sdk/sdk_keys.h"
#include "sdk/system_queries.h"
#include "tests/sdk/test_registry_key.h"
#include "tests/support/scoped_replacement.h"

namespace {

// Copied into the DISPLAY_DEVICEA record for the matching index.
struct FakeAdapter {
  const char* deviceString;
  const char* deviceId;
  DWORD flags;
};

// Shared by the fake and the tests, and reset by each fixture's constructor.
std::vector<FakeAdapter> g_adapters;
int g_adapterCalls = 0;

// Answers FALSE, as at the end of the list, for a non-null device name, an index past g_adapters
// or a record whose cb is not the ANSI size. Otherwise it fills the record and names adapter i
// "\\\\.\\DISPLAY" followed by i + 1.
BOOL WINAPI FakeEnumDisplayDevices(LPCSTR device, DWORD index, PDISPLAY_DEVICEA record, DWORD) {
  ++g_adapterCalls;
  if (device != nullptr || index >= g_adapters.size() || record->cb != sizeof(DISPLAY_DEVICEA))
    return FALSE;
  const FakeAdapter& adapter = g_adapters[index];
  std::snprintf(record->DeviceName, sizeof(record->DeviceName), "\\\\.\\DISPLAY%u",
                static_cast<unsigned>(index + 1));
  std::snprintf(record->DeviceString, sizeof(record->DeviceString), "%s", adapter.deviceString);
  std::snprintf(record->DeviceID, sizeof(record->DeviceID), "%s", adapter.deviceId);
  record->StateFlags = adapter.flags;
  return TRUE;
}

class PrimaryAdapterTest : public ::testing::Test {
 protected:
  PrimaryAdapterTest() {
    g_adapters.clear();
    g_adapterCalls = 0;
  }
  // Starts from the real query table, so only display enumeration is faked.
  static SystemQueries FakeQueries() {
    SystemQueries fake = SystemQueriesSeam().Real();
    fake.enumDisplayDevicesA = FakeEnumDisplayDevices;
    return fake;
  }

 private:
  ScopedReplacement<SystemQueries> queries_{SystemQueriesSeam(), FakeQueries()};
};

constexpr DWORD kPrimary = DISPLAY_DEVICE_PRIMARY_DEVICE | DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;

TEST_F(PrimaryAdapterTest, StopsAtTheFirstPrimaryAdapter) {
  g_adapters = {
      {"Intel(R) HD Graphics", "PCI\\VEN_8086&DEV_0412", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP},
      {"NVIDIA GeForce GTX 1060", "PCI\\VEN_10DE&DEV_1C03", kPrimary},
      {"AMD Radeon", "PCI\\VEN_1002&DEV_67DF", kPrimary}};
  DISPLAY_DEVICEA device = {};
  EXPECT_TRUE(GetPrimaryDisplayDevice(&device));
  EXPECT_STREQ("NVIDIA GeForce GTX 1060", device.DeviceString);
  // Two calls: index 0 is attached but not primary, index 1 is primary, so the third adapter is
  // never asked for.
  EXPECT_EQ(2, g_adapterCalls);
}

TEST_F(PrimaryAdapterTest, NoPrimaryOrNoDeviceIdIsNotFound) {
  g_adapters = {{"Basic", "PCI\\VEN_1234", 0}, {"Other", "PCI\\VEN_5678", 0}};
  DISPLAY_DEVICEA device = {};
  EXPECT_FALSE(GetPrimaryDisplayDevice(&device));
  EXPECT_STREQ("Other", device.DeviceString);  // the last adapter read stays
  // A primary adapter with an empty DeviceID does not count as found.
  g_adapters = {{"Primary without id", "", kPrimary}};
  EXPECT_FALSE(GetPrimaryDisplayDevice(&device));
  EXPECT_FALSE(GetPrimaryDisplayDevice(nullptr));
}

// Uses the real enumeration, so it asks only for a full cb and the primary flag.
TEST(PrimaryAdapterLiveTest, WineShowsItsOwnPrimaryAdapter) {
  DISPLAY_DEVICEA device = {};
  ASSERT_TRUE(GetPrimaryDisplayDevice(&device));
  EXPECT_EQ(sizeof(DISPLAY_DEVICEA), device.cb);
  EXPECT_NE(0u, device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE);
}

// Test device classes sort after every GUID-named class of the system.
constexpr const char kClassA[] = "SYSTEM\\CurrentControlSet\\Control\\Class\\{jx-test-6-a}";
constexpr const char kClassB[] = "SYSTEM\\CurrentControlSet\\Control\\Class\\{jx-test-6-b}";

// Keeps the fake list from the base fixture with one primary adapter, whose DeviceID carries
// SUBSYS and REV parts beyond vendor and device.
class DriverVersionTest : public PrimaryAdapterTest {
 protected:
  DriverVersionTest()
      : classA_(HKEY_LOCAL_MACHINE, kClassA),
        classB_(HKEY_LOCAL_MACHINE, kClassB),
        client_(HKEY_CURRENT_USER, "Software\\jx-test-6-driver") {
    g_adapters = {
        {"NVIDIA GeForce GTX 1060", "PCI\\VEN_10DE&DEV_1C03&SUBSYS_11111111&REV_A1", kPrimary}};
  }
  // Writes one instance subkey with MatchingDeviceId and, unless version is null, a DriverVersion.
  static void Instance(const TestRegistryKey& cls, const char* name, const char* matching,
                       const char* version) {
    ASSERT_TRUE(cls.SetString(name, "MatchingDeviceId", matching));
    if (version != nullptr) {
      ASSERT_TRUE(cls.SetString(name, "DriverVersion", version));
    }
  }
  std::string StoredVersion() const {
    std::string data;
    // Cut at the first NUL, because the stored data carries its terminator.
    return client_.Read("SDK\\SDK", "WrapperDisplayDriverVersion", &data)
               ? std::string(data.c_str())
               : "missing";
  }

  TestRegistryKey classA_;
  TestRegistryKey classB_;
  TestRegistryKey client_;

 private:
  ScopedReplacement<char[kSdkRegistryKeySize]> clientKey_{g_clientRegistryKey,
                                                          "Software\\jx-test-6-driver\\SDK\\SDK"};
};

TEST_F(DriverVersionTest, LastMatchOfTheFirstMatchingClassWinsAndIsStored) {
  Instance(classA_, "0000", "pci\\ven_10de&dev_1c03", "23.21.13.8813");
  Instance(classA_, "0001", "PCI\\VEN_8086&DEV_0412", "9.9.9.9");  // another adapter
  Instance(classA_, "0002", "pci\\ven_10de", "24.0.0.1");
  Instance(classB_, "0000", "pci\\ven_10de&dev_1c03", "1.0.0.0");  // never reached
  std::string version;
  EXPECT_TRUE(GetDisplayDriverVersion(version));
  EXPECT_EQ("24.0.0.1", version);
  EXPECT_EQ("24.0.0.1", StoredVersion());
}

// An instance without DriverVersion and one with an empty MatchingDeviceId are both skipped, so
// the search moves on to class B.
TEST_F(DriverVersionTest, InstanceWithoutVersionOrWithEmptyIdDoesNotCount) {
  Instance(classA_, "0000", "pci\\ven_10de&dev_1c03", nullptr);
  Instance(classA_, "0001", "", "6.6.6.6");
  Instance(classB_, "0000", "PCI\\VEN_10DE&DEV_1C03&SUBSYS_11111111", "2.0.0.0");
  std::string version;
  EXPECT_TRUE(GetDisplayDriverVersion(version));
  EXPECT_EQ("2.0.0.0", version);
}

// A non-empty version argument makes the call answer false and leaves both it and the stored value
// alone. An adapter that no instance matches also answers false.
TEST_F(DriverVersionTest, KnownVersionOrNoMatchLeavesEverythingAlone) {
  Instance(classA_, "0000", "pci\\ven_10de&dev_1c03", "23.21.13.8813");
  std::string version = "already";
  EXPECT_FALSE(GetDisplayDriverVersion(version));
  EXPECT_EQ("already", version);
  EXPECT_EQ("missing", StoredVersion());

  g_adapters = {{"AMD Radeon", "PCI\\VEN_1002&DEV_67DF", kPrimary}};
  version.clear();
  EXPECT_FALSE(GetDisplayDriverVersion(version));
  EXPECT_EQ("", version);
  EXPECT_EQ("missing", StoredVersion());
}

// Both helpers append to the vector instead of replacing it, and a null key leaves the vector
// untouched.
TEST(RegistryEnumTest, ListsSubkeysAndValuesAndAppends) {
  TestRegistryKey key(HKEY_CURRENT_USER, "Software\\jx-test-6-enum");
  ASSERT_TRUE(key.Create("alpha"));
  ASSERT_TRUE(key.Create("beta"));
  ASSERT_TRUE(key.SetString("", "one", "1"));
  // A 300-character value name checks that names longer than 255 characters come back whole.
  ASSERT_TRUE(key.SetString("", std::string(300, 'v').c_str(), "long name"));
  HKEY open = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExA(HKEY_CURRENT_USER, key.path().c_str(), 0, KEY_READ, &open));
  std::vector<std::string> subkeys = {"kept"};
  EnumRegistrySubkeys(open, subkeys);
  std::vector<std::string> values;
  EnumRegistryValues(open, values);
  RegCloseKey(open);
  EXPECT_EQ((std::vector<std::string>{"kept", "alpha", "beta"}), subkeys);
  ASSERT_EQ(2u, values.size());
  // Values are counted rather than compared as a list, because their order is not asserted.
  EXPECT_EQ(1, std::count(values.begin(), values.end(), "one"));
  EXPECT_EQ(1, std::count(values.begin(), values.end(), std::string(300, 'v')));

  std::vector<std::string> none;
  EnumRegistrySubkeys(nullptr, none);
  EnumRegistryValues(nullptr, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
