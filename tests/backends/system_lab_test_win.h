// A display system made the way the tool makes it, over a back-end's lab fixture: the
// product's back-ends registered as at jx.exe's start-up, Initialize("SDK") gives it its logs,
// its cache and its capability strings, and Release takes them (and the system) away again.
// With what such a system hands out for each display and the session's lab.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "backends/product_drivers.h"
#include "sdk/cache/caching.h"
#include "sdk/display_system.h"
#include "sdk/driver_registry.h"
#include "tests/sdk/scoped_sdk_keys.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/support/scoped_replacement.h"

// What the display system hands out for one display.
struct Seen {
  int key = 0;
  std::string pnpId;
  std::string serial;
  int slot = -1;
  std::string deviceName;
  std::string monitorName;  // the Windows monitor the slot records
  int slotPortNo = 0;
};

Seen Look(int key, HVOSDK::IDisplay* display);
void ExpectSeen(const std::vector<Seen>& found, const std::vector<Seen>& expected);
// The file name of the lab whose Wine-side fixture this session wrote (lab-session.sh --lab).
std::string SessionLab();

template <class LabTest>
class SystemLabTest : public LabTest {
 protected:
  void SetUp() override {
    LabTest::SetUp();
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    RegisterProductDrivers(DriverRegistry());
    ASSERT_EQ(g_cache, nullptr) << "another test left its cache behind";
    sdk_ = new CHVODisplaySystem();
    globalSystem_.emplace(g_displaySystem, sdk_);  // the back-ends add their displays through it
    ASSERT_EQ(sdk_->Initialize("SDK"), 1);
  }
  void TearDown() override {
    if (sdk_ != nullptr) sdk_->Release();
    g_displayMap.clear();  // the published copy would keep this test's displays alive
    LabTest::TearDown();
  }

  // EnumerateDisplays(0) and what it found, in key order.
  std::vector<Seen> Enumerate() {
    EXPECT_TRUE(sdk_->EnumerateDisplays(0));
    std::vector<Seen> found;
    for (const auto& entry : sdk_->Displays())
      found.push_back(Look(entry.first, entry.second.get()));
    return found;
  }

  // The session's Wine side must be the one this test was written for; in another session it
  // is skipped, unless the session is one that must run it.
  bool NeedsSessionLab(const std::string& lab) {
    if (SessionLab() == lab) return true;
    if (std::getenv("JX_REQUIRE_SESSION_LAB") != nullptr) {
      ADD_FAILURE() << "this session wrote the fixture of \"" << SessionLab() << "\", not " << lab;
    }
    return false;
  }

  CScopedDriverRegistry registry_;
  ScopedSdkKeys keys_;  // what Initialize records
  CHVODisplaySystem* sdk_ = nullptr;
  std::optional<ScopedReplacement<CHVODisplaySystem*>> globalSystem_;
};
