#include "sdk/ddcci/rules/ddcci_payload.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ddcci::ReplyVerdict;

// The first bytes of a reply, zero-padded, and byte 10 the checksum they need.
std::vector<uint8_t> Reply(std::vector<uint8_t> head) {
  head.resize(11, 0);
  head[10] = 0x50;
  for (int i = 0; i < 10; ++i) head[10] ^= head[i];
  return head;
}

std::vector<uint8_t> SpoilChecksum(std::vector<uint8_t> reply) {
  reply[10] ^= 0x01;
  return reply;
}

TEST(DdcciPayload, Requests) {
  uint8_t buffer[8] = {};
  ddcci::BuildGetVcpRequest(buffer, 0xDF);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4),
            (std::vector<uint8_t>{0x51, 0x82, 0x01, 0xDF}));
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
  for (const Case& c : cases)
    EXPECT_EQ(ddcci::JudgeGetVcpReply(c.reply.data(), 0x10), c.verdict) << c.what;
}

TEST(DdcciPayload, Values) {
  const std::vector<uint8_t> reply =
      Reply({0x6E, 0x88, 0x02, 0x00, 0x10, 0x01, 0x00, 0x64, 0x00, 0x32});
  const ddcci::VcpValues values = ddcci::ReplyValues(reply.data());
  EXPECT_EQ(values.type, 1);
  EXPECT_EQ(values.maximum, 100);
  EXPECT_EQ(values.current, 50);
  EXPECT_EQ(ddcci::PackedReplyValue(reply.data()), 0x00640032u);
}

}  // namespace
