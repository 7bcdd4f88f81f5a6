/*
 * Tests CMonitorList against a fake desktop. The fixture points g_desktop at its own desktop_ and
 * replaces the list's five system queries through MonitorListQueriesSeam with fakes that read it.
 * Each test fills desktop_ before it builds the list, because the list makes its queries in its
 * constructor. The fakes record the points asked of MonitorFromPoint and leave behind what a
 * failing call may leave. This lets the tests check which of the list's fallbacks ran. The last
 * test lists the real desktop.
 */
#include "app/displays/monitor_list_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "app/displays/monitor_list_queries_win.h"
#include "tests/support/scoped_replacement.h"

namespace {

// wcsnlen bounds the read by the field's size, so a name that fills its array without a terminator
// is still read only inside it.
std::wstring Text(const wchar_t* field, size_t size) {
  return std::wstring(field, wcsnlen(field, size));
}
template <size_t N>
std::wstring Text(const wchar_t (&field)[N]) {
  return Text(field, N);
}

HMONITOR Handle(uintptr_t value) { return reinterpret_cast<HMONITOR>(value); }

// A desktop that Wine cannot show: monitor records by handle, adapters with monitor devices,
// settings per device name.
struct FakeMonitor {
  HMONITOR handle;
  std::wstring device;  // szDevice
  RECT rect;
};
struct FakeDevice {
  std::wstring name;
  DWORD flags;
  std::vector<FakeDevice> monitors;
};
struct FakeSettings {
  std::wstring device;
  DWORD mode;
  POINT position;
  DWORD width;
};
struct FakeDesktop {
  std::vector<FakeMonitor> monitors;  // in enumeration order; handles may repeat
  std::vector<FakeDevice> adapters;
  std::vector<FakeSettings> settings;
  // Every device query then succeeds, so only the list's own limit ends the enumeration.
  bool endlessDevices = false;
  // Points the list passed to MonitorFromPoint. These show whether the position fallback ran, and
  // with which points.
  std::vector<POINT> pointsAsked;
};

FakeDesktop* g_desktop = nullptr;

const FakeMonitor* FindMonitor(HMONITOR handle) {
  for (const FakeMonitor& m : g_desktop->monitors) {
    if (m.handle == handle) return &m;
  }
  return nullptr;
}

// Stops when the callback returns FALSE, as EnumDisplayMonitors does, and passes each monitor a
// copy of its rectangle.
BOOL FakeEnumMonitors(MONITORENUMPROC proc, LPARAM data) {
  for (const FakeMonitor& m : g_desktop->monitors) {
    RECT rect = m.rect;
    if (!proc(m.handle, nullptr, &rect, data)) return FALSE;
  }
  return TRUE;
}

BOOL FakeMonitorInfo(HMONITOR handle, MONITORINFOEXW* info) {
  const FakeMonitor* m = FindMonitor(handle);
  // An unknown handle or a cbSize other than that of MONITORINFOEXW fails, so the list must ask
  // with the extended record. The work area is given equal to the monitor area.
  if (m == nullptr || info->cbSize != sizeof(MONITORINFOEXW)) return FALSE;
  info->rcMonitor = m->rect;
  info->rcWork = m->rect;
  // A 32-char name fills szDevice and leaves no terminator; the last fake test relies on this.
  wcsncpy(info->szDevice, m->device.c_str(), CCHDEVICENAME);
  return TRUE;
}

void FillDevice(const FakeDevice& from, DISPLAY_DEVICEW* record) {
  wcsncpy(record->DeviceName, from.name.c_str(), 32);
  record->StateFlags = from.flags;
}

// A null device lists adapters by index, and an adapter's name lists its monitors. An unknown
// adapter or an index past the end returns FALSE, which ends each enumeration.
BOOL FakeEnumDevices(const wchar_t* device, DWORD index, DISPLAY_DEVICEW* record) {
  EXPECT_EQ(record->cb, sizeof(DISPLAY_DEVICEW));
  if (g_desktop->endlessDevices) {
    FakeDevice endless{
        device == nullptr ? L"\\\\.\\DISPLAY1" : L"\\\\.\\DISPLAY1\\Monitor0", 3, {}};
    FillDevice(endless, record);
    return TRUE;
  }
  if (device == nullptr) {
    if (index >= g_desktop->adapters.size()) return FALSE;
    FillDevice(g_desktop->adapters[index], record);
    return TRUE;
  }
  for (const FakeDevice& adapter : g_desktop->adapters) {
    if (adapter.name != device) continue;
    if (index >= adapter.monitors.size()) return FALSE;
    FillDevice(adapter.monitors[index], record);
    return TRUE;
  }
  return FALSE;
}

// Matches on device name and mode together. A miss writes 999 into the width before failing, so a
// list that keeps a failed record would show 999.
BOOL FakeEnumSettings(const wchar_t* device, DWORD mode, DEVMODEW* settings) {
  EXPECT_EQ(settings->dmSize, sizeof(DEVMODEW));
  for (const FakeSettings& s : g_desktop->settings) {
    if (s.device != device || s.mode != mode) continue;
    settings->dmPosition.x = s.position.x;
    settings->dmPosition.y = s.position.y;
    settings->dmPelsWidth = s.width;
    return TRUE;
  }
  settings->dmPelsWidth = 999;  // a failing call may leave rubbish behind
  return FALSE;
}

// Returns the first monitor whose rectangle holds the point, or null when the point is off every
// monitor.
HMONITOR FakeMonitorFromPoint(POINT point) {
  g_desktop->pointsAsked.push_back(point);
  for (const FakeMonitor& m : g_desktop->monitors) {
    if (PtInRect(&m.rect, point)) return m.handle;
  }
  return nullptr;
}

class MonitorListTest : public ::testing::Test {
 protected:
  static std::vector<std::wstring> DeviceNames(const CMonitorList& list) {
    std::vector<std::wstring> names;
    for (const MonitorEntry& e : list.Entries()) names.push_back(Text(e.device.DeviceName));
    return names;
  }

  FakeDesktop desktop_;

 private:
  // Both replacements undo themselves when the fixture is destroyed, so the fakes never outlive
  // the test that set them up.
  ScopedReplacement<FakeDesktop*> shownDesktop_{g_desktop, &desktop_};
  ScopedReplacement<MonitorListQueries> queries_{
      MonitorListQueriesSeam(),
      MonitorListQueries{&FakeEnumMonitors, &FakeMonitorInfo, &FakeEnumDevices, &FakeEnumSettings,
                         &FakeMonitorFromPoint}};
};

const DWORD kActive = DISPLAY_DEVICE_ACTIVE;
const DWORD kAttached = DISPLAY_DEVICE_ATTACHED;
const DWORD kBoth = kActive | kAttached;

TEST_F(MonitorListTest, KeepsActiveAttachedMonitorsOfNonMirroringAdaptersInOrder) {
  // Kept are Monitor0 and Monitor3, which are both active and attached; the extra 0x10 bit does
  // not matter. Dropped are Monitor1, only active, and Monitor2, only attached. The mirroring
  // adapter is skipped. DISPLAY2 contributes with adapter flags of 0, so only mirroring in the
  // adapter's flags excludes it.
  desktop_.adapters = {
      {L"\\\\.\\DISPLAY1",
       kAttached,
       {{L"\\\\.\\DISPLAY1\\Monitor0", kBoth, {}},
        {L"\\\\.\\DISPLAY1\\Monitor1", kActive, {}},
        {L"\\\\.\\DISPLAY1\\Monitor2", kAttached, {}},
        {L"\\\\.\\DISPLAY1\\Monitor3", kBoth | 0x10, {}}}},
      {L"\\\\.\\DISPLAYV1",
       DISPLAY_DEVICE_MIRRORING_DRIVER | kAttached,
       {{L"\\\\.\\DISPLAYV1\\Monitor0", kBoth, {}}}},
      {L"\\\\.\\DISPLAY2", 0, {{L"\\\\.\\DISPLAY2\\Monitor0", kBoth, {}}}},
  };
  CMonitorList list;
  EXPECT_EQ(DeviceNames(list),
            (std::vector<std::wstring>{L"\\\\.\\DISPLAY1\\Monitor0", L"\\\\.\\DISPLAY1\\Monitor3",
                                       L"\\\\.\\DISPLAY2\\Monitor0"}));
}

TEST_F(MonitorListTest, AMonitorTakesTheRecordOfItsOwnAdapterNotOneContainedInItsName) {
  // DISPLAY10's monitor must take its own record, not DISPLAY1's, whose name is its prefix. With a
  // record found for each, no point is asked.
  desktop_.monitors = {{Handle(0x10), L"\\\\.\\DISPLAY1", {0, 0, 1280, 1024}},
                       {Handle(0x20), L"\\\\.\\DISPLAY10", {1280, 0, 2560, 1024}}};
  desktop_.adapters = {{L"\\\\.\\DISPLAY1", 0, {{L"\\\\.\\DISPLAY1\\Monitor0", kBoth, {}}}},
                       {L"\\\\.\\DISPLAY10", 0, {{L"\\\\.\\DISPLAY10\\Monitor0", kBoth, {}}}}};
  CMonitorList list;
  ASSERT_EQ(list.Entries().size(), 2u);
  EXPECT_EQ(list.Entries()[0].monitor, Handle(0x10));
  EXPECT_EQ(list.Entries()[1].monitor, Handle(0x20));
  EXPECT_EQ(Text(list.Entries()[1].info.szDevice), L"\\\\.\\DISPLAY10");
  EXPECT_EQ(list.Entries()[1].info.rcMonitor.left, 1280);
  EXPECT_TRUE(desktop_.pointsAsked.empty());
}

TEST_F(MonitorListTest, HandleMapKeepsTheFirstRecordOfAHandle) {
  // Handle 0x30 appears twice. The map holds two entries in handle order, and 0x30 keeps the
  // record seen first, DISPLAY2. With no adapters there are no entries.
  desktop_.monitors = {{Handle(0x30), L"\\\\.\\DISPLAY2", {0, 0, 10, 10}},
                       {Handle(0x10), L"\\\\.\\DISPLAY1", {0, 0, 20, 20}},
                       {Handle(0x30), L"\\\\.\\DISPLAY9", {0, 0, 30, 30}}};
  CMonitorList list;
  ASSERT_EQ(list.MonitorsByHandle().size(), 2u);
  EXPECT_EQ(list.MonitorsByHandle().begin()->first, Handle(0x10));
  EXPECT_EQ(Text(list.MonitorsByHandle().at(Handle(0x30)).szDevice), L"\\\\.\\DISPLAY2");
  EXPECT_TRUE(list.Entries().empty());
}

TEST_F(MonitorListTest, SettingsFallBackToTheRegistryThenToACleanRecord) {
  const std::wstring current = L"\\\\.\\DISPLAY1\\Monitor0";
  const std::wstring registry = L"\\\\.\\DISPLAY2\\Monitor0";
  const std::wstring none = L"\\\\.\\DISPLAY3\\Monitor0";
  desktop_.adapters = {{L"\\\\.\\DISPLAY1", 0, {{current, kBoth, {}}}},
                       {L"\\\\.\\DISPLAY2", 0, {{registry, kBoth, {}}}},
                       {L"\\\\.\\DISPLAY3", 0, {{none, kBoth, {}}}}};
  // Current settings win (1280, not the registry's 640). The registry comes next (1024). With
  // neither, the record is zeroed with only dmSize set, not the fake's 999.
  desktop_.settings = {{current, ENUM_CURRENT_SETTINGS, {0, 0}, 1280},
                       {current, ENUM_REGISTRY_SETTINGS, {0, 0}, 640},
                       {registry, ENUM_REGISTRY_SETTINGS, {0, 0}, 1024}};
  CMonitorList list;
  ASSERT_EQ(list.Entries().size(), 3u);
  EXPECT_EQ(list.Entries()[0].settings.dmPelsWidth, 1280u);
  EXPECT_EQ(list.Entries()[1].settings.dmPelsWidth, 1024u);
  const DEVMODEW& cleared = list.Entries()[2].settings;
  EXPECT_EQ(cleared.dmSize, sizeof(DEVMODEW));
  EXPECT_EQ(cleared.dmPelsWidth, 0u);
  EXPECT_EQ(cleared.dmPosition.x, 0);
  EXPECT_EQ(cleared.dmPosition.y, 0);
}

TEST_F(MonitorListTest, WithoutAMatchingRecordTheMonitorIsFoundAtTheSettingsPosition) {
  desktop_.monitors = {{Handle(0x10), L"\\\\.\\OTHER1", {0, 0, 1280, 1024}},
                       {Handle(0x20), L"\\\\.\\OTHER2", {1280, 0, 2560, 1024}}};
  const std::wstring placed = L"\\\\.\\DISPLAY1\\Monitor0";
  const std::wstring nowhere = L"\\\\.\\DISPLAY2\\Monitor0";
  const std::wstring unread = L"\\\\.\\DISPLAY3\\Monitor0";
  desktop_.adapters = {{L"\\\\.\\DISPLAY1", 0, {{placed, kBoth, {}}}},
                       {L"\\\\.\\DISPLAY2", 0, {{nowhere, kBoth, {}}}},
                       {L"\\\\.\\DISPLAY3", 0, {{unread, kBoth, {}}}}};
  // No record has a DISPLAY name, so each monitor is looked up at its settings position. (1300,
  // 10) falls in the second monitor. (-5000, 0) is on none, giving a null handle and a cleared
  // record. The third has no settings and is looked up at (0, 0), on the first monitor. That makes
  // three points asked.
  desktop_.settings = {{placed, ENUM_CURRENT_SETTINGS, {1300, 10}, 1280},
                       {nowhere, ENUM_CURRENT_SETTINGS, {-5000, 0}, 1280}};
  CMonitorList list;
  ASSERT_EQ(list.Entries().size(), 3u);
  EXPECT_EQ(list.Entries()[0].monitor, Handle(0x20));
  EXPECT_EQ(Text(list.Entries()[0].info.szDevice), L"\\\\.\\OTHER2");
  // Off every monitor: no handle, a cleared record.
  EXPECT_EQ(list.Entries()[1].monitor, nullptr);
  EXPECT_EQ(list.Entries()[1].info.cbSize, sizeof(MONITORINFOEXW));
  EXPECT_EQ(Text(list.Entries()[1].info.szDevice), L"");
  // No settings: the point (0, 0), on the primary monitor.
  EXPECT_EQ(list.Entries()[2].monitor, Handle(0x10));
  ASSERT_EQ(desktop_.pointsAsked.size(), 3u);
  EXPECT_EQ(desktop_.pointsAsked[0].x, 1300);
  EXPECT_EQ(desktop_.pointsAsked[2].x, 0);
  EXPECT_EQ(desktop_.pointsAsked[2].y, 0);
}

TEST_F(MonitorListTest, AnEndlessDeviceListIsCut) {
  desktop_.endlessDevices = true;
  CMonitorList list;
  // Both enumerations are cut at kMaxDevices, so the count is kMaxDevices adapters times
  // kMaxDevices monitors each.
  EXPECT_EQ(list.Entries().size(), size_t{CMonitorList::kMaxDevices} * CMonitorList::kMaxDevices);
}

TEST_F(MonitorListTest, UnterminatedDeviceNamesStayInsideTheirFields) {
  // A 32-char adapter and monitor name is kept whole. The monitor record's 32 'B's match nothing,
  // and the position fallback's (0, 0) lies outside the only rectangle, so the handle is null.
  const std::wstring full(32, L'A');  // fills DeviceName without a terminator
  desktop_.monitors = {{Handle(0x10), std::wstring(32, L'B'), {100, 100, 110, 110}}};
  desktop_.adapters = {{full, 0, {{full, kBoth, {}}}}};
  CMonitorList list;
  ASSERT_EQ(list.Entries().size(), 1u);
  EXPECT_EQ(Text(list.Entries()[0].device.DeviceName), full);
  EXPECT_EQ(list.Entries()[0].monitor, nullptr);
}

// The real desktop: under Wine one monitor per session monitor, "\\.\DISPLAY1\Monitor0" first.
TEST(MonitorListDesktopTest, ListsEveryMonitorWithItsOwnRecord) {
  CMonitorList list;
  const int monitors = GetSystemMetrics(SM_CMONITORS);
  ASSERT_GE(monitors, 1);
  ASSERT_EQ(list.Entries().size(), static_cast<size_t>(monitors));
  EXPECT_EQ(list.MonitorsByHandle().size(), static_cast<size_t>(monitors));
  const RECT primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  bool primarySeen = false;
  bool firstSeen = false;
  // Each entry must have a handle, a rectangle equal to a fresh GetMonitorInfoW call, and a name
  // that begins with its record's szDevice followed by "\Monitor". rfind at 0 is a prefix test.
  for (const MonitorEntry& entry : list.Entries()) {
    const std::wstring name = Text(entry.device.DeviceName);
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    ASSERT_NE(entry.monitor, nullptr);
    EXPECT_EQ(name.rfind(Text(entry.info.szDevice) + L"\\Monitor", 0), 0u);
    MONITORINFOEXW fresh = {};
    fresh.cbSize = sizeof(fresh);
    ASSERT_TRUE(GetMonitorInfoW(entry.monitor, &fresh));
    EXPECT_TRUE(EqualRect(&fresh.rcMonitor, &entry.info.rcMonitor));
    if (EqualRect(&entry.info.rcMonitor, &primary)) primarySeen = true;
    if (name == L"\\\\.\\DISPLAY1\\Monitor0") firstSeen = true;
  }
  EXPECT_TRUE(primarySeen);
  EXPECT_TRUE(firstSeen);
}

}  // namespace
