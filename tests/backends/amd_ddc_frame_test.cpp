/*
 * Tests amd_ddc::FrameMessage, which turns a DDC/CI message into a frame: it puts 0x6E 0x51 in
 * front, taking a leading 0x6E 0x51, a lone leading 0x51 or neither as the caller's prefix; it
 * optionally appends an XOR checksum; and it refuses frames longer than 4200 bytes.
 */
#include "backends/amd/rules/amd_ddc_frame.h"

#include <gtest/gtest.h>

namespace {

using Frame = std::vector<uint8_t>;

std::string Bytes(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The frame keeps both addresses, and its checksum covers them.
TEST(AmdDdcFrame, EachPrefixFormGivesTheSameFrame) {
  // 0x63 is 0x6E ^ 0x51 ^ 0x82 ^ 0x01 ^ 0xDF.
  const Frame expected = {0x6E, 0x51, 0x82, 0x01, 0xDF, 0x63};
  for (const std::string& message : {Bytes({0x6E, 0x51, 0x82, 0x01, 0xDF}),
                                     Bytes({0x51, 0x82, 0x01, 0xDF}), Bytes({0x82, 0x01, 0xDF})}) {
    Frame frame;
    ASSERT_TRUE(amd_ddc::FrameMessage(message, true, &frame));
    EXPECT_EQ(frame, expected);
    ASSERT_TRUE(amd_ddc::FrameMessage(message, false, &frame));
    EXPECT_EQ(frame, Frame(expected.begin(), expected.end() - 1)) << "without the checksum";
  }
}

TEST(AmdDdcFrame, OnlyTheAddressesInTheirPlacesAreTakenAsAddresses) {
  struct Case {
    std::string message;
    Frame frame;  // without checksum
  };
  // A 0x51 without 0x6E before it, or a 0x6E without 0x51 after it, stays message data; only the
  // leading pair is taken, so a second 6E 51 is sent as data.
  const Case cases[] = {
      {Bytes({0x51, 0x6E}), {0x6E, 0x51, 0x6E}},
      {Bytes({0x6E, 0x01}), {0x6E, 0x51, 0x01}},
      {Bytes({0x6E}), {0x6E, 0x51}},
      {"", {0x6E, 0x51}},
      {Bytes({0x6E, 0x6E, 0x51}), {0x6E, 0x51, 0x6E, 0x51}},
  };
  for (const Case& c : cases) {
    Frame frame;
    ASSERT_TRUE(amd_ddc::FrameMessage(c.message, false, &frame));
    EXPECT_EQ(frame, c.frame);
  }
}

TEST(AmdDdcFrame, FramesLongerThanTheSendBufferAreRefused) {
  struct Case {
    size_t size;
    bool checksum;
    bool fits;
  };
  // 0x6E 0x51, the message, and the checksum when there is one: at most 4200 bytes.
  const Case cases[] = {
      {4197, true, true}, {4198, true, false}, {4198, false, true}, {4199, false, false}};
  for (const Case& c : cases) {
    // The starting {7} shows that a refused call leaves the frame untouched, while an accepted
    // call replaces it.
    Frame frame = {7};
    EXPECT_EQ(amd_ddc::FrameMessage(std::string(c.size, '\x01'), c.checksum, &frame), c.fits);
    EXPECT_EQ(frame.size(), c.fits ? 4200u : 1u);
  }
}

}  // namespace
