/*
 * Acts as the host on a simulated monitor's bus. Frame builds a request, Ask sends it through
 * HostWrite and reads a fixed-size reply back with HostRead, and ReplyChecksumOk checks the
 * reply's XOR sum. Each test builds a SimMonitor from TestMonitor's LabMonitor, sometimes after
 * changing its capabilities or faults. The tests check VCP get and set replies, the null message
 * when no reply is pending, malformed frames, segmented capability and table reads, and each fault
 * switch. A reply is consumed by the read that fetches it.
 */
#include "sim/lab/sim_monitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The frame a host puts on the wire after the address byte 0x6E.
Bytes Frame(const Bytes& payload) {
  Bytes f;
  f.push_back(0x51);
  // The length byte carries the payload size with the top bit set, so payloads must stay under 128
  // bytes; Frame({0x01, 0x10}) starts 51 82 01 10.
  f.push_back(static_cast<uint8_t>(0x80 | payload.size()));
  for (uint8_t b : payload) f.push_back(b);
  // The sum starts at 0x6E and XORs every byte so far; for that example 0x6E^0x51^0x82^0x01^0x10
  // gives 0xAC.
  uint8_t sum = 0x6E;
  for (uint8_t b : f) sum ^= b;
  f.push_back(sum);
  return f;
}

bool ReplyChecksumOk(const Bytes& r) {
  // r must hold at least length + 3 bytes, because the sum sits after the 2 header bytes and the
  // length payload bytes.
  const size_t length = r[1] & 0x7F;
  // Reply sums start at 0x50 and also cover r[0]; the null message 6E 80 needs 0x50^0x6E^0x80 =
  // 0xBE.
  uint8_t sum = 0x50;
  for (size_t i = 0; i < length + 2; ++i) sum ^= r[i];
  return sum == r[length + 2];
}

LabMonitor TestMonitor() {
  LabMonitor m;
  m.mccsMajor = 2;
  m.mccsMinor = 1;
  // The reply tests read these back as the code, a type byte, the maximum and the current value,
  // e.g. code 0x12 with maximum 0x1234 and current value 0x0102.
  m.vcp = {{0x10, 0, 100, 50}, {0x12, 1, 0x1234, 0x0102}};
  m.tables[0xA0] = Bytes{'S', 'N', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'X'};
  return m;
}

Bytes Ask(SimMonitor& monitor, const Bytes& payload, size_t readLength = 12) {
  const Bytes f = Frame(payload);
  EXPECT_TRUE(monitor.HostWrite(f.data(), f.size()));
  // Prefilled with 0xCC so that bytes HostRead leaves alone stay visible; the default 12 holds an
  // 11-byte VCP reply plus one filler byte.
  Bytes reply(readLength, 0xCC);
  EXPECT_EQ(readLength, monitor.HostRead(reply.data(), reply.size()));
  return reply;
}

Bytes GetVcp(SimMonitor& monitor, uint8_t code) { return Ask(monitor, {0x01, code}); }

// Reads the whole capability string as the SDK does: offset by offset until an empty segment.
std::string ReadCapabilities(SimMonitor& monitor, size_t* segments, size_t limit = 64) {
  std::string text;
  *segments = 0;
  for (size_t i = 0; i < limit; ++i) {
    // The next offset is the count of text bytes received so far, sent high byte first: after 32
    // bytes the request is F3 00 20.
    const uint16_t offset = static_cast<uint16_t>(text.size());
    const Bytes r =
        Ask(monitor, {0xF3, static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset)}, 60);
    EXPECT_EQ(0x6E, r[0]);
    EXPECT_EQ(0xE3, r[2]);
    EXPECT_EQ(offset >> 8, r[3]);
    EXPECT_EQ(offset & 0xFF, r[4]);
    EXPECT_TRUE(ReplyChecksumOk(r));
    // The length counts 0xE3 and the two offset bytes, so the text is length - 3 bytes.
    const size_t length = r[1] & 0x7F;
    EXPECT_LE(length - 3, 32u);
    ++*segments;
    // A length of 3 is the empty segment that ends the string; its read still counts as a segment.
    if (length == 3) return text;
    text.append(r.begin() + 5, r.begin() + 5 + static_cast<std::ptrdiff_t>(length - 3));
  }
  // limit keeps an endless capability string from looping forever.
  ADD_FAILURE() << "no empty segment after " << limit << " segments";
  return text;
}

TEST(SimMonitorVcp, MccsVersionReplyHasTheSdkLayout) {
  SimMonitor monitor(TestMonitor());
  const Bytes r = GetVcp(monitor, 0xDF);
  // 0x88 means 8 payload bytes; the last two value bytes carry mccsMajor 2 and mccsMinor 1.
  EXPECT_EQ((Bytes{0x6E, 0x88, 0x02, 0x00, 0xDF, 0x00, 0x00, 0x01, 0x02, 0x01}),
            Bytes(r.begin(), r.begin() + 10));
  EXPECT_TRUE(ReplyChecksumOk(r));
  // Zero rather than Ask's 0xCC shows that HostRead fills past the sum.
  EXPECT_EQ(0, r[11]);  // filler after the reply
}

TEST(SimMonitorVcp, TableValuesAndSetVcp) {
  SimMonitor monitor(TestMonitor());
  Bytes r = GetVcp(monitor, 0x12);
  EXPECT_EQ((Bytes{0x00, 0x12, 0x01, 0x12, 0x34, 0x01, 0x02}),
            Bytes(r.begin() + 3, r.begin() + 10));

  // Payload 0x03, code 0x10, then the value high byte first: 0x004B is 75, within the maximum of
  // 100.
  const Bytes set = Frame({0x03, 0x10, 0x00, 0x4B});
  EXPECT_TRUE(monitor.HostWrite(set.data(), set.size()));
  uint16_t value = 0;
  ASSERT_TRUE(monitor.CurrentValue(0x10, &value));
  EXPECT_EQ(0x4B, value);
  r = GetVcp(monitor, 0x10);
  // Bytes 6 to 9 hold the maximum and the current value, each high byte first, so r[7] is 100 and
  // r[9] is 0x4B.
  EXPECT_EQ(0x4B, r[9]);
  EXPECT_EQ(100, r[7]);
}

TEST(SimMonitorVcp, UnknownCodeAnswersUnsupported) {
  SimMonitor monitor(TestMonitor());
  const Bytes r = GetVcp(monitor, 0x77);
  // The reply keeps its 8-byte size; result byte 1 marks the code as unknown while r[4] still
  // echoes 0x77.
  EXPECT_EQ(0x88, r[1]);
  EXPECT_EQ(1, r[3]);
  EXPECT_EQ(0x77, r[4]);
  EXPECT_TRUE(ReplyChecksumOk(r));
}

TEST(SimMonitorBus, NullMessageWhenNothingPendingAndBadFramesIgnored) {
  SimMonitor monitor(TestMonitor());
  // The null message is an empty reply whose sum is 0xBE.
  const Bytes nullMessage = {0x6E, 0x80, 0x50 ^ 0x6E ^ 0x80};
  Bytes r(3);
  monitor.HostRead(r.data(), r.size());
  EXPECT_EQ(nullMessage, r);

  // This read takes the pending reply, so the next read finds nothing pending.
  GetVcp(monitor, 0x10);  // consumed by this read
  monitor.HostRead(r.data(), r.size());
  EXPECT_EQ(nullMessage, r);

  struct Case {
    const char* what;
    Bytes frame;
  };
  Bytes badSum = Frame({0x01, 0x10});
  // Flipping the low bit leaves the frame whole but makes its sum wrong.
  badSum.back() ^= 1;
  // "wrong source" starts with 0x50 and has a correct sum, "short frame" has no sum, 0x8A claims
  // 10 bytes where only 2 follow, and 0x02 lacks the length flag.
  const Case cases[] = {
      {"bad checksum", badSum},
      {"wrong source", {0x50, 0x82, 0x01, 0x10, 0x6E ^ 0x50 ^ 0x82 ^ 0x01 ^ 0x10}},
      {"short frame", {0x51, 0x82, 0x01}},
      {"length past the end", {0x51, 0x8A, 0x01, 0x10, 0x00}},
      {"no length flag", {0x51, 0x02, 0x01, 0x10, 0x6E ^ 0x51 ^ 0x02 ^ 0x01 ^ 0x10}},
  };
  for (const Case& c : cases) {
    // Each malformed frame is still acknowledged, yet none of them queues a reply.
    EXPECT_TRUE(monitor.HostWrite(c.frame.data(), c.frame.size())) << c.what;
    monitor.HostRead(r.data(), r.size());
    EXPECT_EQ(nullMessage, r) << c.what;
  }
  // Only GetVcp's well-formed request is counted; the five malformed frames are not.
  EXPECT_EQ(1u, monitor.WriteCount());
}

TEST(SimMonitorCapabilities, SegmentsOfAtMost32BytesEndWithAnEmptySegment) {
  LabMonitor m = TestMonitor();
  // Builds 180 letters, A to Z repeated.
  for (int i = 0; m.capabilities.size() < 180; ++i)
    m.capabilities += static_cast<char>('A' + i % 26);
  SimMonitor monitor(m);
  size_t segments = 0;
  EXPECT_EQ(m.capabilities, ReadCapabilities(monitor, &segments));
  EXPECT_EQ(7u, segments);  // 5 x 32 + 20, then the empty one
}

TEST(SimMonitorCapabilities, EndlessStringNeverSendsTheEmptySegment) {
  LabMonitor m = TestMonitor();
  m.capabilities = "(vcp(10 12))";
  // With endlessCapabilities every reply carries 32 text bytes, even past the end of the
  // 12-character string.
  m.faults.endlessCapabilities = true;
  SimMonitor monitor(m);
  for (uint16_t offset : {0, 32, 1000, 4000}) {
    const Bytes r =
        Ask(monitor, {0xF3, static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset)}, 60);
    // 0x80 | 35 is 3 header bytes plus 32 text bytes, at offset 4000 just as at 0.
    EXPECT_EQ(0x80 | 35, r[1]) << offset;
    EXPECT_TRUE(ReplyChecksumOk(r));
  }
}

TEST(SimMonitorTables, TableReadReturnsTheTableFromTheOffset) {
  SimMonitor monitor(TestMonitor());
  // The service back-end's request: table 0xA0 at offset 0.
  const Bytes request = {0x51, 0x84, 0xE2, 0xA0, 0x00, 0x00, 0xF9};
  // This is Frame({0xE2, 0xA0, 0x00, 0x00}): 0x6E^0x51^0x84^0xE2^0xA0 gives the 0xF9 sum.
  ASSERT_TRUE(monitor.HostWrite(request.data(), request.size()));
  Bytes r(16);
  monitor.HostRead(r.data(), r.size());
  // 0x80 | 15 is 3 header bytes plus the 12 table bytes; the 16-byte read sees only the first 11
  // of them and no sum.
  EXPECT_EQ((Bytes{0x6E, 0x80 | 15, 0xE4, 0x00, 0x00}), Bytes(r.begin(), r.begin() + 5));
  EXPECT_EQ("SN123456789", std::string(r.begin() + 5, r.begin() + 16));

  // Offset 0x000A = 10 leaves the last 2 bytes, "9X", so the length is 3 + 2.
  r = Ask(monitor, {0xE2, 0xA0, 0x00, 0x0A}, 20);
  EXPECT_EQ(0x80 | 5, r[1]);
  EXPECT_EQ("9X", std::string(r.begin() + 5, r.begin() + 7));
  EXPECT_TRUE(ReplyChecksumOk(r));

  r = Ask(monitor, {0xE2, 0x33, 0x00, 0x00}, 20);  // no such table: no data
  EXPECT_EQ(0x80 | 3, r[1]);
}

TEST(SimMonitorFaults, EachSwitchDoesWhatItSays) {
  SimMonitor plain(TestMonitor());
  // The reply of an unchanged monitor, which the checks compare against.
  const Bytes good = GetVcp(plain, 0x10);

  struct Case {
    const char* name;
    void (*set)(LabMonitor&);
    void (*check)(const Bytes& good, const Bytes& reply);
  };
  const Case cases[] = {
      {"wrong code", [](LabMonitor& m) { m.faults.wrongCode = true; },
       [](const Bytes&, const Bytes& r) {
         EXPECT_NE(0x10, r[4]);
         EXPECT_TRUE(ReplyChecksumOk(r));
       }},
      {"result code 1", [](LabMonitor& m) { m.faults.resultCodeOne = true; },
       [](const Bytes&, const Bytes& r) {
         EXPECT_EQ(1, r[3]);
         EXPECT_EQ(0x10, r[4]);
         EXPECT_TRUE(ReplyChecksumOk(r));
       }},
      {"bad checksum always", [](LabMonitor& m) { m.faults.badChecksumAlways = true; },
       [](const Bytes& g, const Bytes& r) {
         // Only the sum differs: the first 10 bytes equal the good reply.
         EXPECT_EQ(Bytes(g.begin(), g.begin() + 10), Bytes(r.begin(), r.begin() + 10));
         EXPECT_FALSE(ReplyChecksumOk(r));
       }},
      {"corrupt length", [](LabMonitor& m) { m.faults.corruptLength = true; },
       [](const Bytes& g, const Bytes& r) {
         // The length byte changes while bytes 2 to 9 stay as in the good reply.
         EXPECT_NE(g[1], r[1]);
         EXPECT_EQ(Bytes(g.begin() + 2, g.begin() + 10), Bytes(r.begin() + 2, r.begin() + 10));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabMonitor m = TestMonitor();
    c.set(m);
    SimMonitor monitor(m);
    // Two requests per switch show that it spoils every reply, not only the first.
    for (int i = 0; i < 2; ++i) c.check(good, GetVcp(monitor, 0x10));
  }
}

TEST(SimMonitorFaults, BadChecksumOnceSpoilsOnlyTheFirstReply) {
  LabMonitor m = TestMonitor();
  m.faults.badChecksumOnce = true;
  SimMonitor monitor(m);
  // The first reply has a wrong sum; later replies, for the same code or another, pass the check.
  EXPECT_FALSE(ReplyChecksumOk(GetVcp(monitor, 0x10)));
  EXPECT_TRUE(ReplyChecksumOk(GetVcp(monitor, 0x10)));
  EXPECT_TRUE(ReplyChecksumOk(GetVcp(monitor, 0x12)));
}

TEST(SimMonitorFaults, AnswerOnlyFromAttemptK) {
  LabMonitor m = TestMonitor();
  m.faults.answerFromAttempt = 3;
  SimMonitor monitor(m);
  // The first two requests are taken, but no read after them is acknowledged (twice each);
  // from the third on the reply comes, then the null message.
  const Bytes f = Frame({0x01, 0xDF});
  for (uint32_t request = 1; request <= 4; ++request) {
    SCOPED_TRACE(request);
    EXPECT_TRUE(monitor.HostWrite(f.data(), f.size()));
    uint8_t r[12] = {};
    // Requests 1 and 2 read nothing and leave r zeroed; from request 3 on, the first read brings
    // the 0x88 reply and the second brings the null message, 0x80.
    const size_t delivered = request < 3 ? 0 : sizeof r;
    EXPECT_EQ(delivered, monitor.HostRead(r, sizeof r));
    EXPECT_EQ(delivered != 0 ? 0x88 : 0x00, r[1]);
    EXPECT_EQ(delivered, monitor.HostRead(r, sizeof r));
    EXPECT_EQ(delivered != 0 ? 0x80 : 0x00, r[1]);
  }
  // Unanswered requests still count as writes.
  EXPECT_EQ(4u, monitor.WriteCount());
}

TEST(SimMonitorFaults, NoAnswerAndNoDdcCiAcknowledgeNothing) {
  for (int variant = 0; variant < 2; ++variant) {
    LabMonitor m = TestMonitor();
    if (variant == 0)
      m.faults.noAnswer = true;
    else
      m.ddcci = false;
    SimMonitor monitor(m);
    const Bytes f = Frame({0x01, 0xDF});
    // Both noAnswer and ddcci = false leave the write unacknowledged and the read empty.
    EXPECT_FALSE(monitor.HostWrite(f.data(), f.size())) << variant;
    uint8_t r[12] = {};
    EXPECT_EQ(0u, monitor.HostRead(r, sizeof r)) << variant;
  }
}

}  // namespace
