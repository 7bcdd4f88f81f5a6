/*
 * Drives CEnumeration over a fake Windows machine and the scripted test back-end, then reads the
 * cache to see which monitor record each display got. Each test describes Windows' adapters and
 * monitors through Machine() and the registry model keys. It queues displays on the back-end with
 * AddDisplay and calls Run, which loads the back-end library and enumerates. Displays matched to a
 * Windows monitor take that monitor's slot. Orphans, which match none, are probed for DDC/CI,
 * counted only if they answer, and otherwise give their slot back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/edid_revisions.h"
#include "sdk/display_info_codes.h"
#include "sdk/display_system.h"
#include "sdk/enumeration.h"
#include "tests/sdk/enumeration_fixture.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/sdk/support/test_display.h"
#include "tests/sdk/support/test_driver.h"

namespace {

using namespace enumeration_fixture;
namespace layout = cache_layout;

constexpr const char kModelA[] = "JXT0A01";
constexpr const char kModelB[] = "JXT0B02";

std::string SlotText(int slot, size_t offset, size_t size) {
  return ReadCacheText(CacheSlot(slot), offset, size);
}

// The model part chooses the registry model key. The driver part must equal an instance's Driver
// value, and the third adapter below shows that case is ignored.
FakeDevice Monitor(const std::string& adapter, int index, const std::string& model,
                   const std::string& driver) {
  FakeDevice monitor;
  monitor.name = adapter + "\\Monitor" + std::to_string(index);
  monitor.description = "Generic PnP Monitor";
  monitor.id = "MONITOR\\" + model + "\\" + driver;
  return monitor;
}

FakeDevice Adapter(int number, const std::string& description) {
  FakeDevice adapter;
  adapter.name = "\\\\.\\DISPLAY" + std::to_string(number);
  adapter.description = description;
  adapter.id = "PCI\\VEN_1002&DEV_0000";
  return adapter;
}

class MonitorEnumerationTest : public EnumerationTest {
 protected:
  CScopedDriverRegistry registry_;  // empty until SetUp enters the test back-ends
  void SetUp() override {
    InstallTestDrivers();
    driver_ = TestDriver("amd");
    // The back-end is pointed at the same system that the global replacement installs.
    driver_->SetDisplaySystem(&system_);
  }

  // A display of the test back-end on `portKey` with a simulated monitor.
  std::shared_ptr<CTestDisplay> AddDisplay(int portKey, const std::vector<uint8_t>& edid,
                                           bool ddcci = true) {
    auto display = std::make_shared<CTestDisplay>(portKey);
    // Queued for the back-end to add during enumeration; the simulated monitor on the same port
    // key answers EDID and DDC/CI reads.
    driver_->displaysToAdd.emplace_back(portKey, display);
    driver_->monitors[portKey] = MakeMonitor(edid, ddcci);
    return display;
  }

  // Windows shows one monitor of model A, on adapter 1, with `edid` in the registry.
  void ShowOneMonitor(const std::vector<uint8_t>& edid) {
    ASSERT_TRUE(modelA_.AddInstance("0001", "{guid}\\0001", edid));
    FakeDevice adapter = Adapter(1, "Test Adapter");
    adapter.monitors.push_back(Monitor(adapter.name, 0, kModelA, "{guid}\\0001"));
    Machine().adapters = {adapter};
  }

  // LoadLib must come first; the cache-hit test skips Run, and with it the back-end, altogether.
  int32_t Run() {
    driver_->LoadLib();
    CEnumeration enumeration(&system_);
    return enumeration.Enumerate(driver_);
  }

  CHVODisplaySystem system_;
  ScopedReplacement<CHVODisplaySystem*> globalSystem_{g_displaySystem, &system_};
  CTestDriver* driver_ = nullptr;
  MonitorModelKey modelA_{kModelA};
  MonitorModelKey modelB_{kModelB};
};

// Adapter 1 has no monitor, adapters 2 and 3 one each: every display must get its own
// monitor's slot, adapter name and registry revision.
TEST_F(MonitorEnumerationTest, MatchedDisplaysTakeTheirMonitorsSlotAndAdapterName) {
  // Only A is built with revision 4, so slot 1 reading 4 below shows the revision comes from that
  // monitor's registry EDID.
  const auto edidA = MakeEdid("AAA", 1, 4);
  const auto edidB = MakeEdid("BBB", 2);
  ASSERT_TRUE(modelA_.AddInstance("0001", "{guid}\\0001", edidA, "Monitor A"));
  ASSERT_TRUE(modelB_.AddInstance("0002", "{guid}\\0002", edidB));
  FakeDevice empty = Adapter(1, "AMD Radeon");
  FakeDevice second = Adapter(2, "AMD Radeon");
  second.monitors.push_back(Monitor(second.name, 0, kModelA, "{guid}\\0001"));
  FakeDevice third = Adapter(3, "AMD Radeon");
  // Upper-case GUID here against lower case in the registry, so matching must ignore case.
  third.monitors.push_back(Monitor(third.name, 0, kModelB, "{GUID}\\0002"));
  Machine().adapters = {empty, second, third};
  // Two monitors across three adapters; adapter 1 has none, so slot numbers follow monitors, not
  // adapters.
  Machine().monitorCount = 2;
  auto a = AddDisplay(0x10001, edidA);
  auto b = AddDisplay(0x20001, edidB);

  EXPECT_EQ(Run(), 2);
  // Display a (port 0x10001) shares model A's EDID and gets slot 1; display b shares model B's and
  // gets slot 2.
  EXPECT_EQ(a->GetCacheIndex(), 1);
  EXPECT_EQ(b->GetCacheIndex(), 2);
  char name[64] = {};
  int capacity = sizeof(name);
  a->GetDeviceName(name, &capacity);
  EXPECT_STREQ(name, "\\\\.\\DISPLAY2");
  capacity = sizeof(name);
  b->GetDeviceName(name, &capacity);
  EXPECT_STREQ(name, "\\\\.\\DISPLAY3");
  EXPECT_EQ(SlotText(1, layout::kMonitorDeviceName, layout::kMonitorDeviceNameSize),
            "\\\\.\\DISPLAY2\\Monitor0");
  EXPECT_EQ(SlotText(1, layout::kMonitorDescription, layout::kMonitorDescriptionSize), "Monitor A");
  EXPECT_EQ(ReadCacheInt32(CacheSlot(2), layout::kPortNo), 0x20001);
  EXPECT_EQ(EdidRevisionOf(1), 4) << "the revision Windows stored";
  EXPECT_EQ(EdidRevisionOf(2), 3);
  EXPECT_EQ(ReadCacheInt32(CacheBlock(), layout::kDisplayCount), 2);
  EXPECT_EQ(ReadCacheInt32(CacheBlock(), layout::kValidFlag), 1);
  EXPECT_EQ(g_portsPerCard, 16u) << "a Radeon adapter probes 16 outputs per card";
}

TEST_F(MonitorEnumerationTest, AClonedPortIsNotCountedTwice) {
  const auto edid = MakeEdid("AAA", 1);
  ASSERT_NO_FATAL_FAILURE(ShowOneMonitor(edid));
  AddDisplay(0x10001, edid);
  // Same EDID as the first display, so it matches the same Windows monitor, is counted once, and
  // is pointed at that monitor's slot.
  auto clone = AddDisplay(0x20001, edid);

  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(Logged("This display has already been enumerated.\n"));
  EXPECT_EQ(clone->GetCacheIndex(), 1);
}

// Displays that match no Windows monitor: counted only when they report an MCCS version.
TEST_F(MonitorEnumerationTest, OrphanDisplaysAreProbedForTheirMccsVersion) {
  struct Case {
    const char* name;
    bool ddcci;
    int32_t count;
    int cacheIndex;
    int slot;  // where the orphan's record stays
  };
  // The answering orphan is counted and moved into slot 1. The silent one stays uncounted with
  // cache index 0, and its record is left in slot 5, the first orphan slot when no Windows monitor
  // exists.
  for (const Case& c : {Case{"answers 2.2", true, 1, 1, 1}, Case{"silent", false, 0, 0, 5}}) {
    SCOPED_TRACE(c.name);
    // A fresh cache per case, with g_cache repointed by hand.
    cache_ = std::make_unique<CCaching>();
    g_cache = cache_.get();
    driver_->ResetScript();
    Machine().adapters = {Adapter(1, "Test Adapter")};
    auto display = AddDisplay(0x10001, MakeEdid("ORP", 9), c.ddcci);

    EXPECT_EQ(Run(), c.count);
    EXPECT_EQ(display->GetCacheIndex(), c.cacheIndex);
    const int slot = c.slot;
    EXPECT_EQ(SlotText(slot, layout::kMonitorDescription, layout::kMonitorDescriptionSize),
              "Hot Plugged Monitor");
    EXPECT_EQ(CacheSlot(slot)[layout::kDdcCiFlag], c.ddcci ? 1 : 0);
    if (c.ddcci) {
      EXPECT_EQ(CacheSlot(5)[layout::kEnumeratedFlag], 0) << "the orphan slot moved to slot 1";
      int type = 0, maximum = 0, current = 0;
      EXPECT_EQ(display->GetVCPRange(0xDF, &type, &maximum, &current), 1)
          << "DDC/CI goes through slot 1";
      // 0x0202 holds 2.2 as one byte each for major and minor.
      EXPECT_EQ(current, 0x0202);
    }
  }
}

// A silent orphan gives its slot back before the next orphan takes it over, so it never reads
// that display's EDID as its own.
TEST_F(MonitorEnumerationTest, ARejectedOrphanGivesItsSlotBack) {
  const auto edid = MakeEdid("AAA", 1);
  ASSERT_NO_FATAL_FAILURE(ShowOneMonitor(edid));
  auto matched = AddDisplay(0x10001, edid);
  // The silent orphan at 0x20001 is probed first and takes slot 5, then must release it to the
  // answering orphan at 0x30001.
  auto silent = AddDisplay(0x20001, MakeEdid("ORA", 1), false);
  const auto answeringEdid = MakeEdid("ORB", 2);
  auto answering = AddDisplay(0x30001, answeringEdid);

  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(matched->GetCacheIndex(), 1);
  EXPECT_EQ(silent->GetCacheIndex(), 0);
  EXPECT_EQ(answering->GetCacheIndex(), 5);
  EXPECT_EQ(ReadCacheInt32(CacheSlot(5), layout::kPortNo), 0x30001);
  // Slot 5 holds the answering display's EDID in full, so nothing from the silent display's probe
  // remains there.
  EXPECT_EQ(std::memcmp(CacheSlot(5) + layout::kEdid, answeringEdid.data(), layout::kEdidSize), 0);
  char pnpId[16] = {};
  int size = sizeof pnpId;
  silent->GetDisplayInfo(display_info::kPnpId, pnpId, &size);
  // The silent display must not report the answering display's pnp id and product as its own.
  EXPECT_STRNE(pnpId, "ORB0002");
}

// A card count beyond what any back-end can hold is not believed: no card is probed.
TEST_F(MonitorEnumerationTest, MoreThan64CardsAreRefused) {
  // 64 is the largest count accepted, 65 the first refused.
  for (const int32_t cards : {64, 65}) {
    SCOPED_TRACE(cards);
    cache_ = std::make_unique<CCaching>();
    g_cache = cache_.get();
    driver_->ResetScript();
    Machine().adapters = {Adapter(1, "Test Adapter")};
    AddDisplay(0x10001, MakeEdid("ORP", 9));
    driver_->cardCount = cards;
    const bool refused = cards > 64;
    EXPECT_EQ(Run(), refused ? 0 : 1);
    EXPECT_EQ(driver_->Calls("GetEdid"), refused ? 0 : 1);
    // The cache block's GPU count is the reported count when accepted and 0 when refused.
    EXPECT_EQ(ReadCacheInt32(CacheBlock(), layout::kGpuCount), refused ? 0 : 64);
  }
  EXPECT_TRUE(
      Logged("[CEnumeration::enumerateMethod2] 65 cards reported, more than 64: none is probed\n"));
}

// Five Windows monitors fill slots 1 to 5: an orphan must not overwrite the fifth.
TEST_F(MonitorEnumerationTest, OrphansStartAfterTheCollectedMonitors) {
  FakeDevice adapter = Adapter(1, "Test Adapter");
  for (int m = 0; m < 5; ++m)
    adapter.monitors.push_back(Monitor(adapter.name, m, kModelA, "{none}"));
  Machine().adapters = {adapter};
  Machine().monitorCount = 5;
  auto display = AddDisplay(0x10001, MakeEdid("ORP", 9));
  driver_->LoadLib();
  CEnumeration enumeration(&system_);
  // Runs the monitor collection alone so the next orphan slot can be read before the probe stage.
  ASSERT_EQ(enumeration.GetDisplayMonitorInfo(driver_), 1);
  EXPECT_EQ(enumeration.NextOrphanSlot(), 6);
  EXPECT_EQ(enumeration.enumerateMethod2(driver_, 0), 1);
  EXPECT_EQ(display->GetCacheIndex(), 1) << "the single counted display moves to slot 1";
  // Slot 6 stays empty because the orphan, once counted, moved to slot 1.
  EXPECT_EQ(SlotText(6, layout::kMonitorDescription, layout::kMonitorDescriptionSize), "");
}

TEST_F(MonitorEnumerationTest, AnEmptyEdidNeverMatches) {
  // An all-zero EDID on both sides must not count as a match.
  const std::vector<uint8_t> zero(128, 0);
  ASSERT_NO_FATAL_FAILURE(ShowOneMonitor(zero));
  auto display = AddDisplay(0x10001, zero, false);
  EXPECT_EQ(Run(), 1) << "only the Windows monitor no display claimed";
  EXPECT_EQ(SlotText(5, layout::kMonitorDescription, layout::kMonitorDescriptionSize),
            "Hot Plugged Monitor")
      << "an orphan, not record 0 or 1";
  EXPECT_EQ(display->GetCacheIndex(), 0) << "silent, so it gave the orphan slot back";
  EXPECT_FALSE(Logged("Association success. Display number for this monitor is 0\n"));
}

TEST_F(MonitorEnumerationTest, AValidCacheAnswersWithoutTheBackEnd) {
  // A valid flag and a count of 3 in the cache block are enough for Enumerate to answer 3 without
  // asking the back-end.
  WriteCacheInt32(CacheBlock(), layout::kDisplayCount, 3);
  WriteCacheInt32(CacheBlock(), layout::kValidFlag, 1);
  CEnumeration enumeration(&system_);
  EXPECT_EQ(enumeration.Enumerate(driver_), 3);
  EXPECT_EQ(driver_->Calls("GetCardInfo"), 0);
  EXPECT_EQ(driver_->Calls("GetEdid"), 0);
}

TEST_F(MonitorEnumerationTest, OtherWindowsVersionsTakeSlotsInPortOrder) {
  // Under an unrecognised Windows version, slots follow port order and the adapter name is written
  // as "\\.\Display" plus a number.
  g_osVersion = WIN_VER_OTHER;
  AddDisplay(0x10001, MakeEdid("AAA", 1));
  AddDisplay(0x20001, MakeEdid("BBB", 2));
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(ReadCacheInt32(CacheSlot(1), layout::kPortNo), 0x10001);
  EXPECT_EQ(ReadCacheInt32(CacheSlot(2), layout::kPortNo), 0x20001);
  EXPECT_EQ(SlotText(1, layout::kAdapterDeviceName, layout::kAdapterDeviceNameSize),
            "\\\\.\\Display1");
}

}  // namespace
