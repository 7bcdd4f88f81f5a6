/*
 * Checks the DDC/CI byte rules: the Get VCP, Set VCP and Capabilities requests the host builds,
 * the verdict on a Get VCP reply, the type, maximum and current read from an accepted reply, and
 * the check of a Capabilities Reply segment against the bytes delivered and the offset asked for.
 * Helpers frame replies as a monitor sends them, with a checksum of 0x50 XOR every byte before it,
 * so each case differs from a good reply in a single byte.
 */
#include "sdk/ddcci/rules/ddcci_payload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/ddcci/rules/capabilities_reply.h"

namespace {

using ddcci::ReplyVerdict;

// The first bytes of a reply, zero-padded, and byte 10 the checksum they need.
std::vector<uint8_t> Reply(std::vector<uint8_t> head) {
  // Eleven bytes: source, length, opcode, result, code, type, maximum (2), current (2), checksum;
  // missing bytes default to zero, so a case gives only the header it varies.
  head.resize(11, 0);
  // The checksum starts at 0x50 and folds in bytes 0 to 9; a head of only 0x6E gives 0x50 ^ 0x6E =
  // 0x3E.
  head[10] = 0x50;
  for (int i = 0; i < 10; ++i) head[10] ^= head[i];
  return head;
}

std::vector<uint8_t> SpoilChecksum(std::vector<uint8_t> reply) {
  // Flipping the low bit changes only the checksum, so the case differs from a good reply in that
  // byte alone.
  reply[10] ^= 0x01;
  return reply;
}

TEST(DdcciPayload, Requests) {
  uint8_t buffer[8] = {};
  // 0x82 is 0x80 plus the count of bytes after it, here the opcode and the code.
  ddcci::BuildGetVcpRequest(buffer, 0xDF);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4),
            (std::vector<uint8_t>{0x51, 0x82, 0x01, 0xDF}));
  // The 16-bit value goes high byte first, so 0xABCD becomes 0xAB, 0xCD, and 0x84 counts the
  // opcode, the code and both value bytes.
  ddcci::BuildSetVcpRequest(buffer, 0x10, 0xABCD);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 6),
            (std::vector<uint8_t>{0x51, 0x84, 0x03, 0x10, 0xAB, 0xCD}));
}

TEST(DdcciPayload, ReplyVerdicts) {
  struct Case {
    const char* what;
    std::vector<uint8_t> reply;
    ReplyVerdict verdict;
  };
  // Only result 0 is accepted and result 1 unsupported; a bad checksum rejects the reply whatever
  // its result, as does any source but 0x6E, a byte 1 other than 0x88, an opcode other than 0x02
  // or an echoed code other than the one asked for.
  const Case cases[] = {
      {"a good reply", Reply({0x6E, 0x88, 0x02, 0x00, 0x10}), ReplyVerdict::kAccepted},
      {"unsupported code", Reply({0x6E, 0x88, 0x02, 0x01, 0x10}), ReplyVerdict::kUnsupported},
      {"a result code MCCS does not know", Reply({0x6E, 0x88, 0x02, 0x02, 0x10}),
       ReplyVerdict::kRejected},
      {"bad checksum", SpoilChecksum(Reply({0x6E, 0x88, 0x02, 0x00, 0x10})),
       ReplyVerdict::kRejected},
      {"bad checksum on an unsupported code", SpoilChecksum(Reply({0x6E, 0x88, 0x02, 0x01, 0x10})),
       ReplyVerdict::kRejected},
      {"length flag missing", Reply({0x6E, 0x08, 0x02, 0x00, 0x10}), ReplyVerdict::kRejected},
      {"another source", Reply({0x6F, 0x88, 0x02, 0x00, 0x10}), ReplyVerdict::kRejected},
      {"another opcode", Reply({0x6E, 0x88, 0x03, 0x00, 0x10}), ReplyVerdict::kRejected},
      {"null message", Reply({0x6E, 0x80, 0x00, 0x00, 0x10}), ReplyVerdict::kRejected},
      {"read address echoed", Reply({0x6F, 0xFF, 0x02, 0x00, 0x10}), ReplyVerdict::kRejected},
      {"wrong length", Reply({0x6E, 0x87, 0x02, 0x00, 0x10}), ReplyVerdict::kRejected},
      {"another code", Reply({0x6E, 0x88, 0x02, 0x00, 0x11}), ReplyVerdict::kRejected},
      {"all zero", std::vector<uint8_t>(11, 0), ReplyVerdict::kRejected},
  };
  // Every reply is judged against code 0x10, so the case echoing 0x11 fails on its code alone.
  for (const Case& c : cases)
    EXPECT_EQ(ddcci::JudgeGetVcpReply(c.reply.data(), 0x10), c.verdict) << c.what;
}

TEST(DdcciPayload, Values) {
  // Type 0x01, maximum 0x0064 and current 0x0032 are read big-endian from bytes 5 to 9.
  const std::vector<uint8_t> reply =
      Reply({0x6E, 0x88, 0x02, 0x00, 0x10, 0x01, 0x00, 0x64, 0x00, 0x32});
  const ddcci::VcpValues values = ddcci::ReplyValues(reply.data());
  EXPECT_EQ(values.type, 1);
  EXPECT_EQ(values.maximum, 100);
  EXPECT_EQ(values.current, 50);
  // The maximum fills the high 16 bits and the current the low: 100 << 16 | 50 is 0x00640032.
  EXPECT_EQ(ddcci::PackedReplyValue(reply.data()), 0x00640032u);
}

// A Capabilities Reply for `offset` carrying `data`, framed as a monitor sends it.
std::vector<uint8_t> CapReply(uint16_t offset, const std::string& data) {
  // Six framing bytes surround the data: source, length, opcode 0xE3, two offset bytes and the
  // checksum, so "abc" makes a 9-byte reply.
  std::vector<uint8_t> reply(data.size() + 6, 0);
  reply[0] = 0x6E;
  // The length counts the opcode, both offset bytes and the data: "abc" gives 0x80 | 6 = 0x86.
  reply[1] = static_cast<uint8_t>(0x80 | (data.size() + 3));
  reply[2] = 0xE3;
  reply[3] = static_cast<uint8_t>(offset >> 8);
  reply[4] = static_cast<uint8_t>(offset & 0xFF);
  for (size_t i = 0; i < data.size(); ++i) reply[5 + i] = static_cast<uint8_t>(data[i]);
  uint8_t sum = 0x50;
  // The sum covers every byte but the last, which receives it.
  for (size_t i = 0; i + 1 < reply.size(); ++i) sum ^= reply[i];
  reply.back() = sum;
  return reply;
}

TEST(DdcciPayload, CapabilitiesRequest) {
  uint8_t buffer[5] = {};
  ddcci::BuildCapabilitiesRequest(buffer, 0x0120);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5),
            (std::vector<uint8_t>{0x51, 0x83, 0xF3, 0x01, 0x20}));
}

TEST(DdcciPayload, CapabilitiesReplies) {
  using ddcci::SegmentStatus;
  const std::string data32 = "(prot(monitor)type(lcd)model(EV2";
  std::vector<uint8_t> badSum = CapReply(0x20, "abc");
  badSum.back() ^= 0x01;
  std::vector<uint8_t> claimsTooMuch = CapReply(0, data32);
  claimsTooMuch[1] = 0xFF;  // L = 127 with 32 data bytes delivered
  std::vector<uint8_t> lengthTwo = CapReply(0, "");
  lengthTwo[1] = 0x82;
  // Bytes past the checksum are filler; the length byte still says 2 data bytes, so the segment is
  // found within a 60-byte read.
  std::vector<uint8_t> withFiller = CapReply(0x40, "xy");
  withFiller.resize(60, 0);
  struct Case {
    const char* what;
    std::vector<uint8_t> reply;
    size_t delivered;  // 0: all of `reply`
    uint16_t offset;
    SegmentStatus status;
    bool checksumOk;
    size_t dataLength;
  };
  // A bad checksum still yields kData with checksumOk false, while a wrong offset, a length below
  // 3 or beyond the delivered bytes, a cut header or another opcode fail outright. The empty reply
  // reports kEnd with checksumOk false.
  const Case cases[] = {
      {"a full segment", CapReply(0, data32), 0, 0, SegmentStatus::kData, true, 32},
      {"a segment in a longer read", withFiller, 0, 0x40, SegmentStatus::kData, true, 2},
      {"the end reply", CapReply(0x60, ""), 0, 0x60, SegmentStatus::kEnd, false, 0},
      {"a bad checksum", badSum, 0, 0x20, SegmentStatus::kData, false, 3},
      {"another offset", CapReply(0x20, "abc"), 0, 0x21, SegmentStatus::kFailed, false, 0},
      {"another high offset byte", CapReply(0x120, "abc"), 0, 0x20, SegmentStatus::kFailed, false,
       0},
      {"a length beyond the delivered bytes", claimsTooMuch, 0, 0, SegmentStatus::kFailed, false,
       0},
      {"the checksum not delivered", CapReply(0, "abc"), 8, 0, SegmentStatus::kFailed, false, 0},
      {"exactly delivered", CapReply(0, "abc"), 9, 0, SegmentStatus::kData, true, 3},
      {"a length below 3", lengthTwo, 0, 0, SegmentStatus::kFailed, false, 0},
      {"a header cut short", CapReply(0, "abc"), 4, 0, SegmentStatus::kFailed, false, 0},
      {"the probe buffer unchanged",
       {0x6F, 0, 0, 0, 0, 0, 0, 0},
       0,
       0,
       SegmentStatus::kFailed,
       false,
       0},
      {"a Get VCP reply",
       {0x6E, 0x88, 0x02, 0x00, 0x00, 0, 0, 0, 0, 0, 0},
       0,
       0,
       SegmentStatus::kFailed,
       false,
       0},
  };
  for (const Case& c : cases) {
    // A delivered count of 0 stands for the whole reply; the 8- and 9-byte cases on the 9-byte
    // "abc" reply show the checksum byte must lie within what was delivered.
    const size_t delivered = c.delivered != 0 ? c.delivered : c.reply.size();
    const ddcci::CapabilitiesSegment segment =
        ddcci::CheckCapabilitiesReply(c.reply.data(), delivered, c.offset);
    EXPECT_EQ(segment.status, c.status) << c.what;
    EXPECT_EQ(segment.checksumOk, c.checksumOk) << c.what;
    EXPECT_EQ(segment.dataLength, c.dataLength) << c.what;
  }
}

}  // namespace
