/*
 * Checks two pure helpers against hand-made byte data, one case table per test with SCOPED_TRACE
 * naming the failing case. ClassifyNvEdidHeader and RepairNvEdidHeader work on an 8-byte EDID
 * header. AllDisplaysKnownToWindows compares two maps of PnP id to EDID block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/nvidia/nv_edid_header.h"
#include "backends/nvidia/nv_edid_maps.h"

namespace {

// Only the standard header and the one with its second byte zeroed are accepted; a shifted header,
// an all-zero one and one with a wrong last byte are all kInvalid.
TEST(NvEdidHeader, StandardAndDamagedHeadersAreAcceptedOthersNot) {
  struct Case {
    std::vector<uint8_t> head;
    NvEdidHeader expected;
  };
  const std::vector<Case> cases = {
      {{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, NvEdidHeader::kStandard},
      {{0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, NvEdidHeader::kDamaged},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}, NvEdidHeader::kInvalid},
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, NvEdidHeader::kInvalid},
      {{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, NvEdidHeader::kInvalid},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // The classifier takes a bare pointer, so every case supplies all eight bytes.
    EXPECT_EQ(ClassifyNvEdidHeader(cases[i].head.data()), cases[i].expected);
  }
}

TEST(NvEdidHeader, RepairMendsOnlyTheSecondByteOfADamagedHeader) {
  std::vector<uint8_t> edid = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x15, 0xC3};
  // The bytes after the header (0x15, 0xC3) must come through untouched, so repair writes only
  // inside the first eight bytes.
  EXPECT_TRUE(RepairNvEdidHeader(edid.data()));
  EXPECT_EQ(edid,
            (std::vector<uint8_t>{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x15, 0xC3}));
  // Once mended, the header is standard, so a second repair finds nothing to do and returns false.
  EXPECT_FALSE(RepairNvEdidHeader(edid.data()));
  std::vector<uint8_t> bad = {0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  // This header is broken in its first byte, not its second, so it is not the damaged kind and
  // repair must leave byte 1 at 0x00.
  EXPECT_FALSE(RepairNvEdidHeader(bad.data()));
  EXPECT_EQ(bad[1], 0x00);
}

// A whole block set to one value, so two blocks differ exactly when their fill values differ.
NvEdidBlock Block(uint8_t fill) {
  NvEdidBlock b;
  b.fill(fill);
  return b;
}

// Known means the same PnP ids with byte-for-byte equal blocks on both sides; two empty maps count
// as agreeing.
TEST(NvEdidMaps, FoundDisplaysAreKnownOnlyWhenBothMapsAgreeExactly) {
  struct Case {
    const char* what;
    NvEdidMap found;
    NvEdidMap system;
    bool known;
  };
  NvEdidBlock changed = Block(1);
  // Only the last byte (index 127) differs from Block(1), so the comparison must cover the whole
  // block.
  changed[127] = 2;
  const std::vector<Case> cases = {
      {"both empty", {}, {}, true},
      {"nothing found yet", {}, {{"EIZ2347", Block(1)}}, false},
      {"Windows knows none", {{"EIZ2347", Block(1)}}, {}, false},
      {"equal",
       {{"EIZ2347", Block(1)}, {"SAM0B8F", Block(2)}},
       {{"EIZ2347", Block(1)}, {"SAM0B8F", Block(2)}},
       true},
      {"one byte differs", {{"EIZ2347", Block(1)}}, {{"EIZ2347", changed}}, false},
      {"other PnP id", {{"EIZ2347", Block(1)}}, {{"EIZ2348", Block(1)}}, false},
      {"Windows knows one more",
       {{"EIZ2347", Block(1)}},
       {{"EIZ2347", Block(1)}, {"SAM0B8F", Block(2)}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AllDisplaysKnownToWindows(c.found, c.system), c.known);
  }
}

}  // namespace
