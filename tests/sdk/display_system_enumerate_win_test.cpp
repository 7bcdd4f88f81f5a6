/*
 * Drives CHVODisplaySystem::EnumerateDisplays over test back-ends held in a scoped driver
 * registry, on a simulated machine from the enumeration fixture. The tests cover several
 * behaviours. They show which families the primary adapter's description sends enumeration to, and
 * the fallback order when those find nothing. They also show how the mode picks the back-end
 * class, the port order of the display walk, and when the shared cache block and its slots are
 * left valid or cleared. The fixture points g_displaySystem at its own system_, and the last test
 * covers what Initialize sets up and Release removes.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/capstring/capstring.h"
#include "sdk/display_system.h"
#include "sdk/driver_info.h"
#include "sdk/monitor_device_id.h"
#include "sdk/sdk_keys.h"
#include "tests/sdk/enumeration_fixture.h"
#include "tests/sdk/scoped_sdk_keys.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/sdk/support/test_display.h"
#include "tests/sdk/support/test_driver.h"
#include "tests/support/lab_session.h"

namespace {

using namespace enumeration_fixture;
namespace layout = cache_layout;

// Members are built in declaration order and destroyed in reverse, so registry_ is in place before
// system_ exists and outlives it, while both replacements are undone before system_ goes away.
class DisplaySystemEnumerationTest : public EnumerationTest {
 protected:
  CScopedDriverRegistry registry_;  // empty until SetUp enters the test back-ends
  void SetUp() override { InstallTestDrivers(); }

  // Displays for the back-end `name`, each with a monitor that speaks DDC/CI and that no
  // Windows monitor matches.
  void GiveDisplays(const std::string& name, std::initializer_list<int> keys) {
    CTestDriver* driver = TestDriver(name);
    for (int key : keys) {
      driver->displaysToAdd.emplace_back(key, std::make_shared<CTestDisplay>(key));
      // The cast keeps only the low 16 bits of the key, so 0x10001 and 0x20001 pass the same value
      // 0x0001 to MakeEdid.
      driver->monitors[key] = MakeMonitor(MakeEdid("TST", static_cast<uint16_t>(key)));
    }
  }

  CHVODisplaySystem system_;
  ScopedReplacement<CHVODisplaySystem*> globalSystem_{g_displaySystem, &system_};
  ScopedReplacement<DisplayMap> displayMap_{g_displayMap, g_displayMap};  // enumeration fills it
};

// Each keyword found in the description tries its family once, then amd, nvidia and intel are
// tried in turn, stopping at the first back-end that adds a display. For example, a GeForce
// description with no displays tries nvidia twice by keyword and once more in the fallback, giving
// nvidia 3 loads, amd and intel 1 each, and intel as the last name.
TEST_F(DisplaySystemEnumerationTest, AdapterNamesPickTheFamiliesAndFallBackInOrder) {
  struct Case {
    const char* description;
    const char* withDisplays;  // the family whose back-end has displays; "" none
    int nvidia, amd, intel;    // LoadLib calls
    std::vector<std::string> names;
    // Expected LastDriverName: the last back-end loaded, kept even when it found nothing.
    const char* last;
  };
  const Case cases[] = {
      {"NVIDIA GeForce GTX 1080", "nvidia", 1, 0, 0, {"nvidia"}, "nvidia"},
      {"NVIDIA GeForce GTX 1080", "", 3, 1, 1, {}, "intel"},
      {"NVIDIA GeForce GTX 1080", "intel", 3, 1, 1, {"intel"}, "intel"},
      {"AMD Radeon RX 580", "amd", 0, 1, 0, {"amd"}, "amd"},
      {"AMD Radeon RX 580", "nvidia", 1, 3, 0, {"nvidia"}, "nvidia"},
      {"Intel(R) UHD Graphics 630", "intel", 0, 0, 1, {"intel"}, "intel"},
      {"Matrox G200", "nvidia", 1, 1, 0, {"nvidia"}, "nvidia"},
      {"Matrox G200", "", 1, 1, 1, {}, "intel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.description) + " / " + c.withDisplays);
    // Entered again so the call counts and displays of the previous case don't carry into this
    // one.
    InstallTestDrivers();
    ShowPrimaryAdapter(c.description);
    if (*c.withDisplays != '\0') GiveDisplays(c.withDisplays, {0x10001});
    EXPECT_EQ(system_.EnumerateDisplays(0), !c.names.empty());
    EXPECT_EQ(TestDriver("nvidia")->Calls("LoadLib"), c.nvidia);
    EXPECT_EQ(TestDriver("amd")->Calls("LoadLib"), c.amd);
    EXPECT_EQ(TestDriver("intel")->Calls("LoadLib"), c.intel);
    EXPECT_EQ(system_.DriverNames(), c.names);
    EXPECT_EQ(system_.LastDriverName(), c.last);
    EXPECT_EQ(system_.Displays().size(), c.names.empty() ? 0u : 1u);
  }
}

// Modes 1 and 2 add the _noddcci and _ddcci suffix to the family name; mode 0 and an unknown mode
// such as 7 use the plain name, yet Mode() still reports the number passed in.
TEST_F(DisplaySystemEnumerationTest, TheModeChoosesTheBackEndClass) {
  struct Case {
    int mode;
    const char* name;
  };
  for (const Case& c :
       {Case{0, "amd"}, Case{1, "amd_noddcci"}, Case{2, "amd_ddcci"}, Case{7, "amd"}}) {
    SCOPED_TRACE(c.mode);
    InstallTestDrivers();
    ShowPrimaryAdapter("AMD Radeon");
    GiveDisplays(c.name, {0x10001});
    EXPECT_TRUE(system_.EnumerateDisplays(c.mode));
    EXPECT_EQ(system_.DriverNames(), std::vector<std::string>{c.name});
    EXPECT_EQ(system_.Mode(), c.mode);
  }
}

// The map is keyed by port number, so the walk runs 0x10001, 0x10002, 0x20001 whatever order the
// back-end added them in; running off the end returns null but leaves the current display on the
// last one.
TEST_F(DisplaySystemEnumerationTest, DisplaysAreWalkedInPortOrder) {
  ShowPrimaryAdapter("AMD Radeon");
  GiveDisplays("amd", {0x20001, 0x10002, 0x10001});
  ASSERT_TRUE(system_.EnumerateDisplays(0));
  EXPECT_EQ(system_.GetCurrentDisplay()->GetPortNo(), 0x10001);
  EXPECT_EQ(system_.GetNextDisplay()->GetPortNo(), 0x10002);
  EXPECT_EQ(system_.GetNextDisplay()->GetPortNo(), 0x20001);
  EXPECT_EQ(system_.GetNextDisplay(), nullptr);
  EXPECT_EQ(system_.GetCurrentDisplay()->GetPortNo(), 0x20001);
  EXPECT_EQ(system_.GetPreviousDisplay()->GetPortNo(), 0x10002);
  EXPECT_EQ(system_.GetLastDisplay()->GetPortNo(), 0x20001);
  EXPECT_EQ(system_.GetFirstDisplay()->GetPortNo(), 0x10001);
  EXPECT_EQ(g_displayMap.size(), 3u);
  int count = 0;
  EXPECT_EQ(system_.GetDisplayCount(&count), 1);
  EXPECT_EQ(count, 3);
}

// Every family has a display, but a LoadLib result of 0 makes each back-end unusable, so the
// search ends empty and the valid flag stays 0.
TEST_F(DisplaySystemEnumerationTest, NoBackEndLeavesTheMapEmpty) {
  ShowPrimaryAdapter("NVIDIA Quadro");
  for (const char* name : {"nvidia", "amd", "intel"}) {
    GiveDisplays(name, {0x10001});
    TestDriver(name)->loadLibResult = 0;
  }
  g_displayMap.clear();
  EXPECT_FALSE(system_.EnumerateDisplays(0));
  EXPECT_TRUE(system_.Displays().empty());
  EXPECT_TRUE(g_displayMap.empty());
  EXPECT_EQ(ReadCacheInt32(CacheBlock(), layout::kValidFlag), 0);
}

// The second run loads the back-end and calls GetEdid again, so a cache left valid by the first
// run is not used to skip matching.
TEST_F(DisplaySystemEnumerationTest, EachEnumerationStartsFromAnEmptyMapAndAnInvalidCache) {
  ShowPrimaryAdapter("AMD Radeon");
  GiveDisplays("amd", {0x10001});
  ASSERT_TRUE(system_.EnumerateDisplays(0));
  EXPECT_EQ(ReadCacheInt32(CacheBlock(), layout::kValidFlag), 1);
  EXPECT_EQ(TestDriver("amd")->Calls("GetEdid"), 1);
  ASSERT_TRUE(system_.EnumerateDisplays(0));
  EXPECT_EQ(TestDriver("amd")->Calls("LoadLib"), 2);
  EXPECT_EQ(TestDriver("amd")->Calls("GetEdid"), 2) << "the second run matched again";
  EXPECT_EQ(system_.DriverNames(), std::vector<std::string>{"amd"});
}

// Uses the real system queries and writes an EDID into the registry instance of this machine's own
// monitor; the test ends early where that instance can't be written.
TEST_F(DisplaySystemEnumerationTest, TheSystemsOwnMonitorIsMatchedByItsRegistryEdid) {
  ScopedReplacement<SystemQueries> realQueries(SystemQueriesSeam(), SystemQueriesSeam().Real());
  const std::vector<uint8_t> edid = MakeEdid("JXL", 0x4C41);
  WineMonitorEdid fixture(edid);
  END_TEST_UNLESS_GIVEN(fixture.written(),
                        "the monitor's registry instance cannot be written here");
  DISPLAY_DEVICEA adapter = {};
  // EnumDisplayDevicesA requires cb to hold the structure's size before the call.
  adapter.cb = sizeof(adapter);
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &adapter, 0));
  // The real adapter's description decides which families are tried, so every family gets the same
  // display and monitor EDID.
  for (const char* family : {"nvidia", "amd", "intel"}) {
    auto display = std::make_shared<CTestDisplay>(0x10001);
    TestDriver(family)->displaysToAdd.emplace_back(0x10001, display);
    TestDriver(family)->monitors[0x10001] = MakeMonitor(edid);
  }
  ASSERT_TRUE(system_.EnumerateDisplays(0));
  int count = 0;
  EXPECT_EQ(system_.GetDisplayCount(&count), 1);
  EXPECT_EQ(count, 1);
  HVOSDK::IDisplay* display = system_.GetFirstDisplay();
  EXPECT_EQ(display->GetCacheIndex(), 1);
  char name[64] = {};
  int capacity = sizeof(name);
  display->GetDeviceName(name, &capacity);
  EXPECT_STREQ(name, adapter.DeviceName);
  EXPECT_EQ(ReadCacheText(CacheSlot(1), layout::kAdapterDeviceName, layout::kAdapterDeviceNameSize),
            adapter.DeviceName);
  EXPECT_EQ(ReadCacheInt32(CacheBlock(), layout::kDisplayCount), 1);
  EXPECT_EQ(ReadCacheInt32(CacheBlock(), layout::kValidFlag), 1);
}

// What the cache held when a back-end started to enumerate.
struct CacheSeen {
  int32_t valid = -1;
  int slot1Enumerated = -1;
};
CacheSeen g_cacheSeen;
// Hooked into the nvidia back-end's enumeration to record the block's valid flag and slot 1's
// enumerated flag at that moment; the latter is read as a single byte of the slot.
void SeeCache(CTestDriver*) {
  g_cacheSeen.valid = ReadCacheInt32(CacheBlock(), layout::kValidFlag);
  g_cacheSeen.slot1Enumerated = CacheSlot(1)[layout::kEnumeratedFlag];
}

// The first fallback back-end adds no display, but its run still collects (and counts) the
// Windows monitor. That must not leave the cache valid: the next back-end's display is then
// matched to the monitor and probed, as if it had come first.
TEST_F(DisplaySystemEnumerationTest, ABackEndThatAddedNoDisplayLeavesTheCacheToTheNext) {
  const std::vector<uint8_t> edid = MakeEdid("JXF", 0x0F01);
  MonitorModelKey model("JXF0F01");
  ASSERT_TRUE(model.AddInstance("0001", "{guid}\\0001", edid));
  ShowPrimaryAdapter("Matrox G200");  // no keyword: amd, nvidia and intel in turn
  FakeDevice monitor;
  monitor.name = "\\\\.\\DISPLAY1\\Monitor0";
  monitor.description = "Generic PnP Monitor";
  // The device id names the model and instance added above, tying this monitor to its registry
  // EDID.
  monitor.id = "MONITOR\\JXF0F01\\{guid}\\0001";
  Machine().adapters[0].monitors.push_back(monitor);
  auto display = std::make_shared<CTestDisplay>(0x10001);
  CTestDriver* nvidia = TestDriver("nvidia");
  nvidia->displaysToAdd.emplace_back(0x10001, display);
  nvidia->monitors[0x10001] = MakeMonitor(edid);
  nvidia->duringEnumeration = &SeeCache;
  g_cacheSeen = CacheSeen();

  ASSERT_TRUE(system_.EnumerateDisplays(0));
  // With no keyword, amd comes first, is loaded once and adds nothing before nvidia is tried.
  EXPECT_EQ(TestDriver("amd")->Calls("LoadLib"), 1);
  EXPECT_EQ(g_cacheSeen.valid, 0) << "the empty attempt left the cache invalid";
  EXPECT_EQ(g_cacheSeen.slot1Enumerated, 0) << "and the slot it marked cleared";
  EXPECT_EQ(nvidia->Calls("GetEdid"), 1) << "the display was matched";
  EXPECT_EQ(display->GetCacheIndex(), 1);
  char name[64] = {};
  int capacity = sizeof(name);
  display->GetDeviceName(name, &capacity);
  EXPECT_STREQ(name, "\\\\.\\DISPLAY1");
  EXPECT_EQ(ReadCacheInt32(CacheSlot(1), layout::kPortNo), 0x10001);
  EXPECT_EQ(ReadCacheInt32(CacheBlock(), layout::kDisplayCount), 1);
  EXPECT_EQ(system_.DriverNames(), std::vector<std::string>{"nvidia"});
}

// Initialize with the logs, cache and capability-string object of its own.
TEST(DisplaySystemStartTest, InitializeRecordsTheClientAfterTheCacheIsNamed) {
  struct Case {
    const char* client;
    const char* tag;
  };
  // "Calibrator" becomes "Cal", so the tag keeps at most three characters.
  for (const Case& c : {Case{"SDK", "SDK"}, Case{"Calibrator", "Cal"}}) {
    SCOPED_TRACE(c.client);
    ASSERT_EQ(g_cache, nullptr);
    ScopedSdkKeys keys;
    auto* system = new CHVODisplaySystem();
    EXPECT_EQ(system->Initialize(c.client), 1);
    ASSERT_NE(g_cache, nullptr);
    // Both clients expect the same mapping name, so the cache's name does not depend on the
    // client.
    EXPECT_STREQ(g_cache->MappingName(), "_TestEnumerator_Caching");
    EXPECT_NE(g_capstring, nullptr);
    EXPECT_EQ(std::string(g_clientTag, strnlen(g_clientTag, sizeof(g_clientTag))), c.tag);
    EXPECT_EQ(g_clientTag[3], '\0');
    EXPECT_STREQ(g_sdkRegistryKey, "Software\\Halvern Optics\\SDK");
    EXPECT_EQ(std::string(g_clientRegistryKey),
              std::string("Software\\Halvern Optics\\SDK\\") + c.client);
    system->Release();
    EXPECT_EQ(g_cache, nullptr);
    EXPECT_EQ(g_capstring, nullptr);
  }
}

}  // namespace
