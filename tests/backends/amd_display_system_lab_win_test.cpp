// The AMD back-end as the SDK's display system reaches it: the adapter keyword picks it, the
// displays are matched to the Windows monitors through their registry EDIDs, DDC/CI goes
// through the display the system hands out, and a display no Windows monitor matches is
// probed by the enumeration itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "backends/amd/amd_driver.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "tests/backends/amd_test_lab_win.h"
#include "tests/backends/system_lab_test_win.h"

namespace {

using AmdSystemLabTest = SystemLabTest<AmdLabTest>;

// The adapter's text ("AMD Radeon RX 580") names the back-end: only "amd" is asked.
TEST_F(AmdSystemLabTest, OneMonitorLabIsMatchedToTheWindowsMonitor) {
  if (!NeedsSessionLab("amd.json")) GTEST_SKIP() << "needs a session with --lab sim/labs/amd.json";
  ExpectSeen(Enumerate(),
             {{0x10001, "EIZ2347", "25571084", 1, "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1\\Monitor0"}});
  EXPECT_EQ(sdk_->DriverNames(), std::vector<std::string>{"amd"});
  EXPECT_EQ(sdk_->LastDriverName(), "amd");
}

TEST_F(AmdSystemLabTest, ProbeAndGetVcpReachTheLabMonitor) {
  if (!NeedsSessionLab("amd.json")) GTEST_SKIP() << "needs a session with --lab sim/labs/amd.json";
  ASSERT_TRUE(sdk_->EnumerateDisplays(0));
  HVOSDK::IDisplay* display = sdk_->FindDisplay(0x10001);
  ASSERT_NE(display, nullptr);
  uint8_t* slot = CacheSlot(display->GetCacheIndex());
  ASSERT_NE(slot, nullptr);
  slot[cache_layout::kDdcCiFlag] = 0;
  sleeps.clear();
  ASSERT_EQ(display->IsDdcCiSupported(), 1);
  EXPECT_EQ(slot[cache_layout::kDdcCiFlag], 1);
  EXPECT_EQ(sleeps, (std::vector<uint32_t>{20, 100})) << "one attempt: send, 20 ms, read";
  EXPECT_EQ(display->GetVCP(0x10), 100 << 16 | 80)
      << "the lab monitor's maximum and current brightness, packed";
  // 0x6E ^ 0x51 ^ 0x82 ^ 0x01 ^ 0x10 = 0xAC.
  EXPECT_FALSE(
      TraceWith("ADL_Display_DDCBlockAccess_Get", "send=6E 51 82 01 10 AC receive=0 status=0")
          .empty());
}

// The display the system hands out becomes colour-ready, and its colour engine takes the
// native primaries from the EDID in the display's cache slot (display information 126 to 129):
// with colour-temperature source 0 the gamut sent for the identity matrix is the EDID's.
TEST_F(AmdSystemLabTest, InitColorMathMakesTheDisplayColourReadyOverTheEdidsPrimaries) {
  if (!NeedsSessionLab("amd.json")) GTEST_SKIP() << "needs a session with --lab sim/labs/amd.json";
  ASSERT_TRUE(sdk_->EnumerateDisplays(0));
  HVOSDK::IDisplay* display = sdk_->FindDisplay(0x10001);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->IsColorMathReady(), 0);
  EXPECT_EQ(display->InitColorMath(0), 1);
  EXPECT_EQ(display->IsColorMathReady(), 1);
  int source = 0;
  ASSERT_EQ(display->SetColorTemperatureSource(0, &source), 1);
  const double primaries[12] = {0.64, 0.33, 1, 0.3, 0.6, 1, 0.15, 0.06, 1, 0.3127, 0.329, 1};
  EXPECT_EQ(display->SetDisplayPrimaries(primaries, 0), 0);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(display->ApplyDisplayPrimaries(identity, 0), 1);
  const std::vector<std::string> sets = Trace("ADL_Display_Gamut_Set");
  ASSERT_FALSE(sets.empty());
  // The lab's EDID: red 0.6523, 0.332, green 0.3066, 0.6123, blue 0.1484, 0.0596, white
  // 0.3134, 0.3291, each to the EDID's 10 bits and its three-decimal text.
  const std::string& line = sets.back();
  int white[2], red[2], green[2], blue[2];
  const size_t at = line.find(" white=");
  ASSERT_NE(at, std::string::npos) << line;
  ASSERT_EQ(
      std::sscanf(line.c_str() + at, " white=%d,%d red=%d,%d green=%d,%d blue=%d,%d", &white[0],
                  &white[1], &red[0], &red[1], &green[0], &green[1], &blue[0], &blue[1]),
      8)
      << line;
  const int expected[8] = {3134, 3291, 6523, 3320, 3066, 6123, 1484, 596};
  const int* got[4] = {white, red, green, blue};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i / 2][i % 2], expected[i], 15) << i << ": " << line;
}

// The displays of another lab match no Windows monitor of this session: each is an orphan
// that the enumeration probes with Get VCP of the MCCS version. Refused writes must not make
// one count as speaking DDC/CI. (One enumeration per test: a second finds the cache filled.)
class AmdOrphanLabTest : public AmdSystemLabTest {
 protected:
  // The DDC/CI flag of the first orphan slot after an enumeration of the two-adapter lab.
  int FirstOrphanFlag(const std::string& failures) {
    if (!NeedsSessionLab("amd.json")) return -1;
    UseLabFailing("amd-two-adapters.json", failures);
    EXPECT_TRUE(sdk_->EnumerateDisplays(0));
    EXPECT_EQ(sdk_->Displays().size(), 2u);
    EXPECT_FALSE(TraceWith("ADL_Display_DDCBlockAccess_Get", "send=6E 51 82 01 DF 63").empty())
        << "the enumeration asked for the MCCS version";
    const uint8_t* orphan = CacheSlot(5);
    return orphan != nullptr ? orphan[cache_layout::kDdcCiFlag] : -2;
  }
};

TEST_F(AmdOrphanLabTest, AnOrphanThatAnswersIsCountedAsMccsCapable) {
  const int flag = FirstOrphanFlag("[]");
  if (flag == -1) GTEST_SKIP() << "needs a session with --lab sim/labs/amd.json";
  EXPECT_EQ(flag, 1);
}

TEST_F(AmdOrphanLabTest, AnOrphanWhoseWritesFailIsNotCountedAsMccsCapable) {
  const int flag =
      FirstOrphanFlag(R"([{"entry": "ADL_Display_DDCBlockAccess_Get", "writes_only": true}])");
  if (flag == -1) GTEST_SKIP() << "needs a session with --lab sim/labs/amd.json";
  EXPECT_EQ(flag, 0);
}

// Runs in a session of its own with two monitors side by side, so that Windows shows a monitor
// for each accepted display, each on an adapter of its own. The adapters' text ("AMD Radeon RX
// 580", the second GPU's, whose monitors they show) names the back-end.
TEST_F(AmdSystemLabTest, TwoAdaptersGiveTheSecondAdaptersDisplaysEachMatchedToItsMonitor) {
  if (!NeedsSessionLab("amd-two-adapters.json")) {
    GTEST_SKIP() << "needs a session with --screens 2 --lab sim/labs/amd-two-adapters.json";
  }
  UseLab("amd-two-adapters.json");
  ExpectSeen(
      Enumerate(),
      {{0x10002, "EIZ2347", "25571084", 1, "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1\\Monitor0"},
       {0x30002, "SAM0B8F", "H9XZ501234", 2, "\\\\.\\DISPLAY2", "\\\\.\\DISPLAY2\\Monitor0"}});
  EXPECT_EQ(sdk_->DriverNames(), std::vector<std::string>{"amd"});
  CardInfo card{};
  ASSERT_NE(sdk_->CreateDriver("amd"), nullptr);
  EXPECT_EQ(sdk_->CreateDriver("amd")->GetCardInfo(0, &card), 1);
  EXPECT_EQ(card.CardCount, 2);
}

}  // namespace
