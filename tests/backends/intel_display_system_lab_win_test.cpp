// The Intel back-end as the SDK's display system reaches it: the adapter keyword picks it, the
// displays are matched to the Windows monitors through their registry EDIDs, DDC/CI goes
// through the display the system hands out, and a display no Windows monitor matches is
// probed by the enumeration itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/intel/intel_driver.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "tests/backends/intel_test_lab_win.h"
#include "tests/backends/system_lab_test_win.h"
#include "tests/lab/lab_test_paths.h"

namespace {

using IntelSystemLabTest = SystemLabTest<IntelLabTest>;

// Runs in a session of its own with two monitors side by side, so that Windows shows a monitor
// for each display, each on an adapter of its own: the GPU's two outputs are \\.\DISPLAY1
// and \\.\DISPLAY2, each the first monitor of its adapter and each a card. The adapters' text
// ("Intel(R) HD Graphics 630") names the back-end.
TEST_F(IntelSystemLabTest, TwoMonitorsAreEnumeratedAndEachMatchedToItsWindowsMonitor) {
  if (!NeedsSessionLab("intel-two-monitors.json"))
    GTEST_SKIP() << "needs a session with --screens 2 --lab sim/labs/intel-two-monitors.json";
  UseLab("intel-two-monitors.json");
  ExpectSeen(
      Enumerate(),
      {{0x10001, "EIZ2347", "25571084", 1, "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1\\Monitor0"},
       {0x10002, "SAM0B8F", "H9XZ501234", 2, "\\\\.\\DISPLAY2", "\\\\.\\DISPLAY2\\Monitor0"}});
  EXPECT_EQ(sdk_->DriverNames(), std::vector<std::string>{"intel"});
  EXPECT_EQ(sdk_->LastDriverName(), "intel");
  CardInfo card{};
  ASSERT_NE(sdk_->CreateDriver("intel"), nullptr);
  EXPECT_EQ(sdk_->CreateDriver("intel")->GetCardInfo(0, &card), 1);
  EXPECT_EQ(card.PciID, 0x8086);
  EXPECT_EQ(card.CardCount, 2);
}

// Get VCP of brightness through the DDC/CI layer reaches the lab monitor over the I2C request:
// the write to 0x6E, register 0x51, three bytes and the checksum, then the read from 0x6F.
TEST_F(IntelSystemLabTest, TwoMonitorsAnswerGetVcpThroughTheI2cRequest) {
  if (!NeedsSessionLab("intel-two-monitors.json"))
    GTEST_SKIP() << "needs a session with --screens 2 --lab sim/labs/intel-two-monitors.json";
  UseLab("intel-two-monitors.json");
  ASSERT_TRUE(sdk_->EnumerateDisplays(0));
  for (int key : {0x10001, 0x10002}) {
    SCOPED_TRACE(key);
    HVOSDK::IDisplay* display = sdk_->FindDisplay(key);
    ASSERT_NE(display, nullptr);
    const std::string monitor = key == 0x10001 ? "monitor=0x100 " : "monitor=0x101 ";
    ASSERT_EQ(display->IsDdcCiSupported(), 1);
    const size_t writes = TraceWith("WriteBlock", monitor).size();
    EXPECT_EQ(display->GetVCP(0x10), 100 << 16 | 80)
        << "the lab monitor's maximum and current brightness, packed";
    const std::vector<std::string> written = TraceWith("WriteBlock", monitor);
    ASSERT_GT(written.size(), writes);
    EXPECT_NE(written.back().find("direction=2 length=3 address=0x6E register=0x51 constants=1,2 "
                                  "data=82 01 10 AC hr=0x0"),
              std::string::npos)
        << written.back();
    const std::vector<std::string> read = TraceWith("ReadBlock", "i2c " + monitor);
    ASSERT_FALSE(read.empty());
    EXPECT_NE(read.back().find("direction=1"), std::string::npos) << read.back();
    EXPECT_NE(read.back().find("address=0x6F"), std::string::npos) << read.back();
  }
}

TEST_F(IntelSystemLabTest, OneMonitorLabIsMatchedAndProbed) {
  if (!NeedsSessionLab("intel.json"))
    GTEST_SKIP() << "needs a session with --lab sim/labs/intel.json";
  ExpectSeen(Enumerate(),
             {{0x10001, "EIZ2347", "25571084", 1, "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1\\Monitor0"}});
  EXPECT_EQ(sdk_->DriverNames(), std::vector<std::string>{"intel"});
  HVOSDK::IDisplay* display = sdk_->FindDisplay(0x10001);
  ASSERT_NE(display, nullptr);
  uint8_t* slot = CacheSlot(display->GetCacheIndex());
  ASSERT_NE(slot, nullptr);
  slot[cache_layout::kDdcCiFlag] = 0;
  display->SetDdcCiSupported(0);
  sleeps.clear();
  ASSERT_EQ(display->IsDdcCiSupported(), 1);
  EXPECT_EQ(slot[cache_layout::kDdcCiFlag], 1);
  EXPECT_EQ(sleeps, std::vector<uint32_t>{20}) << "one attempt: send, 20 ms, read";
}

// GetVCPRange reports what the DDC/CI layer's exchange gave: a refused write is a failure.
TEST_F(IntelSystemLabTest, OneMonitorGetVcpRangeFailsWhenTheDriverRefusesTheWrite) {
  if (!NeedsSessionLab("intel.json"))
    GTEST_SKIP() << "needs a session with --lab sim/labs/intel.json";
  UseLabFailing("intel.json", R"([{"method": 44, "record": "i2c"}])");
  ASSERT_TRUE(sdk_->EnumerateDisplays(0));
  HVOSDK::IDisplay* display = sdk_->FindDisplay(0x10001);
  ASSERT_NE(display, nullptr);
  uint8_t* slot = CacheSlot(display->GetCacheIndex());
  ASSERT_NE(slot, nullptr);
  slot[cache_layout::kDdcCiFlag] = 1;
  display->SetDdcCiSupported(1);
  int type = -1, maximum = -1, current = -1;
  EXPECT_EQ(display->GetVCPRange(0x10, &type, &maximum, &current), 0);
  EXPECT_FALSE(TraceWith("WriteBlock", "data=82 01 10 AC").empty()) << "the write was tried";
}

// The capability-string reader judges a segment only by the bytes its read delivered: a whole
// read gives the lab monitor's string in segments; a driver that delivers 20 bytes of each
// 38-byte segment gives none (a reply length the caller cannot trust is never taken as read).
// One enumeration per test, so one case each.
class IntelCapabilitiesLabTest : public IntelSystemLabTest {
 protected:
  // GetCapString of the lab's monitor after an enumeration of the lab with `failures`.
  int CapString(const std::string& failures, std::string* text) {
    UseLabFailing("intel.json", failures);
    EXPECT_TRUE(sdk_->EnumerateDisplays(0));
    HVOSDK::IDisplay* display = sdk_->FindDisplay(0x10001);
    EXPECT_NE(display, nullptr);
    if (display == nullptr) return -1;
    EXPECT_EQ(display->IsDdcCiSupported(), 1);
    char buffer[1024] = {};
    int length = sizeof buffer;
    const int result = display->GetCapString(buffer, &length);
    *text = buffer;
    EXPECT_FALSE(TraceWith("ReadBlock", "i2c monitor=0x100 direction=1 length=60 ").empty())
        << "segments were read";
    return result;
  }
};

TEST_F(IntelCapabilitiesLabTest, OneMonitorCapabilityStringIsReadInSegmentsThroughTheI2cRequest) {
  if (!NeedsSessionLab("intel.json"))
    GTEST_SKIP() << "needs a session with --lab sim/labs/intel.json";
  std::string text;
  EXPECT_EQ(CapString("[]", &text), 1);
  EXPECT_EQ(text, LabCapabilities("intel.json", 0));
}

TEST_F(IntelCapabilitiesLabTest, OneMonitorCapabilityStringOfShortReadsIsRefused) {
  if (!NeedsSessionLab("intel.json"))
    GTEST_SKIP() << "needs a session with --lab sim/labs/intel.json";
  std::string text;
  EXPECT_EQ(CapString(R"([{"method": 43, "record": "i2c", "hresult": 0, "delivered": 20}])", &text),
            0);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(TraceWith("ReadBlock", " delivered=20 ").empty());
}

// The display of another monitor matches no Windows monitor of this session: it is an orphan
// that the enumeration probes with Get VCP of the MCCS version. Refused writes must not make
// it count as speaking DDC/CI. (One enumeration per test: a second finds the cache filled.)
class IntelOrphanLabTest : public IntelSystemLabTest {
 protected:
  // The DDC/CI flag of the orphan's slot after an enumeration of the lab with another monitor.
  int OrphanFlag(const std::string& failures) {
    if (!NeedsSessionLab("intel.json")) return -1;
    std::string text = ReadWholeFile(SourcePath("sim/labs/intel.json"));
    const std::string from = R"("pnp_id": "EIZ")";
    text.replace(text.find(from), from.size(), R"("pnp_id": "ORP")");
    text.replace(text.find('{'), 1, "{\"igfx_failures\": " + failures + ",");
    UseLabText(text);
    EXPECT_TRUE(sdk_->EnumerateDisplays(0));
    HVOSDK::IDisplay* display = sdk_->FindDisplay(0x10001);
    EXPECT_NE(display, nullptr);
    if (display == nullptr) return -2;
    EXPECT_FALSE(TraceWith("WriteBlock", "data=82 01 DF 63").empty())
        << "the enumeration asked for the MCCS version";
    const uint8_t* slot = CacheSlot(display->GetCacheIndex());
    return slot != nullptr ? slot[cache_layout::kDdcCiFlag] : -3;
  }
};

TEST_F(IntelOrphanLabTest, AnOrphanThatAnswersIsCountedAsMccsCapable) {
  const int flag = OrphanFlag("[]");
  if (flag == -1) GTEST_SKIP() << "needs a session with --lab sim/labs/intel.json";
  EXPECT_EQ(flag, 1);
}

TEST_F(IntelOrphanLabTest, AnOrphanWhoseWritesFailIsNotCountedAsMccsCapable) {
  const int flag = OrphanFlag(R"([{"method": 44, "record": "i2c"}])");
  if (flag == -1) GTEST_SKIP() << "needs a session with --lab sim/labs/intel.json";
  EXPECT_EQ(flag, 0);
}

}  // namespace
