/*
 * Checks the display object's DDC/CI message calls against a scripted driver: Get VCP, range
 * reads, Set VCP, raw send and receive, and reply reads. Each test sets the slot's marks, queues
 * replies or failing sends and reads on driver_, calls the display, and then checks the payloads
 * that went out, the waits recorded through the SDK's sleep and the log lines. GetVCP sends its
 * request again on each failed attempt, while GetVCPRange sends once and only reads again. Power
 * codes 0xEF and 0xF0 take their own path. A fixture with a capability-string object decides, per
 * panel, whether their values are sent or stored in the registry.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "sdk/capstring/capstring.h"
#include "sdk/ddcci/ddcci_messages.h"
#include "sdk/runtime_strings.h"
#include "sdk/sdk_keys.h"
#include "sim/lab/sim_monitor.h"
#include "tests/edid/edid_fixture.h"
#include "tests/sdk/ddcci_test_fixture.h"
#include "tests/sdk/test_registry_key.h"

namespace {

using ddcci_test::BadChecksum;
using ddcci_test::Bytes;
using ddcci_test::DdcciTest;
using ddcci_test::Reply;
using ddcci_test::Waits;
using Wait = std::vector<uint32_t>;

using GetVcpTest = DdcciTest;

TEST_F(GetVcpTest, PacksMaximumAndCurrent) {
  MarkSlot(true);
  // Maximum 0x64 and current 0x32 come back packed: maximum in the upper 16 bits, current in the
  // lower, 0x00640032.
  driver_.replies.push_back(Reply(0x10, 0x64, 0x32));
  EXPECT_EQ(display_.GetVCP(0x10), 0x00640032);
  ASSERT_EQ(driver_.sentPayloads.size(), 1u);
  EXPECT_EQ(driver_.sentPayloads[0], Bytes({0x51, 0x82, 0x01, 0x10}));
  // One 100 ms wait between the request and the read of its reply.
  EXPECT_EQ(Waits(), Wait({100}));
  EXPECT_TRUE(Logged(ddcLog_, "Get VCP Control:0x10 Port No:0x21\n"));
}

TEST_F(GetVcpTest, MonitorAnsweringFromTheThirdAttemptIsRead) {
  MarkSlot(true);
  // Each attempt reads up to six times. Twelve failing reads use up two attempts, so the third
  // request is answered; each failed attempt adds a 40 ms pause.
  driver_.failingReads = 12;  // six reads of each of the first two attempts
  driver_.replies.push_back(Reply(0x12, 100, 75));
  EXPECT_EQ(display_.GetVCP(0x12), (100 << 16) + 75);
  EXPECT_EQ(driver_.sentPayloads.size(), 3u);
  EXPECT_EQ(Waits(), Wait({100, 40, 100, 40, 100}));
}

TEST_F(GetVcpTest, FailedSendsAreRetriedWithoutReading) {
  MarkSlot(true);
  // Four failing sends use up all four attempts: nothing is read, and 40 ms separates each pair of
  // attempts.
  driver_.failingSends = 4;
  driver_.replies.push_back(Reply(0x10, 1, 1));
  EXPECT_EQ(display_.GetVCP(0x10), 0);
  EXPECT_EQ(driver_.Calls("GetData"), 0);
  EXPECT_EQ(Waits(), Wait({40, 40, 40}));
}

TEST_F(GetVcpTest, SlotWithoutDdcCiSendsNothing) {
  // Without the DDC/CI mark nothing goes out, yet the four attempts keep their three 40 ms pauses.
  MarkSlot(false);
  EXPECT_EQ(display_.GetVCP(0x10), 0);
  EXPECT_TRUE(driver_.sentPayloads.empty());
  EXPECT_EQ(Waits(), Wait({40, 40, 40}));
}

TEST_F(GetVcpTest, SilentMonitorGivesZeroAfterFourAttempts) {
  MarkSlot(true);
  EXPECT_EQ(display_.GetVCP(0x10), 0);
  // Four attempts with six reads each make the 24 GetData calls.
  EXPECT_EQ(driver_.sentPayloads.size(), 4u);
  EXPECT_EQ(driver_.Calls("GetData"), 24);
}

// Each reply is judged: a rejected one counts as a failed attempt and the request goes out
// again; result code 1 ends the reading at once.
TEST_F(GetVcpTest, RepliesAreJudged) {
  struct Case {
    const char* what;
    std::vector<std::string> replies;
    int value;
    size_t sends;
    Wait waits;
  };
  const std::string good = Reply(0x10, 100, 50);
  // Each rejected reply costs one attempt: a 40 ms pause, a new send and another 100 ms wait.
  // After four rejections the fifth queued reply is never read and the value is 0.
  const Case cases[] = {
      {"accepted at once", {good}, 0x00640032, 1, {100}},
      {"bad checksum, then the reply",
       {BadChecksum(Reply(0x10, 1, 1)), good},
       0x00640032,
       2,
       {100, 40, 100}},
      {"another code, then the reply", {Reply(0x11, 1, 1), good}, 0x00640032, 2, {100, 40, 100}},
      {"null message, then the reply",
       {Bytes({0x6E, 0x80, 0xBE}), good},
       0x00640032,
       2,
       {100, 40, 100}},
      {"unknown result code, then the reply",
       {Reply(0x10, 1, 1, 2), good},
       0x00640032,
       2,
       {100, 40, 100}},
      {"result code 1 ends at once", {Reply(0x10, 1, 1, 1), good}, 0, 1, {100}},
      {"four rejected replies",
       {Reply(0x11, 1, 1), Reply(0x11, 1, 1), Reply(0x11, 1, 1), Reply(0x11, 1, 1), good},
       0,
       4,
       {100, 40, 100, 40, 100, 40, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    driver_.ResetScript();
    Waits().clear();
    MarkSlot(true);
    for (const std::string& reply : c.replies) driver_.replies.push_back(reply);
    EXPECT_EQ(display_.GetVCP(0x10), c.value);
    EXPECT_EQ(driver_.sentPayloads.size(), c.sends);
    EXPECT_EQ(Waits(), c.waits);
  }
}

struct RangeCase {
  const char* what;
  // A reply is accepted only when its checksum, echoed code and result code are right; a wrong one
  // is read again without sending again.
  std::vector<std::string> replies;  // an empty string: that read fails
  int result;
  int type, maximum, current;
  int reads;
  Wait waits;
};

// Each row checks one reply kind. Every read costs two waits. In the last row, from the third read
// on, the second wait grows by 20 ms each time: 40, 60, 80.
const RangeCase kRangeCases[] = {
    {"first reply accepted", {Reply(0x10, 100, 50, 0, 1)}, 1, 1, 100, 50, 1, {20, 20}},
    {"null message, then the reply",
     {Bytes({0x6E, 0x80, 0, 0, 0x10}), Reply(0x10, 100, 50)},
     1,
     0,
     100,
     50,
     2,
     {20, 20, 20, 20}},
    {"wrong echoed code, then the reply",
     {Reply(0x12, 1, 1), Reply(0x10, 0x1234, 0x0102)},
     1,
     0,
     0x1234,
     0x0102,
     2,
     {20, 20, 20, 20}},
    {"read address echoed with 0xFF",
     {Bytes({0x6F, 0xFF, 0x02, 0, 0x10}), Reply(0x10, 9, 8)},
     1,
     0,
     9,
     8,
     2,
     {20, 20, 20, 20}},
    {"bad checksum, then the reply",
     {BadChecksum(Reply(0x10, 1, 1)), Reply(0x10, 100, 50)},
     1,
     0,
     100,
     50,
     2,
     {20, 20, 20, 20}},
    {"unknown result code, then the reply",
     {Reply(0x10, 1, 1, 2), Reply(0x10, 100, 50)},
     1,
     0,
     100,
     50,
     2,
     {20, 20, 20, 20}},
    {"result code 1 ends at once",
     {Reply(0x10, 100, 50, 1), Reply(0x10, 100, 50)},
     0,
     0,
     0,
     0,
     1,
     {20, 20}},
    {"a failed read ends the reading", {"", Reply(0x10, 100, 50)}, 0, 0, 0, 0, 1, {20, 20}},
    {"five rejected replies",
     {Reply(0x11, 1, 1), Reply(0x11, 1, 1), Reply(0x11, 1, 1), Reply(0x11, 1, 1),
      Reply(0x11, 1, 1)},
     0,
     0,
     0,
     0,
     5,
     {20, 20, 20, 20, 20, 40, 20, 60, 20, 80}},
};

using GetRangeTest = DdcciTest;

TEST_F(GetRangeTest, Replies) {
  for (const RangeCase& c : kRangeCases) {
    driver_.ResetScript();
    Waits().clear();
    MarkSlot(true);
    // Empty strings in a row become failing reads on the driver instead of queued replies.
    int failing = 0;
    for (const std::string& reply : c.replies) {
      if (reply.empty())
        ++failing;
      else
        driver_.replies.push_back(reply);
    }
    driver_.failingReads = failing;
    driver_.failedReads = 0;
    int type = -1, maximum = -1, current = -1;
    EXPECT_EQ(display_.GetVCPRange(0x10, &type, &maximum, &current), c.result) << c.what;
    EXPECT_EQ(type, c.type) << c.what;
    EXPECT_EQ(maximum, c.maximum) << c.what;
    EXPECT_EQ(current, c.current) << c.what;
    // A read is counted both when GetData is called and when the driver fails it.
    EXPECT_EQ(driver_.Calls("GetData") + driver_.failedReads, c.reads) << c.what;
    EXPECT_EQ(Waits(), c.waits) << c.what;
    // A range read never sends its request again, whatever the replies were.
    ASSERT_EQ(driver_.sentPayloads.size(), 1u) << c.what;
    EXPECT_EQ(driver_.sentPayloads[0], Bytes({0x51, 0x82, 0x01, 0x10})) << c.what;
  }
}

TEST_F(GetRangeTest, BadArgumentsSendNothing) {
  MarkSlot(true);
  int type = 0, maximum = 0, current = 0;
  // A code above 0xFF or below 0, or a null output, is refused before anything is sent.
  EXPECT_EQ(display_.GetVCPRange(256, &type, &maximum, &current), 0);
  EXPECT_EQ(display_.GetVCPRange(0x10, nullptr, &maximum, &current), 0);
  EXPECT_EQ(display_.GetVCPRange(-1, &type, &maximum, &current), 0);
  uint8_t request[16] = {}, reply[16] = {};
  int requestLength = 10, replyLength = 9;
  // The request and reply lengths given here are refused by getRange as bad arguments too.
  EXPECT_EQ(display_.getRange(0x10, &type, &maximum, &current, request, &requestLength, reply,
                              &replyLength),
            0);
  EXPECT_TRUE(driver_.sentPayloads.empty());
  EXPECT_TRUE(Logged(sdkLog_, "Leaving getRange with Err Bad args\n"));
}

TEST_F(GetRangeTest, DisplayWithoutDdcCiAnswersType255WithoutSending) {
  MarkSlot(false);
  int type = 0, maximum = 7, current = 7;
  // Without DDC/CI the call succeeds with type 255 and zeros, sends nothing and waits for nothing.
  EXPECT_EQ(display_.GetVCPRange(0x10, &type, &maximum, &current), 1);
  EXPECT_EQ(type, 255);
  EXPECT_EQ(maximum, 0);
  EXPECT_EQ(current, 0);
  EXPECT_TRUE(driver_.sentPayloads.empty());
  EXPECT_TRUE(Waits().empty());
}

TEST_F(GetRangeTest, PowerCodesAndSlotMarksReachTheMonitor) {
  // VCP 0xEF and 0xF0 always go out; so does any code once the slot's DDC/CI byte is set, even
  // while the display's own flag is still 0.
  for (int code : {0xEF, 0xF0}) {
    MarkSlot(false);
    driver_.ResetScript();
    driver_.replies.push_back(Reply(code, 5, 3));
    int type = 0, maximum = 0, current = 0;
    EXPECT_EQ(display_.GetVCPRange(code, &type, &maximum, &current), 1) << code;
    EXPECT_EQ(current, 3);
  }
  MarkSlot(true);
  driver_.ResetScript();
  driver_.replies.push_back(Reply(0xDF, 0, 0x0201));
  int type = 0, maximum = 0, current = 0;
  EXPECT_EQ(display_.GetVCPRange(0xDF, &type, &maximum, &current), 1);
  EXPECT_EQ(current, 0x0201);
}

TEST_F(GetRangeTest, FailedSendLeavesTheOutputs) {
  MarkSlot(true);
  driver_.failingSends = 1;
  int type = 4, maximum = 5, current = 6;
  EXPECT_EQ(display_.GetVCPRange(0x10, &type, &maximum, &current), 0);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(maximum, 5);
  EXPECT_EQ(current, 6);
  EXPECT_TRUE(Logged(sdkLog_, "SENDCOMMAND failed\n"));
  EXPECT_EQ(driver_.Calls("GetData"), 0);
}

using SetVcpTest = DdcciTest;

TEST_F(SetVcpTest, SlotWithoutDdcCiSendsNothing) {
  MarkSlot(false);
  uint8_t buffer[8] = {};
  int length = 0;
  // Without the DDC/CI mark the call returns 1 and reports a length of 6, though nothing goes out.
  EXPECT_EQ(display_.SetVCP(0x10, 0x32, buffer, &length), 1);
  EXPECT_TRUE(driver_.sentPayloads.empty());
  EXPECT_EQ(length, 6);
}

TEST_F(SetVcpTest, SendsTheRequest) {
  MarkSlot(true);
  uint8_t buffer[8] = {};
  int length = 0;
  // The value goes out high byte first: 0x1232 becomes 0x12 0x32.
  EXPECT_EQ(display_.SetVCP(0x10, 0x1232, buffer, &length), 1);
  ASSERT_EQ(driver_.sentPayloads.size(), 1u);
  EXPECT_EQ(driver_.sentPayloads[0], Bytes({0x51, 0x84, 0x03, 0x10, 0x12, 0x32}));
  EXPECT_TRUE(Logged(ddcLog_, "Send Data Port:0x21\n"));
  // A null buffer is refused.
  EXPECT_EQ(display_.SetVCP(0x10, 1, nullptr, &length), 0);
}

TEST_F(SetVcpTest, PowerCodesOfOtherPanelsGoOutWithoutDdcCiMark) {
  MarkSlot(false);
  // With a panel whose EDID is made from "SAM", 0xF0 goes out even though the slot's DDC/CI mark
  // is 0.
  SetEdid(edid_fixture::Make("SAM"));
  uint8_t buffer[8] = {};
  int length = 0;
  EXPECT_EQ(display_.SetVCP(0xF0, 0x0102, buffer, &length), 1);
  ASSERT_EQ(driver_.sentPayloads.size(), 1u);
  EXPECT_EQ(driver_.sentPayloads[0], Bytes({0x51, 0x84, 0x03, 0xF0, 0x01, 0x02}));
}

// A VCP code is one byte and a value two on the wire: nothing else is cut to fit and sent.
TEST_F(SetVcpTest, CodesAndValuesThatDoNotFitAreRefused) {
  MarkSlot(true);
  SetEdid(edid_fixture::Make("SAM"));
  // 0x1EF and 0x1F0 would read 0xEF and 0xF0 if cut to one byte, and 0x10000 would read 0 if cut
  // to two, so each must be refused outright.
  const std::pair<int, int> refused[] = {{0x1EF, 1}, {0x1F0, 1},      {0x110, 5},
                                         {-1, 5},    {0x10, 0x10000}, {0x10, -1}};
  for (const auto& c : refused) {
    uint8_t buffer[8] = {};
    int length = 0;
    EXPECT_EQ(display_.SetVCP(c.first, c.second, buffer, &length), 0) << c.first << " " << c.second;
  }
  EXPECT_TRUE(driver_.sentPayloads.empty());
  EXPECT_TRUE(Logged(sdkLog_,
                     "[CDisplay::SetVCP] VCP code 0x1ef value 0x1 refused: codes are 0 to 0xFF, "
                     "values 0 to 0xFFFF\n"));
  // GetVCP refuses out-of-range codes the same way, before any wait.
  EXPECT_EQ(display_.GetVCP(0x110), 0);
  EXPECT_EQ(display_.GetVCP(-1), 0);
  EXPECT_TRUE(driver_.sentPayloads.empty());
  EXPECT_TRUE(Waits().empty());
  EXPECT_TRUE(Logged(sdkLog_, "[CDisplay::GetVCP] VCP code 0x110 refused: codes are 0 to 0xFF\n"));
  uint8_t buffer[8] = {};
  int length = 0;
  EXPECT_EQ(display_.SetVCP(0xFF, 0xFFFF, buffer, &length), 1) << "the largest code and value fit";
  ASSERT_EQ(driver_.sentPayloads.size(), 1u);
  EXPECT_EQ(driver_.sentPayloads[0], Bytes({0x51, 0x84, 0x03, 0xFF, 0xFF, 0xFF}));
}

// A QXR panel whose capability string the capability-string object reads from a simulated
// monitor; the cache describes a finished enumeration.
class SetVcpPowerTableTest : public DdcciTest {
 protected:
  void UsePanel(const std::string& caps) {
    MarkSlot(true);
    WriteCacheInt32(CacheBlock(), cache_layout::kValidFlag, 1);
    EdidBlock edid = edid_fixture::Make("QXR");
    // EDID bytes 10 and 11 appear, in the order 11 then 10, in the registry value name QXR26F2
    // read below.
    edid[10] = 0xF2;
    edid[11] = 0x26;
    SetEdid(edid);
    LabMonitor lab;
    lab.capabilities = caps;
    driver_.monitors[0x21] = std::make_shared<SimMonitor>(lab);
  }
  // The Set VCP requests that went out.
  std::vector<std::string> SetVcpSent() const {
    std::vector<std::string> sent;
    // Byte 2 of each payload is the opcode; 0x03 marks Set VCP, and the check on size keeps short
    // payloads out.
    for (const std::string& payload : driver_.sentPayloads)
      if (payload.size() > 2 && payload[2] == '\x03') sent.push_back(payload);
    return sent;
  }

  TestRegistryKey user_{HKEY_CURRENT_USER, "Software\\jx-test-8-power"};
  // Points the SDK's client key into the test's own registry tree, which user_ removes afterwards.
  ScopedReplacement<char[kSdkRegistryKeySize]> clientKey_{g_clientRegistryKey,
                                                          "Software\\jx-test-8-power\\SDK\\SDK"};
  CCapstring capstring_;
  ScopedReplacement<CCapstring*> globalCapstring_{g_capstring, &capstring_};
};

TEST_F(SetVcpPowerTableTest, QuarnelPanelWhoseStringListsBothCodesSends) {
  // The string lists both 0xEF and 0xF0, so both values are sent.
  UsePanel("(prot(monitor)vcp(10 EF F0))");
  uint8_t buffer[8] = {};
  int length = 0;
  EXPECT_EQ(display_.SetVCP(0xEF, 0x0701, buffer, &length), 1);
  EXPECT_EQ(display_.SetVCP(0xF0, 0x0A0B, buffer, &length), 1);
  EXPECT_EQ(SetVcpSent(), (std::vector<std::string>{Bytes({0x51, 0x84, 0x03, 0xEF, 0x07, 0x01}),
                                                    Bytes({0x51, 0x84, 0x03, 0xF0, 0x0A, 0x0B})}));
}

TEST_F(SetVcpPowerTableTest, QuarnelPanelStoresTheValuesInsteadOfSending) {
  // Sets the power-table path and creates the key there, so the values have a place to be stored.
  ASSERT_EQ(0,
            SetRuntimeString(kWrapperPowerConsumptionRegPath, "Software\\jx-test-8-power\\Table"));
  ASSERT_TRUE(user_.Create("Table"));
  // With only 0xEF listed, neither value is sent. The capability string is read and parsed to
  // decide this.
  UsePanel("(prot(monitor)vcp(10 EF))");  // lists only one of the two codes
  uint8_t buffer[8] = {};
  int length = 0;
  EXPECT_EQ(display_.SetVCP(0xEF, 0x0701, buffer, &length), 1);
  EXPECT_EQ(display_.SetVCP(0xF0, 0x0A0B, buffer, &length), 1);
  EXPECT_TRUE(SetVcpSent().empty());
  EXPECT_TRUE(capstring_.IsCapStringParsed(&display_)) << "the string was asked";
  std::string stored;
  DWORD type = 0;
  // The stored binary value holds 11 bytes, among them 0x07 from the first call and 0x0A 0x0B from
  // the second.
  ASSERT_TRUE(user_.Read("Table", "QXR26F2", &stored, &type));
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  ASSERT_EQ(stored.size(), 11u);
  EXPECT_EQ(static_cast<uint8_t>(stored[0]), 0x07);
  EXPECT_EQ(stored.substr(1, 2), Bytes({0x0A, 0x0B}));
}

using SendReceiveTest = DdcciTest;

TEST_F(SendReceiveTest, SendVcpRequestNeedsAnEnumeratedDdcCiSlot) {
  uint8_t request[4] = {0x51, 0x82, 0x01, 0xF3};
  int length = 4;
  // With only the first mark set nothing is sent and nothing waits. With only the second mark it
  // waits 40 ms and still fails; both are needed for the send.
  MarkSlot(true, false);
  EXPECT_EQ(display_.SendVCPRequest(request, &length), 0);
  EXPECT_TRUE(Waits().empty());
  MarkSlot(false, true);
  EXPECT_EQ(display_.SendVCPRequest(request, &length), 0);
  EXPECT_EQ(Waits(), Wait({40}));
  MarkSlot(true, true);
  EXPECT_EQ(display_.SendVCPRequest(request, &length), 1);
  ASSERT_EQ(driver_.sentPayloads.size(), 1u);
  EXPECT_EQ(driver_.sentPayloads[0], Bytes({0x51, 0x82, 0x01, 0xF3}));
  EXPECT_TRUE(Logged(ddcLog_, "Sending Command: 2236440, Port: 0x21\n"));
}

TEST_F(SendReceiveTest, ReceiveCopiesAtMostTheCallersLength) {
  MarkSlot(true);
  // 40 bytes are delivered, but only the caller's 8 are copied; byte 8 of the buffer stays 0.
  driver_.replies.push_back(std::string(40, 'x'));
  uint8_t buffer[16] = {};
  int length = 8;
  EXPECT_EQ(display_.recv(buffer, &length), 1);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(buffer[7], 'x');
  EXPECT_EQ(buffer[8], 0);
}

TEST_F(SendReceiveTest, ReceiveGivesUpAfterSixAttempts) {
  // Six failing reads exhaust the receive's attempts, so the queued reply is never taken.
  driver_.failingReads = 6;
  driver_.replies.push_back("late");
  uint8_t buffer[8] = {};
  int length = 4;
  EXPECT_EQ(display_.recv(buffer, &length), 0);
  EXPECT_EQ(driver_.failedReads, 6);
}

TEST_F(SendReceiveTest, SendHandsTheBytesToTheBackEnd) {
  uint8_t bytes[3] = {1, 2, 3};
  int length = 3;
  EXPECT_EQ(display_.send(bytes, &length), 1);
  ASSERT_EQ(driver_.sentPayloads.size(), 1u);
  EXPECT_EQ(driver_.sentPayloads[0], Bytes({1, 2, 3}));
  // A zero length or a null buffer is refused without reaching the back-end.
  length = 0;
  EXPECT_EQ(display_.send(bytes, &length), 0);
  EXPECT_EQ(display_.send(nullptr, &length), 0);
  EXPECT_EQ(driver_.sentPayloads.size(), 1u);
}

TEST_F(SendReceiveTest, GetVcpReplyReadsOnlyFromADdcCiSlot) {
  uint8_t buffer[12] = {};
  int length = 11;
  MarkSlot(false);
  // Without the DDC/CI mark the call returns 1 without reading.
  EXPECT_EQ(display_.GetVCPReply(buffer, &length), 1);
  EXPECT_EQ(driver_.Calls("GetData"), 0);
  MarkSlot(true);
  // Five failing reads still leave a sixth, which returns the reply; its current value's low byte
  // lands at index 9. Six failing reads give 0.
  driver_.failingReads = 5;
  driver_.replies.push_back(Reply(0x10, 1, 2));
  EXPECT_EQ(display_.GetVCPReply(buffer, &length), 1);
  EXPECT_EQ(buffer[9], 2);
  driver_.failingReads = 6;
  EXPECT_EQ(display_.GetVCPReply(buffer, &length), 0);
  EXPECT_TRUE(Logged(sdkLog_, "Leaving GetVCPReply with Error\n"));
}

TEST_F(SendReceiveTest, GetVcpReplyReportsTheLengthTheBackEndDelivered) {
  MarkSlot(true);
  uint8_t buffer[20] = {};
  int length = 20;
  driver_.replies.push_back(Reply(0x10, 1, 2));
  EXPECT_EQ(display_.GetVCPReply(buffer, &length), 1);
  // Length is replaced by the delivered length, 11 here, capped at the caller's 16 when the reply
  // is longer.
  EXPECT_EQ(length, 11) << "the reply's length, not the caller's";
  driver_.replies.push_back(Reply(0x10, 1, 2) + std::string(30, 'x'));
  length = 16;
  EXPECT_EQ(display_.GetVCPReply(buffer, &length), 1);
  EXPECT_EQ(length, 16) << "never more than the caller asked for";
}

}  // namespace
