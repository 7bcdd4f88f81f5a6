/*
 * Exercises CHVODisplaySystem without enumeration hardware: displays go straight into its map
 * through InsertDisplay, and NamedDisplaySystem sets the driver-name list directly. The tests
 * cover walking the map, the results on an empty map and the copy rules of GetDriverNames. They
 * also cover driver info read from the last created back-end, and the logs and globals that
 * Initialize creates and Release removes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "sdk/display_interface.h"
#include "sdk/display_system.h"
#include "sdk/driver_info.h"
#include "sdk/sdk_log.h"
#include "tests/sdk/scoped_sdk_keys.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/sdk/support/test_display.h"
#include "tests/sdk/support/test_driver.h"
#include "tests/support/scoped_replacement.h"

namespace {

// Reaches the protected name list so GetDriverNames can be tested without an enumeration.
class NamedDisplaySystem : public CHVODisplaySystem {
 public:
  void SetNames(std::vector<std::string> names) { MutableDriverNames() = std::move(names); }
};

class DisplaySystemTest : public ::testing::Test {
 protected:
  CScopedDriverRegistry registry_;  // empty until SetUp enters the test back-ends
  void SetUp() override { InstallTestDrivers(); }

  void AddDisplays(std::initializer_list<int> keys) {
    for (int key : keys) system_.InsertDisplay(key, std::make_shared<CTestDisplay>(key));
  }

  NamedDisplaySystem system_;
};

TEST_F(DisplaySystemTest, EmptyMapGivesNullEverywhere) {
  EXPECT_EQ(system_.GetFirstDisplay(), nullptr);
  EXPECT_EQ(system_.GetLastDisplay(), nullptr);
  EXPECT_EQ(system_.GetNextDisplay(), nullptr);
  EXPECT_EQ(system_.GetPreviousDisplay(), nullptr);
  EXPECT_EQ(system_.GetCurrentDisplay(), nullptr);
  int count = 42;
  // With no displays the count call returns 0 and leaves the caller's value untouched.
  EXPECT_EQ(system_.GetDisplayCount(&count), 0);
  EXPECT_EQ(count, 42);
}

TEST_F(DisplaySystemTest, WalksForwardAndBackward) {
  AddDisplays({0x20001, 0x10001, 0x10002});
  ASSERT_NE(system_.GetFirstDisplay(), nullptr);
  EXPECT_EQ(system_.GetCurrentDisplay()->GetPortNo(), 0x10001);
  EXPECT_EQ(system_.GetPreviousDisplay(), nullptr) << "already at the first display";
  EXPECT_EQ(system_.GetNextDisplay()->GetPortNo(), 0x10002);
  EXPECT_EQ(system_.GetNextDisplay()->GetPortNo(), 0x20001);
  EXPECT_EQ(system_.GetNextDisplay(), nullptr);
  EXPECT_EQ(system_.GetCurrentDisplay()->GetPortNo(), 0x20001) << "current stays on the last";
  EXPECT_EQ(system_.GetPreviousDisplay()->GetPortNo(), 0x10002);
  EXPECT_EQ(system_.GetLastDisplay()->GetPortNo(), 0x20001);
  int count = 0;
  EXPECT_EQ(system_.GetDisplayCount(&count), 1);
  EXPECT_EQ(count, 3);
}

// The test back-ends have no displays, so enumeration fails, drops the display inserted beforehand
// and clears the current position, while Mode() still keeps the 2 passed in.
TEST_F(DisplaySystemTest, EnumerationWithoutBackEndsFindsNothing) {
  AddDisplays({0x10001});
  system_.GetFirstDisplay();
  EXPECT_FALSE(system_.EnumerateDisplays(2));
  EXPECT_EQ(system_.Mode(), 2);
  EXPECT_EQ(system_.GetCurrentDisplay(), nullptr);
  int count = 5;
  EXPECT_EQ(system_.GetDisplayCount(&count), 0);
  EXPECT_EQ(count, 5);
}

TEST_F(DisplaySystemTest, DriverNamesCopyAsManyAsFitAndReportAll) {
  struct Case {
    int incoming;
    int copied;
  };
  system_.SetNames({"nvidia", "amd_ddcci"});
  // count goes in as the number of buffers and comes back as the total number of names; with 5
  // buffers only the two names are copied, with 0 none are, and the call still succeeds.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{5, 2}}) {
    SCOPED_TRACE(c.incoming);
    char a[16] = {}, b[16] = {};
    char* buffers[5] = {a, b, nullptr, nullptr, nullptr};
    int count = c.incoming;
    EXPECT_TRUE(system_.GetDriverNames(buffers, &count));
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(a, c.copied >= 1 ? "nvidia" : "");
    EXPECT_STREQ(b, c.copied >= 2 ? "amd_ddcci" : "");
  }
  system_.SetNames({});
  int count = 3;
  // An empty list fails and writes 0, without touching the buffer array.
  EXPECT_FALSE(system_.GetDriverNames(nullptr, &count));
  EXPECT_EQ(count, 0);
}

TEST_F(DisplaySystemTest, DriverInfoComesFromTheLastBackEnd) {
  DriverInfo info{};
  info.version = 77;
  EXPECT_EQ(system_.GetDriverInfo(&info), 0);
  EXPECT_EQ(info.version, 77) << "left alone without a back-end";

  // Creating a back-end makes it the one GetDriverInfo reads; the record is cleared before
  // filling, so the 77 set earlier comes back as 0.
  ASSERT_NE(system_.CreateDriver("amd_ddcci"), nullptr);
  EXPECT_EQ(system_.GetDriverInfo(&info), 1);
  EXPECT_STREQ(info.name, "ATI3 DDC API");
  EXPECT_EQ(info.typeId, driver_type::kAmd);
  EXPECT_EQ(info.capabilityFlags, driver_caps::kAmdDdc);
  EXPECT_EQ(info.version, 0) << "filled from a cleared record";
}

TEST(DisplaySystemLifeTest, InitializeCreatesTheLogsAndReleaseDeletesThem) {
  ScopedSdkKeys keys;
  ASSERT_EQ(g_sdkLog, nullptr);
  auto* system = new CHVODisplaySystem();
  // Both globals point at the system so that Release's clearing of them can be seen.
  ScopedReplacement<CHVODisplaySystem*> sdkSystem(g_displaySystem, system);
  ScopedReplacement<CHVODisplaySystem*> appSystem(g_appDisplaySystem, system);
  EXPECT_EQ(system->Initialize("SDK"), 1);
  EXPECT_NE(g_sdkLog, nullptr);
  EXPECT_NE(g_ddcLog, nullptr);
  system->Release();
  EXPECT_EQ(g_sdkLog, nullptr);
  EXPECT_EQ(g_ddcLog, nullptr);
  EXPECT_EQ(g_displaySystem, nullptr);
  EXPECT_EQ(g_appDisplaySystem, nullptr);
}

}  // namespace
