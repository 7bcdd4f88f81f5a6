/*
 * Runs CSystemMonitorList against a fake machine. The fixture replaces the system-query table with
 * functions that report two monitor handles, their device names, a fixed display mode and no
 * monitor at any point. The test itself fills Machine().adapters with adapters and their monitors.
 * A second test uses the real Windows queries and an EDID written into the registry for the
 * system's first monitor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/system_monitor_list.h"
#include "tests/sdk/enumeration_fixture.h"
#include "tests/support/lab_session.h"

namespace {

using namespace enumeration_fixture;

// Monitor handles of the fake machine: 1 for \\.\DISPLAY1, 2 for \\.\DISPLAY10.
const char* const kHandleDevices[] = {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY10"};

BOOL WINAPI FakeEnumMonitors(HDC, LPCRECT, MONITORENUMPROC callback, LPARAM data) {
  // Handles 1 and 2 are reported in that order, matching the two entries of kHandleDevices.
  for (uintptr_t h = 1; h <= 2; ++h)
    callback(reinterpret_cast<HMONITOR>(h), nullptr, nullptr, data);
  return TRUE;
}

BOOL WINAPI FakeMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
  const uintptr_t h = reinterpret_cast<uintptr_t>(monitor);
  // Unknown handles and a plain MONITORINFO size are refused, so the code under test must ask for
  // the extended form.
  if (h < 1 || h > 2 || info->cbSize != sizeof(MONITORINFOEXA)) return FALSE;
  auto* extended = reinterpret_cast<MONITORINFOEXA*>(info);
  std::strcpy(extended->szDevice, kHandleDevices[h - 1]);
  // Handle 1 gets a right edge of 100, and handle 2 one of 200.
  extended->rcMonitor.right = static_cast<LONG>(100 * h);
  return TRUE;
}

BOOL WINAPI FakeSettings(LPCSTR, DWORD mode, DEVMODEA* settings, DWORD) {
  // Only the current mode is answered, and width 1280 is what the first record's settings are
  // checked against.
  if (mode != ENUM_CURRENT_SETTINGS) return FALSE;
  settings->dmPelsWidth = 1280;
  return TRUE;
}

HMONITOR WINAPI FakeFromPoint(POINT, DWORD) { return nullptr; }

FakeDevice Device(const std::string& name, const std::string& id, DWORD flags) {
  FakeDevice device;
  device.name = name;
  device.description = "Generic PnP Monitor";
  device.id = id;
  device.flags = flags;
  return device;
}

class SystemMonitorListTest : public EnumerationTest {
 protected:
  static SystemQueries FakeMonitorQueries() {
    // Starting from the real table keeps every query not replaced here on the real system.
    SystemQueries fake = SystemQueriesSeam().Real();
    fake.enumDisplayDevicesA = &FakeEnumDisplayDevices;
    fake.enumDisplayMonitors = &FakeEnumMonitors;
    fake.getMonitorInfoA = &FakeMonitorInfo;
    fake.enumDisplaySettingsExA = &FakeSettings;
    fake.monitorFromPoint = &FakeFromPoint;
    return fake;
  }

 private:
  // The replacement lasts for the whole fixture, around each test body.
  ScopedReplacement<SystemQueries> monitorQueries_{SystemQueriesSeam(), FakeMonitorQueries()};
};

TEST_F(SystemMonitorListTest, ActiveMonitorsGetRecordsAndModelsGetOneEdid) {
  MonitorModelKey model("JXT0C03");
  const std::vector<uint8_t> edid = MakeEdid("CCC", 3);
  // Only instance 0001 of model JXT0C03 carries a registry EDID; JXT0D04 gets none.
  ASSERT_TRUE(model.AddInstance("0001", "{g}\\0001", edid));
  FakeDevice one = Device("\\\\.\\DISPLAY1", "PCI\\ONE", kActive);
  // Monitor2 is attached but lacks the active flag, so it gets a device entry and a model but no
  // record.
  one.monitors = {Device("\\\\.\\DISPLAY1\\Monitor0", "MONITOR\\JXT0C03\\{g}\\0001", kActive),
                  Device("\\\\.\\DISPLAY1\\Monitor1", "MONITOR\\JXT0C03\\{g}\\0002", kActive),
                  Device("\\\\.\\DISPLAY1\\Monitor2", "MONITOR\\JXT0D04\\{g}\\0003",
                         DISPLAY_DEVICE_MULTI_DRIVER)};
  // The mirroring adapter and its monitor are skipped entirely.
  FakeDevice mirror =
      Device("\\\\.\\DISPLAY2", "PCI\\MIRROR", kActive | DISPLAY_DEVICE_MIRRORING_DRIVER);
  mirror.monitors = {Device("\\\\.\\DISPLAY2\\Monitor0", "MONITOR\\JXT0E05\\{g}\\0004", kActive)};
  // DISPLAY10 starts with the text of DISPLAY1, so its record must find handle 2 by the whole
  // name.
  FakeDevice ten = Device("\\\\.\\DISPLAY10", "PCI\\TEN", kActive);
  ten.monitors = {Device("\\\\.\\DISPLAY10\\Monitor0", "MONITOR\\JXT0F06\\{g}\\0005", kActive)};
  Machine().adapters = {one, mirror, ten};

  CSystemMonitorList list;

  ASSERT_EQ(list.records.size(), 3u) << "two identical monitors and the one on DISPLAY10";
  EXPECT_STREQ(list.records[0].device.DeviceName, "\\\\.\\DISPLAY1\\Monitor0");
  EXPECT_EQ(reinterpret_cast<uintptr_t>(list.records[1].monitor), 1u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(list.records[2].monitor), 2u) << "DISPLAY10, not DISPLAY1";
  EXPECT_STREQ(list.records[2].info.szDevice, "\\\\.\\DISPLAY10");
  EXPECT_EQ(list.records[0].settings.dmPelsWidth, 1280u);
  EXPECT_EQ(list.devicesById.size(), 4u) << "the mirroring adapter's monitor is left out";
  EXPECT_EQ(list.devicesById.count("MONITOR\\JXT0D04\\{g}\\0003"), 1u) << "attached but not active";
  // Models follow the device order: three from DISPLAY1, then the one from DISPLAY10.
  EXPECT_EQ(list.models, (std::vector<std::string>{"JXT0C03", "JXT0C03", "JXT0D04", "JXT0F06"}));
  // Index 1 is DISPLAY1's second monitor, and its value is the part of the device id after the
  // model.
  EXPECT_EQ(list.driverValues[1], "{g}\\0002");
  // Two monitors share JXT0C03, so three models give three EDID entries.
  ASSERT_EQ(list.edidsByModel.size(), 3u);
  EXPECT_TRUE(std::equal(edid.begin(), edid.begin() + 128, list.edidsByModel["JXT0C03"].begin()));
  EXPECT_EQ(list.edidsByModel["JXT0D04"], RegistryEdid{}) << "no registry instance: all zero";
}

TEST(SystemMonitorListWineTest, TheSystemsMonitorComesWithItsRegistryEdid) {
  const std::vector<uint8_t> edid = MakeEdid("JXL", 0x4C41);
  WineMonitorEdid fixture(edid);
  // The test ends without failing where the registry cannot be written.
  END_TEST_UNLESS_GIVEN(fixture.written(),
                        "the monitor's registry instance cannot be written here");
  DISPLAY_DEVICEA adapter = {};
  adapter.cb = sizeof(adapter);
  DISPLAY_DEVICEA monitor = {};
  monitor.cb = sizeof(monitor);
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &adapter, 0));
  ASSERT_TRUE(EnumDisplayDevicesA(adapter.DeviceName, 0, &monitor, 0));
  // The model comes from the real first monitor's device id, so the check does not depend on which
  // monitor it is.
  const std::string model = SplitMonitorListDeviceId(monitor.DeviceID).model;

  CSystemMonitorList list;

  ASSERT_FALSE(list.records.empty());
  EXPECT_STREQ(list.records[0].device.DeviceName, monitor.DeviceName);
  EXPECT_NE(list.records[0].monitor, nullptr);
  ASSERT_EQ(list.edidsByModel.count(model), 1u);
  EXPECT_TRUE(std::equal(edid.begin(), edid.begin() + 128, list.edidsByModel[model].begin()));
}

}  // namespace
