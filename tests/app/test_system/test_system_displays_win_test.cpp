// The test system's display side against the SDK's display system with the test back-end
// installed under the real back-end names: the wrappers and their standard-output lines, the
// look-ups between PnP ids and display ids, and the matching of displays to the Windows
// monitor by registry EDID.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/app_state_win.h"
#include "app/calibrator/display_calibrator_vendors_win.h"
#include "app/displays/monitor_list_queries_win.h"
#include "app/displays/target_window_win.h"
#include "app/displays/zp_display_vendors_win.h"
#include "app/test_system/test_system_win.h"
#include "sdk/display_system.h"
#include "tests/sdk/enumeration_fixture.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/sdk/support/test_display.h"
#include "tests/sdk/support/test_driver.h"
#include "tests/support/lab_session.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/standard_output_win.h"

namespace {

using namespace enumeration_fixture;

// One display for the test back-end: port is the display id it is filed under, pnpId the PnP id it
// reports, and edid the bytes its simulated monitor at that port answers with.
struct DisplaySpec {
  int port;
  const char* pnpId;
  std::vector<uint8_t> edid;
};

// Runs the product's enumeration against its own CHVODisplaySystem, which takes the place of both
// g_displaySystem and g_appDisplaySystem. g_displayMap and g_displays are also replaced while the
// fixture lives, and the order of the members fixes the order in which they are given back.
class TestSystemDisplaysTest : public EnumerationTest {
 protected:
  CScopedDriverRegistry registry_;  // empty until SetUp enters the test back-ends
  // Enters the test back-ends under the real back-end names. The tests that loop over cases call
  // InstallTestDrivers again before each case, so that every case starts from newly entered
  // back-ends.
  void SetUp() override { InstallTestDrivers(); }

  // Displays for the back-end `name`, each answering through a simulated monitor.
  void GiveDisplays(const std::string& name, const std::vector<DisplaySpec>& displays) {
    // The test driver entered under that back-end name. Its displaysToAdd and monitors are both
    // keyed by port, so the EDID a display's monitor answers with is found through the display's
    // own port.
    CTestDriver* driver = TestDriver(name);
    for (const DisplaySpec& spec : displays) {
      auto display = std::make_shared<CTestDisplay>(spec.port);
      display->pnpId = spec.pnpId;
      driver->displaysToAdd.emplace_back(spec.port, display);
      driver->monitors[spec.port] = MakeMonitor(spec.edid);
    }
  }

  // The displays, enumerated through the NVIDIA back-end and wrapped by `tests`.
  bool CreateNvidiaDisplays(CTestSystem& tests, const std::vector<DisplaySpec>& displays) {
    // The primary adapter shown is the NVIDIA one, to match the back-end the displays go to; in
    // the first test's cases the adapter and the back-end always change together.
    ShowPrimaryAdapter("NVIDIA GeForce GTX 1080");
    GiveDisplays("nvidia", displays);
    bool created = false;
    // The printed lines are dropped here; the tests that check them capture the output themselves.
    StandardOutputOf([&] { created = tests.CreateDisplays(); });
    return created;
  }

  CHVODisplaySystem system_;
  ScopedReplacement<CHVODisplaySystem*> globalSystem_{g_displaySystem, &system_};
  ScopedReplacement<CHVODisplaySystem*> appSystem_{g_appDisplaySystem, &system_};
  ScopedReplacement<DisplayMap> displayMap_{g_displayMap, g_displayMap};  // enumeration fills it
  // The wrappers made here, given back before the displays they wrap.
  ScopedReplacement<decltype(g_displays)> displays_{g_displays, {}};
};

TEST_F(TestSystemDisplaysTest, CreateDisplaysPrintsTheCountAndThePnpIdAndWrapsTheDisplay) {
  struct Case {
    const char* adapter;
    const char* backEnd;
    const std::type_info& wrapper;
  };
  // One case per back-end: the adapter shown, the back-end given the display, and the wrapper
  // class g_displays must then hold.
  const Case cases[] = {
      {"NVIDIA GeForce GTX 1080", "nvidia", typeid(NVidiaDisplay)},
      {"AMD Radeon RX 580", "amd", typeid(AMDDisplay)},
      {"Intel(R) UHD Graphics 630", "intel", typeid(IntelDisplay)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backEnd);
    InstallTestDrivers();
    ShowPrimaryAdapter(c.adapter);
    GiveDisplays(c.backEnd, {{0x10001, "JXL4C41", MakeEdid("JXL", 0x4C41)}});
    // A new test system for each case, over back-ends that were just entered again.
    CTestSystem tests;
    bool created = false;
    // StandardOutputOf runs the call and returns what it wrote to standard output.
    const std::string out = StandardOutputOf([&] { created = tests.CreateDisplays(); });
    EXPECT_TRUE(created);
    // The count line, one PnP id per line, and a closing empty line.
    EXPECT_EQ(out, "Successfully created 1 display objects.\nJXL4C41\n\n");
    ASSERT_EQ(g_displays.size(), 1u);
    ASSERT_TRUE(g_displays[0]);
    // typeid of the dereferenced pointer gives the wrapper's dynamic class, which tells
    // NVidiaDisplay, AMDDisplay and IntelDisplay apart.
    EXPECT_EQ(typeid(*g_displays[0]), c.wrapper);
    // The wrapper hands out the same display object that the display system lists first.
    EXPECT_EQ(g_displays[0]->Display(), system_.GetFirstDisplay());
    EXPECT_EQ(g_displays[0]->GetPortNo(), 0x10001);
    EXPECT_EQ(tests.PnpIds(), std::vector<std::string>{"JXL4C41"});
  }
}

TEST_F(TestSystemDisplaysTest, CreateDisplaysListsEveryDisplayInPortOrder) {
  CTestSystem tests;
  ShowPrimaryAdapter("NVIDIA GeForce GTX 1080");
  // The displays are given in falling port order, 0x20001, 0x10002, 0x10001. The printed lines,
  // the PnP ids and g_displays all come out rising, so g_displays[2] is the display at 0x20001.
  GiveDisplays("nvidia", {{0x20001, "JXB0003", MakeEdid("JXB", 3)},
                          {0x10002, "JXA0002", MakeEdid("JXA", 2)},
                          {0x10001, "JXA0001", MakeEdid("JXA", 1)}});
  bool created = false;
  const std::string out = StandardOutputOf([&] { created = tests.CreateDisplays(); });
  EXPECT_TRUE(created);
  EXPECT_EQ(out, "Successfully created 3 display objects.\nJXA0001\nJXA0002\nJXB0003\n\n");
  EXPECT_EQ(tests.PnpIds(), (std::vector<std::string>{"JXA0001", "JXA0002", "JXB0003"}));
  ASSERT_EQ(g_displays.size(), 3u);
  EXPECT_EQ(g_displays[2]->GetPortNo(), 0x20001);
}

TEST_F(TestSystemDisplaysTest, CreateDisplaysWithoutABackEndPrintsNothingAndEmptiesTheLists) {
  CTestSystem tests;
  // A first run that succeeds fills g_displays and the PnP ids, so the failing run below has lists
  // to empty.
  ASSERT_TRUE(CreateNvidiaDisplays(tests, {{0x10001, "JXL4C41", MakeEdid("JXL", 0x4C41)}}));
  ASSERT_EQ(g_displays.size(), 1u);

  // Fresh back-ends, each given a display but made to refuse LoadLib through loadLibResult = 0, so
  // that no back-end can be used.
  InstallTestDrivers();
  for (const char* name : {"nvidia", "amd", "intel"}) {
    GiveDisplays(name, {{0x10001, "JXL4C41", MakeEdid("JXL", 0x4C41)}});
    TestDriver(name)->loadLibResult = 0;
  }
  // Starts true so that only the call itself can make it false.
  bool created = true;
  const std::string out = StandardOutputOf([&] { created = tests.CreateDisplays(); });
  EXPECT_FALSE(created);
  EXPECT_EQ(out, "");
  // The failed run empties the wrappers and PnP ids of the earlier run instead of keeping them.
  EXPECT_TRUE(g_displays.empty());
  EXPECT_TRUE(tests.PnpIds().empty());
}

TEST_F(TestSystemDisplaysTest, PnpIdsAndDisplayIdsLeadToEachOther) {
  CTestSystem tests;
  ASSERT_TRUE(CreateNvidiaDisplays(
      tests, {{0x10001, "JXA0001", MakeEdid("JXA", 1)}, {0x10002, "JXB0002", MakeEdid("JXB", 2)}}));
  struct Case {
    const char* pnpId;
    int displayId;
  };
  // Only an exact, case-sensitive match of the whole PnP id gives its display id. Other letter
  // case, one character short or one over, the empty id and an unknown id all give 0.
  const Case cases[] = {
      {"JXA0001", 0x10001}, {"JXB0002", 0x10002}, {"jxa0001", 0}, {"JXb0002", 0},
      {"JXA000", 0},        {"JXA00011", 0},      {"", 0},        {"UNKNOWN", 0},
  };
  for (const Case& c : cases) {
    // Both look-ups are called on the class, not on `tests`, yet they find the displays that its
    // CreateDisplays made.
    EXPECT_EQ(CTestSystem::DisplayIdFromPnpId(c.pnpId), c.displayId) << c.pnpId;
    if (c.displayId == 0) continue;
    // Preset so that the check shows the whole value is replaced.
    std::wstring back = L"old";
    EXPECT_TRUE(CTestSystem::PnpIdFromDisplayId(c.displayId, back)) << c.pnpId;
    // The ASCII PnP id widened character by character, to compare with the wide string handed
    // back.
    EXPECT_EQ(back, std::wstring(c.pnpId, c.pnpId + std::char_traits<char>::length(c.pnpId)));
  }
  // Id 0 and two ports with no display all give false and leave the out-parameter as it was.
  for (int unknown : {0, 0x10003, 0x20001}) {
    std::wstring back = L"old";
    EXPECT_FALSE(CTestSystem::PnpIdFromDisplayId(unknown, back)) << unknown;
    EXPECT_EQ(back, L"old") << unknown;
  }
}

// The Windows monitor of the Wine session, with `edid` under its registry instance.
class TargetRectsTest : public TestSystemDisplaysTest {
 protected:
  // The rectangle of the monitor that contains (0, 0), or of the primary monitor when none does. A
  // matched display's target window must report exactly this rectangle.
  static RECT PrimaryMonitorRect() {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
  }
};

TEST_F(TargetRectsTest, TheDisplayWithTheMonitorsRegistryEdidGetsTheTargetWindow) {
  const std::vector<uint8_t> monitorEdid = MakeEdid("JXL", 0x4C41);
  const std::vector<uint8_t> otherA = MakeEdid("JXA", 1);
  const std::vector<uint8_t> otherB = MakeEdid("JXB", 2);
  // WineMonitorEdid writes monitorEdid under the registry instance of the session's monitor while
  // the fixture lives. written() tells whether that worked, and END_TEST_UNLESS_GIVEN ends the
  // test when it did not.
  WineMonitorEdid fixture(monitorEdid);
  END_TEST_UNLESS_GIVEN(fixture.written(),
                        "the monitor's registry instance cannot be written here");
  const RECT screen = PrimaryMonitorRect();
  // A monitor of zero width would let an empty rectangle pass the comparisons below.
  ASSERT_GT(screen.right - screen.left, 0);

  struct Case {
    const char* name;
    std::vector<uint8_t> first, second;  // EDIDs of 0x10001 "JXA0001" and 0x10002 "JXB0002"
    int matched;                         // the display id given the monitor; 0 none
    const char* target;
    // selected: the display id that AcquireTargetRects selects for the target PnP id, or 0 when
    // the target names no display.
    int selected;
  };
  // Matching and selecting are separate. Which display gets the monitor depends only on the EDIDs,
  // and when both match the first in port order wins. The selected id follows the target name. So
  // "both match" selects 0x10002 but gives the window to 0x10001, and an unknown target selects 0
  // while a window is still made.
  const Case cases[] = {
      {"first matches", monitorEdid, otherB, 0x10001, "JXA0001", 0x10001},
      {"second matches", otherA, monitorEdid, 0x10002, "JXB0002", 0x10002},
      {"both match: the first in order", monitorEdid, monitorEdid, 0x10001, "JXB0002", 0x10002},
      {"none matches", otherA, otherB, 0, "JXA0001", 0x10001},
      {"unknown target", monitorEdid, otherB, 0x10001, "jxa0001", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallTestDrivers();
    CTestSystem tests;
    ASSERT_TRUE(CreateNvidiaDisplays(
        tests, {{0x10001, "JXA0001", c.first}, {0x10002, "JXB0002", c.second}}));
    // With a null parent the target windows are only recorded, not created, as the IsCreated check
    // below shows.
    tests.AcquireTargetRects(nullptr, c.target);

    // The session's monitors are listed whatever the EDIDs hold.
    ASSERT_FALSE(tests.MonitorEntries().empty());
    EXPECT_EQ(tests.SelectedDisplayId(), c.selected);
    if (c.matched == 0) {
      EXPECT_TRUE(tests.MonitorsByDisplay().empty());
      EXPECT_TRUE(tests.TargetWindows().empty());
      continue;
    }
    ASSERT_EQ(tests.MonitorsByDisplay().size(), 1u);
    EXPECT_EQ(tests.MonitorsByDisplay().begin()->first, c.matched);
    ASSERT_EQ(tests.TargetWindows().size(), 1u);
    const CTargetWindow& window = *tests.TargetWindows()[0];
    const std::wstring name = c.matched == 0x10001 ? L"JXA0001" : L"JXB0002";
    EXPECT_EQ(window.Name(), name);
    EXPECT_EQ(window.DisplayId(), c.matched);
    // A new target window starts with colour 0, covers 100 percent of its monitor both ways, and
    // is not yet created.
    EXPECT_EQ(window.Color(), 0u);
    EXPECT_EQ(window.WidthPercent(), 100.0);
    EXPECT_EQ(window.HeightPercent(), 100.0);
    EXPECT_FALSE(window.IsCreated());
    EXPECT_TRUE(EqualRect(&window.MonitorRect(), &screen))
        << window.MonitorRect().left << "," << window.MonitorRect().top << " "
        << window.MonitorRect().right << "," << window.MonitorRect().bottom;
    // Preset with values that no monitor has: success shows the rectangle was written, and failure
    // shows it was left alone.
    RECT rect = {1, 2, 3, 4};
    EXPECT_TRUE(tests.GetTargetRect(rect, name));
    EXPECT_TRUE(EqualRect(&rect, &screen));
    const std::wstring otherName = c.matched == 0x10001 ? L"JXB0002" : L"JXA0001";
    rect = {1, 2, 3, 4};
    // The name of the display without a window gives false and leaves the rectangle as it was, as
    // right still holding 3 shows.
    EXPECT_FALSE(tests.GetTargetRect(rect, otherName));
    EXPECT_EQ(rect.right, 3);
  }
}

// A monitor whose registry EDID is zeros or empty (unreadable) and a display without an EDID
// have no EDID to compare: they never match, so no target window is made for them.
TEST_F(TargetRectsTest, AnEdidOfZerosMatchesNothing) {
  // One registry EDID of kEdidBytes zero bytes and one empty value.
  const std::vector<std::vector<uint8_t>> registryEdids = {
      std::vector<uint8_t>(CTestSystem::kEdidBytes, 0), {}};
  for (const std::vector<uint8_t>& registryEdid : registryEdids) {
    // Traces the size of the registry EDID: kEdidBytes or 0.
    SCOPED_TRACE(registryEdid.size());
    WineMonitorEdid fixture(registryEdid);
    END_TEST_UNLESS_GIVEN(fixture.written(),
                          "the monitor's registry instance cannot be written here");
    InstallTestDrivers();
    CTestSystem tests;
    // The display is created with a real EDID so that enumeration succeeds; its EDID is taken away
    // afterwards.
    ASSERT_TRUE(CreateNvidiaDisplays(tests, {{0x10001, "JXA0001", MakeEdid("JXA", 1)}}));
    TestDriver("nvidia")->monitors.clear();  // the display's back-end hands out no EDID
    // The back-end's own edid is cleared as well as its per-port monitors.
    TestDriver("nvidia")->edid.clear();
    // The target names the only display, so that display is selected, yet it still gets no window.
    tests.AcquireTargetRects(nullptr, "JXA0001");
    EXPECT_TRUE(tests.MonitorsByDisplay().empty());
    EXPECT_TRUE(tests.TargetWindows().empty());
    RECT rect = {1, 2, 3, 4};
    EXPECT_FALSE(tests.GetTargetRect(rect, L"JXA0001"));
  }
}

// Two monitors side by side that Wine cannot show (DISPLAY1 at the left, DISPLAY2 at the
// right), each with an instance of the model "JXD0001" and its EDID in the registry.
class TwoMonitorsTest : public TestSystemDisplaysTest {
 protected:
  // The model part of the monitors' device ids, and also the PnP id that both displays report.
  static constexpr const char* kModel = "JXD0001";
  // The prefix that, followed by 0100 or 0101, forms each instance's driver key, matching the ends
  // of the DeviceID values that EnumDevices reports.
  static constexpr const char* kClass = "{4d36e96e-e325-11ce-bfc1-08002be10318}\\";

  // The registry EDIDs of the left and the right monitor.
  bool GiveMonitorEdids(const std::vector<uint8_t>& left, const std::vector<uint8_t>& right) {
    // Instance 0100 is the left monitor (DISPLAY1) and 0101 the right one (DISPLAY2), as
    // EnumDevices pairs them. Gives false when either one cannot be written.
    return models_.AddInstance("0100", std::string(kClass) + "0100", left) &&
           models_.AddInstance("0101", std::string(kClass) + "0101", right);
  }
  // These EDIDs share manufacturer and product code and differ only in serial number, so a display
  // matches a monitor only through the serial.
  static std::vector<uint8_t> EdidWithSerial(uint32_t serial) {
    EdidFields fields;
    fields.pnpId = "JXD";
    fields.productCode = 1;
    fields.serialNumber = serial;
    return BuildEdid(fields);
  }
  // The left monitor at the origin and the right one directly beside it, each 1280 by 1024.
  static constexpr RECT kLeft = {0, 0, 1280, 1024};
  static constexpr RECT kRight = {1280, 0, 2560, 1024};

 private:
  // Distinct non-null handles, 0x10 and 0x20, that the functions below only compare and never
  // dereference.
  static HMONITOR Handle(int i) {
    return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x10 * (i + 1)));
  }
  // Calls proc for the left monitor and then for the right one, and stops with FALSE as soon as
  // proc asks to stop.
  static BOOL EnumMonitors(MONITORENUMPROC proc, LPARAM data) {
    for (int i = 0; i < 2; ++i) {
      RECT rect = i == 0 ? kLeft : kRight;
      if (!proc(Handle(i), nullptr, &rect, data)) return FALSE;
    }
    return TRUE;
  }
  // Fills the monitor and work rectangles and the device name for a known handle; any other handle
  // gives FALSE.
  static BOOL MonitorInfo(HMONITOR monitor, MONITORINFOEXW* info) {
    for (int i = 0; i < 2; ++i) {
      if (monitor != Handle(i)) continue;
      info->rcMonitor = info->rcWork = i == 0 ? kLeft : kRight;
      wcscpy(info->szDevice, i == 0 ? L"\\\\.\\DISPLAY1" : L"\\\\.\\DISPLAY2");
      return TRUE;
    }
    return FALSE;
  }
  // With no device, lists the two adapters at indices 0 and 1. With an adapter name, lists its one
  // active, attached monitor at index 0, whose DeviceID ends in the driver key GiveMonitorEdids
  // writes: 0100 for DISPLAY1 and 0101 for DISPLAY2.
  static BOOL EnumDevices(const wchar_t* device, DWORD index, DISPLAY_DEVICEW* record) {
    const wchar_t* adapters[] = {L"\\\\.\\DISPLAY1", L"\\\\.\\DISPLAY2"};
    if (device == nullptr) {
      if (index >= 2) return FALSE;
      wcscpy(record->DeviceName, adapters[index]);
      return TRUE;
    }
    const bool left = wcscmp(device, adapters[0]) == 0;
    // Any index past 0, or a device that is neither adapter, ends the listing.
    if (index > 0 || (!left && wcscmp(device, adapters[1]) != 0)) return FALSE;
    wcscpy(record->DeviceName, left ? L"\\\\.\\DISPLAY1\\Monitor0" : L"\\\\.\\DISPLAY2\\Monitor0");
    wcscpy(record->DeviceID,
           left ? L"MONITOR\\JXD0001\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0100"
                : L"MONITOR\\JXD0001\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0101");
    record->StateFlags = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;
    return TRUE;
  }
  // No display settings, and no monitor at any point.
  static BOOL NoSettings(const wchar_t*, DWORD, DEVMODEW*) { return FALSE; }
  static HMONITOR NoMonitorAt(POINT) { return nullptr; }

  // While the fixture lives, the test system lists these two monitors through the seam in place of
  // the session's.
  ScopedReplacement<MonitorListQueries> queries_{
      MonitorListQueriesSeam(),
      MonitorListQueries{&EnumMonitors, &MonitorInfo, &EnumDevices, &NoSettings, &NoMonitorAt}};
  // The registry key of model kModel, under which GiveMonitorEdids adds the two instances.
  MonitorModelKey models_{kModel};
};

// A parent for the target windows, destroyed (with them) after the test system.
struct ParentWindow {
  // A hidden popup, since WS_VISIBLE is not given.
  ParentWindow()
      : hwnd(CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr)) {}
  ~ParentWindow() { DestroyWindow(hwnd); }
  HWND hwnd;
};

// Two displays with one PnP id: the first in port order (0x10001) is selected, and only its
// window is placed, created, moved and painted, whatever monitor order Windows lists.
TEST_F(TwoMonitorsTest, OfTwoDisplaysWithOnePnpIdOnlyTheFirstInPortOrderIsUsed) {
  struct Case {
    const char* name;
    uint32_t firstSerial;  // the EDID serial of display 0x10001; 1 is the right monitor's, 9 none
    bool found;
  };
  // In the second case display 0x10001 matches no monitor, so only 0x10002 gets a target window.
  // Every call that goes through the selected display then fails, even though a window of the same
  // name exists.
  const Case cases[] = {{"both have a monitor", 1, true}, {"the first has none", 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallTestDrivers();
    // The left monitor has serial 2 and the right one serial 1.
    ASSERT_TRUE(GiveMonitorEdids(EdidWithSerial(2), EdidWithSerial(1)));
    ParentWindow parent;
    CTestSystem tests;
    // Given in falling port order. 0x10002 carries serial 2 and so matches the left monitor;
    // 0x10001 matches the right one only when its serial is 1.
    ASSERT_TRUE(CreateNvidiaDisplays(tests, {{0x10002, kModel, EdidWithSerial(2)},
                                             {0x10001, kModel, EdidWithSerial(c.firstSerial)}}));
    tests.AcquireTargetRects(parent.hwnd, kModel);
    // Both displays report kModel, and the first in port order is selected whatever their order
    // here.
    EXPECT_EQ(tests.SelectedDisplayId(), 0x10001);
    ASSERT_EQ(tests.TargetWindows().size(), c.found ? 2u : 1u);

    RECT rect = {1, 2, 3, 4};
    // The rectangle follows the selected display's monitor, the right one, not the first monitor
    // listed.
    EXPECT_EQ(tests.GetTargetRect(rect, L"JXD0001"), c.found);
    const RECT expected = c.found ? kRight : RECT{1, 2, 3, 4};
    EXPECT_TRUE(EqualRect(&rect, &expected))
        << rect.left << "," << rect.top << " " << rect.right << "," << rect.bottom;
    // Creating and moving succeed only when the selected display has a target window.
    EXPECT_EQ(tests.CreateTargetWindow({0, 0, 600, 400}, L"JXD0001", parent.hwnd), c.found);
    EXPECT_EQ(tests.MoveTargetWindow({0, 0, 500, 300}, L"JXD0001"), c.found);

    // The calibrator is told the selected display and all the target windows; ShowPatch colours
    // only the selected display's window.
    CNVidiaDisplayCalibrator calibrator;
    calibrator.SetDisplayPnpId(kModel);
    calibrator.SetDisplayId(tests.SelectedDisplayId());
    calibrator.SetTargetWindows(tests.TargetWindows());
    const COLORREF colour = RGB(0x33, 0x66, 0x99);
    calibrator.ShowPatch(&colour);
    for (const std::shared_ptr<CTargetWindow>& window : tests.TargetWindows()) {
      const bool first = window->DisplayId() == 0x10001;
      // Only 0x10001's window was created, by CreateTargetWindow above. In the second case the one
      // window, 0x10002's, has neither a handle nor the colour.
      EXPECT_EQ(window->GetSafeHwnd() != nullptr, first) << window->DisplayId();
      EXPECT_EQ(window->Color(), first ? colour : 0u) << window->DisplayId();
    }
  }
}

}  // namespace
