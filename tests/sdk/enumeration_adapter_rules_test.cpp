/*
 * Table-checks ApplyAdapterRules. It takes an adapter description, a monitor description, a
 * Windows version and device state flags, and returns corrected flags. It also records in an
 * AdapterRuleState how many ports each card is probed for. The second test feeds one state through
 * two calls, showing that the state carries over from one monitor to the next.
 */
#include "sdk/enumeration_adapter_rules.h"

#include <gtest/gtest.h>

#include "sdk/os_version.h"

namespace {

TEST(AdapterRulesTest, VendorWordsCorrectFlagsAndPortsPerCard) {
  struct Case {
    const char* adapter;
    const char* monitor;
    int32_t os;
    uint32_t flags;
    uint32_t expectedFlags;
    uint32_t expectedPorts;
  };
  // For example, flags 2 become 3 on 64-bit XP but stay 2 on Windows 7, and a "Default Monitor"
  // row returns 0. Ports per card comes out as 5, 3 or 16 depending on the adapter words, with 5
  // whenever no word matches exactly, as the lowercase row shows.
  const Case cases[] = {
      {"NVIDIA GeForce", "Generic", WIN_VER_XP_64, 2, 3, 5},
      {"NVIDIA GeForce", "Generic", WIN_VER_7, 2, 2, 5},
      {"NVIDIA GeForce", "Generic", WIN_VER_2000, 0, 1, 5},
      {"NVIDIA GeForce", "Default Monitor", WIN_VER_2000, 0, 0, 5},
      {"Intel(R) HD Graphics", "Generic", WIN_VER_7, 0, 3, 3},
      {"Intel(R) HD Graphics", "Default Monitor", WIN_VER_7, 0, 0, 3},
      {"82865G Graphics", "Generic", WIN_VER_XP, 0, 3, 3},
      {"AMD Radeon", "Generic", WIN_VER_7, 2, 2, 16},
      {"ATI FireGL", "Generic", WIN_VER_7, 3, 3, 16},
      {"nvidia radeon", "Generic", WIN_VER_7, 2, 2, 5},  // the words are case-sensitive
      {"Matrox", "Generic", WIN_VER_7, 2, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + " / " + c.monitor);
    // A fresh state per row keeps state carried over from one row from changing the next.
    AdapterRuleState state;
    EXPECT_EQ(ApplyAdapterRules(c.adapter, c.monitor, c.os, c.flags, &state), c.expectedFlags);
    EXPECT_EQ(state.portsPerCard, c.expectedPorts);
  }
}

TEST(AdapterRulesTest, OnWindows2000OnlyTheFirstDetachedNvidiaMonitorIsTakenAsAttached) {
  AdapterRuleState state;
  // Through the shared state, only the first detached monitor becomes attached (1); the second
  // call with the same inputs gets 0.
  EXPECT_EQ(ApplyAdapterRules("NVIDIA", "Generic", WIN_VER_2000, 0, &state), 1u);
  EXPECT_EQ(ApplyAdapterRules("NVIDIA", "Generic", WIN_VER_2000, 0, &state), 0u);
  AdapterRuleState attachedFirst;
  // When the first monitor is already attached, a later detached one is not promoted either.
  EXPECT_EQ(ApplyAdapterRules("NVIDIA", "Generic", WIN_VER_2000, 1, &attachedFirst), 1u);
  EXPECT_EQ(ApplyAdapterRules("NVIDIA", "Generic", WIN_VER_2000, 0, &attachedFirst), 0u);
}

}  // namespace
