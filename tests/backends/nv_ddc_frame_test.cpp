/*
 * Tests nv_ddc::FrameMessage, which drops a leading 0x6E and then 0x51 address byte and appends an
 * XOR checksum that always includes both addresses, and nv_ddc::ReplyLength, which sizes a reply
 * from its second byte.
 */
#include "backends/nvidia/rules/nv_ddc_frame.h"

#include <gtest/gtest.h>

namespace {

// Turns raw byte values into the std::string message FrameMessage takes.
std::string Bytes(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(NvDdcFrame, AddressBytesAreDroppedAndTheChecksumCoversBothAddresses) {
  const std::vector<uint8_t> expected = {0x82, 0x01, 0xDF,
                                         static_cast<uint8_t>(0x6E ^ 0x51 ^ 0x82 ^ 0x01 ^ 0xDF)};
  // With both addresses, with 0x51 alone and with neither, the framed bytes are the same, so a
  // dropped address still counts in the checksum.
  for (const std::string& message : {Bytes({0x6E, 0x51, 0x82, 0x01, 0xDF}),
                                     Bytes({0x51, 0x82, 0x01, 0xDF}), Bytes({0x82, 0x01, 0xDF})}) {
    std::vector<uint8_t> framed;
    ASSERT_TRUE(nv_ddc::FrameMessage(message, &framed));
    EXPECT_EQ(framed, expected);
  }
}

TEST(NvDdcFrame, OnlyLeadingAddressesInTheirOrderAreDropped) {
  std::vector<uint8_t> framed;
  ASSERT_TRUE(nv_ddc::FrameMessage(Bytes({0x51, 0x6E, 0x01}), &framed));  // 0x6E after 0x51 stays
  EXPECT_EQ(framed, (std::vector<uint8_t>{0x6E, 0x01, static_cast<uint8_t>(0x3F ^ 0x6E ^ 0x01)}));
  // An empty message frames to the checksum alone: 0x3F is 0x6E ^ 0x51.
  ASSERT_TRUE(nv_ddc::FrameMessage("", &framed));
  EXPECT_EQ(framed, std::vector<uint8_t>{0x3F});
}

TEST(NvDdcFrame, MessagesThatDoNotFitTheBufferAreRefused) {
  std::vector<uint8_t> framed = {7};
  // 1023 bytes plus the checksum make 1024, and the size shows that the old {7} was replaced, not
  // appended to.
  EXPECT_TRUE(nv_ddc::FrameMessage(std::string(1023, '\x01'), &framed));
  EXPECT_EQ(framed.size(), 1024u);
  framed = {7};
  EXPECT_FALSE(nv_ddc::FrameMessage(std::string(1024, '\x01'), &framed));
  // A refused message leaves the output as it was.
  EXPECT_EQ(framed, std::vector<uint8_t>{7});
}

TEST(NvDdcFrame, ReplyLengthFollowsTheLengthByteWhenItIsMarked) {
  struct Case {
    uint8_t lengthByte;
    size_t requested;
    size_t expected;
  };
  // 0x88 gives 8 + 3 = 11 and 0x80 gives 3, while the unmarked 0x08 gives 16 + 2 = 18; 0xFF with 4
  // requested gives 7, not 127 + 3.
  for (const Case& c : {Case{0x88, 16, 11}, Case{0x08, 16, 18}, Case{0xFF, 4, 7}, Case{0x80, 28, 3},
                        Case{0x83, 3, 6}}) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << int(c.lengthByte) << " " << std::dec << c.requested);
    const uint8_t reply[2] = {0x6E, c.lengthByte};
    EXPECT_EQ(nv_ddc::ReplyLength(reply, c.requested), c.expected);
  }
}

}  // namespace
