// The DDC/CI message layer and the MCCS-version display information against a simulated monitor
// built from a lab description: the test back-end frames every request as on the bus (with the
// checksum) and reads the monitor's replies from its read address.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ddcci/ddcci_messages.h"
#include "sdk/display_info.h"
#include "sdk/display_info_codes.h"
#include "sim/lab/lab_file.h"
#include "sim/lab/sim_monitor.h"
#include "tests/sdk/ddcci_test_fixture.h"

namespace {

using ddcci_test::Bytes;
using ddcci_test::DdcciTest;
using ddcci_test::Waits;
using Wait = std::vector<uint32_t>;

constexpr int kPort = 0x21;  // the fixture's display

// A one-monitor lab: VCP 0x10 (type 1, maximum 0x64, current 0x32) plus `extra` fields of the
// monitor, e.g. `"faults": {...}` or `"mccs_version": "3.1"`.
LabMonitor MonitorFromLab(const std::string& extra) {
  const std::string text =
      R"~({"name": "ddcci", "gpus": [{"vendor": "nvidia", "outputs": [{"id": 0, "monitor": {
        "edid": {"pnp_id": "EIZ", "product_code": 9031, "serial_number": 1},
        "vcp": [{"code": "0x10", "type": 1, "maximum": 100, "current": 50}])~" +
      (extra.empty() ? std::string() : ", " + extra) + "}}]}]}";
  LabFile lab;
  std::string error;
  EXPECT_TRUE(ParseLabFile(text, &lab, &error)) << error;
  return lab.Monitors().empty() ? LabMonitor() : *lab.Monitors()[0];
}

// A reply's checksum: 0x50 XOR every byte before it.
bool ReplyChecksumOk(const uint8_t* reply) {
  const size_t length = reply[1] & 0x7F;
  uint8_t sum = ddcci::kVirtualHost;
  for (size_t i = 0; i < length + 2; ++i) sum ^= reply[i];
  return sum == reply[length + 2];
}

class SimMonitorTest : public DdcciTest {
 protected:
  // Puts a fresh monitor of the lab on the display's port and forgets the traffic so far.
  SimMonitor& Attach(const std::string& extra) {
    driver_.ResetScript();
    Waits().clear();
    monitor_ = std::make_shared<SimMonitor>(MonitorFromLab(extra));
    driver_.monitors[kPort] = monitor_;
    return *monitor_;
  }
  uint16_t Current(uint8_t code) const {
    uint16_t value = 0;
    EXPECT_TRUE(monitor_->CurrentValue(code, &value));
    return value;
  }

  std::shared_ptr<SimMonitor> monitor_;
};

TEST_F(SimMonitorTest, GetVcpPacksTheMonitorsMaximumAndCurrent) {
  MarkSlot(true);
  SimMonitor& monitor = Attach("");
  EXPECT_EQ(display_.GetVCP(0x10), 0x00640032);
  EXPECT_EQ(Waits(), Wait({100}));
  EXPECT_EQ(monitor.WriteCount(), 1u);
  ASSERT_EQ(driver_.sentPayloads.size(), 1u);
  EXPECT_EQ(driver_.sentPayloads[0], Bytes({0x51, 0x82, 0x01, 0x10}));
}

// Each monitor behaviour, first through GetVCP (which asks again after a rejected reply), then,
// on a fresh monitor, through getRange (which reads again after one). Both take one judge.
struct FaultCase {
  const char* what;
  const char* faults;
  int getVcp;
  Wait getVcpWaits;
  uint32_t getVcpWrites;  // requests the monitor took
  int getVcpReads;
  int range;
  int type, maximum, current;  // -1: left untouched
  int rangeReads;
  Wait rangeWaits;
};

const Wait kFiveRejectedReads = {20, 20, 20, 20, 20, 40, 20, 60, 20, 80};
const Wait kFourRejectedAttempts = {100, 40, 100, 40, 100, 40, 100};

const FaultCase kFaultCases[] = {
    {"no fault", "{}", 0x00640032, {100}, 1, 1, 1, 1, 100, 50, 1, {20, 20}},
    {"no answer", R"~({"no_answer": true})~", 0, {40, 40, 40}, 0, 0, 0, -1, -1, -1, 0, {}},
    // Requests before the third are taken but their reads are not acknowledged: GetVCP reads
    // six times per attempt and sends again; getRange sends once and stops at the failed read.
    {"answers from the third request",
     R"~({"answer_from_attempt": 3})~",
     0x00640032,
     {100, 40, 100, 40, 100},
     3,
     13,
     0,
     0,
     0,
     0,
     1,
     {20, 20}},
    // The reply for another code and then null messages: all rejected.
    {"wrong echoed code", R"~({"wrong_code": true})~", 0, kFourRejectedAttempts, 4, 4, 0, 0, 0, 0,
     5, kFiveRejectedReads},
    {"result code 1", R"~({"result_code_1": true})~", 0, {100}, 1, 1, 0, 0, 0, 0, 1, {20, 20}},
    // A spoiled checksum is a rejected reply: GetVCP asks again and gets a good one; getRange
    // reads again and finds only null messages behind it.
    {"bad checksum once",
     R"~({"bad_checksum": "once"})~",
     0x00640032,
     {100, 40, 100},
     2,
     2,
     0,
     0,
     0,
     0,
     5,
     kFiveRejectedReads},
    {"bad checksum", R"~({"bad_checksum": "always"})~", 0, kFourRejectedAttempts, 4, 4, 0, 0, 0, 0,
     5, kFiveRejectedReads},
    {"corrupt length", R"~({"corrupt_length": true})~", 0, kFourRejectedAttempts, 4, 4, 0, 0, 0, 0,
     5, kFiveRejectedReads},
};

TEST_F(SimMonitorTest, MonitorBehaviours) {
  MarkSlot(true);
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.what);
    const std::string faults = std::string(R"~("faults": )~") + c.faults;
    SimMonitor& reading = Attach(faults);
    EXPECT_EQ(display_.GetVCP(0x10), c.getVcp);
    EXPECT_EQ(Waits(), c.getVcpWaits);
    EXPECT_EQ(reading.WriteCount(), c.getVcpWrites);
    EXPECT_EQ(driver_.Calls("GetData"), c.getVcpReads);

    SimMonitor& ranging = Attach(faults);
    uint8_t request[300] = {}, reply[300] = {};
    int requestLength = 10, replyLength = 12;
    int type = -1, maximum = -1, current = -1;
    EXPECT_EQ(display_.getRange(0x10, &type, &maximum, &current, request, &requestLength, reply,
                                &replyLength),
              c.range);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(maximum, c.maximum);
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(driver_.Calls("GetData"), c.rangeReads);
    EXPECT_EQ(Waits(), c.rangeWaits);
    EXPECT_EQ(ranging.WriteCount(), c.getVcpWrites == 0 ? 0u : 1u);
    if (c.range == 1) {
      EXPECT_TRUE(ReplyChecksumOk(reply));
    }
  }
  EXPECT_TRUE(Logged(sdkLog_, "SENDCOMMAND failed\n"));
  EXPECT_TRUE(Logged(sdkLog_, "GETDATA failed\n"));
}

TEST_F(SimMonitorTest, SetVcpReachesTheMonitor) {
  MarkSlot(true);
  SimMonitor& monitor = Attach("");
  uint8_t buffer[8] = {};
  int length = 0;
  EXPECT_EQ(display_.SetVCP(0x10, 0x28, buffer, &length), 1);
  EXPECT_EQ(monitor.WriteCount(), 1u);
  EXPECT_EQ(Current(0x10), 0x28);
  EXPECT_EQ(display_.GetVCP(0x10), 0x00640028);
}

TEST_F(SimMonitorTest, SetVcpOnASlotWithoutDdcCiSendsNothing) {
  MarkSlot(false);
  SimMonitor& monitor = Attach("");
  uint8_t buffer[8] = {};
  int length = 0;
  EXPECT_EQ(display_.SetVCP(0x10, 0x28, buffer, &length), 1);
  EXPECT_EQ(monitor.WriteCount(), 0u);
  EXPECT_EQ(Current(0x10), 0x32);
  EXPECT_TRUE(driver_.sentPayloads.empty());
}

// Display information 109 reads VCP 0xDF: "%d.%d" of the current value's high byte and the
// maximum's low byte. Each case pins both values the monitor answers, then the text.
struct MccsCase {
  const char* what;
  const char* extra;
  int range;
  int maximum, current;  // -1: left untouched
  const char* text;
};

const MccsCase kMccsCases[] = {
    {"version 2.2", R"~("mccs_version": "2.2")~", 1, 0x0002, 0x0202, "2.2"},
    {"version 3.1", R"~("mccs_version": "3.1")~", 1, 0x0001, 0x0301, "3.1"},
    {"no DDC/CI", R"~("ddcci": false)~", 0, -1, -1, "0.0"},
};

class MccsVersionTest : public SimMonitorTest, public ::testing::WithParamInterface<MccsCase> {};

TEST_P(MccsVersionTest, TextFollowsTheMonitorsAnswer) {
  const MccsCase& c = GetParam();
  MarkSlot(true);
  Attach(c.extra);
  int type = -1, maximum = -1, current = -1;
  EXPECT_EQ(display_.GetVCPRange(0xDF, &type, &maximum, &current), c.range);
  EXPECT_EQ(maximum, c.maximum);
  EXPECT_EQ(current, c.current);
  if (c.range == 1) {
    EXPECT_EQ(display_.GetVCP(0xDF), (c.maximum << 16) + c.current);
  }

  char buffer[100] = {};
  int size = sizeof buffer;
  EXPECT_EQ(GetCachedDisplayInfo(&display_, display_info::kMccsVersion, 0, buffer, &size),
            display_info::kOk);
  EXPECT_STREQ(buffer, c.text);
  // A monitor that did not answer leaves the field empty, so the next request asks again.
  EXPECT_EQ(ReadCacheText(Slot(), cache_layout::kMccsVersion, cache_layout::kMccsVersionSize),
            c.range == 1 ? c.text : "");
}

INSTANTIATE_TEST_SUITE_P(Lab, MccsVersionTest, ::testing::ValuesIn(kMccsCases),
                         [](const ::testing::TestParamInfo<MccsCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p != '\0'; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

}  // namespace
