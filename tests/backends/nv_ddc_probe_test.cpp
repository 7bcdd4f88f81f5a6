#include "backends/nvidia/rules/nv_ddc_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A Get VCP 0xDF reply as the back-end reads it, cut to `size` bytes, with `major` in byte 8.
std::string VersionReply(size_t size, uint8_t major) {
  std::string reply = {
      '\x6E', '\x88', '\x02', '\x00', '\xDF', '\x00', '\x00', '\x02', static_cast<char>(major),
      '\x02', '\x00'};
  reply.resize(size, '\0');
  return reply;
}

TEST(NvDdcProbe, OnlyMajorVersionsOneToThreeInAReplyThatReachesThemShowDdcCi) {
  struct Case {
    size_t size;
    uint8_t major;
    bool ddcCi;
  };
  for (const Case& c :
       {Case{11, 2, true}, Case{9, 1, true}, Case{28, 3, true}, Case{11, 0, false},
        Case{11, 4, false}, Case{11, 0xFF, false}, Case{8, 2, false}, Case{0, 2, false}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " major " << int(c.major));
    EXPECT_EQ(nv_ddc::ProbeReplyShowsDdcCi(VersionReply(c.size, c.major)), c.ddcCi);
  }
}

}  // namespace
