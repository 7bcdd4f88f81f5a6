// The Intel back-end's DDC/CI framing and the bounds the driver's 131-byte data field sets.
#include "backends/intel/rules/intel_ddc_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The expected checksums agree with an XOR of 0x6E, 0x51 and the message bytes after any leading
// 0x51. For example 0x6E^0x51 = 0x3F, so an empty message or 0x51 alone frames to 0x3F, and
// 0x3F^0x82^0x01^0xDF = 0x63.
TEST(IntelDdcFrame, FramedDataDropsTheSourceAddressAndEndsWithTheChecksum) {
  struct Case {
    const char* what;
    std::string message;
    Bytes data;
  };
  const std::vector<Case> cases = {
      {"Get VCP of the MCCS version", std::string("\x51\x82\x01\xDF", 4), {0x82, 0x01, 0xDF, 0x63}},
      {"the same without 0x51", std::string("\x82\x01\xDF", 3), {0x82, 0x01, 0xDF, 0x63}},
      {"Get VCP of brightness", std::string("\x51\x82\x01\x10", 4), {0x82, 0x01, 0x10, 0xAC}},
      {"0x51 alone", std::string("\x51", 1), {0x3F}},
      {"nothing", std::string(), {0x3F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes data;
    ASSERT_TRUE(intel_ddc::FrameRaw(c.message, &data));
    EXPECT_EQ(data, c.data);
  }
}

// A 130-byte message plus its checksum fills the 131-byte field exactly; a 131-byte message would
// need 132.
TEST(IntelDdcFrame, LengthsAreBoundByTheDataField) {
  Bytes data = {0xAA};
  EXPECT_TRUE(intel_ddc::FrameRaw(std::string(130, '\x01'), &data));
  EXPECT_EQ(data.size(), 131u);
  data = {0xAA};
  EXPECT_FALSE(intel_ddc::FrameRaw(std::string(131, '\x01'), &data)) << "131 and the checksum";
  EXPECT_EQ(data, Bytes{0xAA}) << "a refused message leaves the output alone";
  // The leading 0x51 is dropped, so 131 input bytes still frame to 130 plus the checksum.
  EXPECT_TRUE(intel_ddc::FrameRaw("\x51" + std::string(130, '\x01'), &data))
      << "the source address is not sent";

  struct Case {
    size_t length;
    bool noCrc;
    bool read;
  };
  // Only the edges are checked. NoCrcFits accepts 1, 131 and 132 and refuses 0 and 133; ReadFits
  // accepts 1 and 131 and refuses 0 and 132.
  for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{131, true, true},
                        Case{132, true, false}, Case{133, false, false}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(intel_ddc::NoCrcFits(c.length), c.noCrc);
    EXPECT_EQ(intel_ddc::ReadFits(c.length), c.read);
  }
}

TEST(IntelDdcFrame, AReadDeliversWhatTheDriverReportsWithinTheRequestAndTheField) {
  // Each case equals the smallest of the reported count, the requested count and 131. So 11 of 12
  // stays 11, 40 of 12 gives 12, and 0xFFFFFFFF of 200 gives 131.
  EXPECT_EQ(intel_ddc::ReceivedCount(11, 12), 11u);
  EXPECT_EQ(intel_ddc::ReceivedCount(12, 12), 12u);
  EXPECT_EQ(intel_ddc::ReceivedCount(40, 12), 12u);
  EXPECT_EQ(intel_ddc::ReceivedCount(0xFFFFFFFFu, 200), 131u);
  EXPECT_EQ(intel_ddc::ReceivedCount(0, 12), 0u);
}

}  // namespace
