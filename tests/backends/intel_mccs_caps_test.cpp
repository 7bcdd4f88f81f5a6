// The capability string the Intel back-end makes from the driver's MCCS lists: the counts the
// record bounds, the repeated-code test and the earlier list, and the text.
#include "backends/intel/rules/intel_mccs_caps.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Codes = std::vector<uint32_t>;

TEST(IntelMccsCaps, ReportedCountsAreBoundByTheRecordsRoom) {
  struct Case {
    uint32_t reported;
    uint32_t codes;
    bool codesExceeded;
    uint32_t values;
    bool valuesExceeded;
  };
  const std::vector<Case> cases = {
      {0, 0, false, 0, false},           {3, 3, false, 3, false},     {15, 15, false, 15, false},
      {16, 16, false, 15, true},         {255, 255, false, 15, true}, {256, 255, true, 15, true},
      {0xFFFFFFFF, 255, true, 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    igfx::MccsCapabilityQuery query{};
    for (uint32_t i = 0; i < igfx::MccsCapabilityQuery::kCodeCapacity; ++i) query.codes[i] = i;
    for (uint32_t i = 0; i < igfx::MccsCapabilityQuery::kValueCapacity; ++i)
      query.values[i] = 100 + i;
    query.count = c.reported;
    intel_mccs::BoundedCount count;
    const Codes codes = intel_mccs::SupportedCodes(query, &count);
    EXPECT_EQ(codes.size(), c.codes);
    EXPECT_EQ(count.used, c.codes);
    EXPECT_EQ(count.exceeded, c.codesExceeded);
    if (!codes.empty()) {
      EXPECT_EQ(codes.back(), c.codes - 1);
    }
    const Codes values = intel_mccs::AllowedValues(query, &count);
    EXPECT_EQ(values.size(), c.values);
    EXPECT_EQ(count.exceeded, c.valuesExceeded);
    if (!values.empty()) {
      EXPECT_EQ(values.back(), 100 + c.values - 1);
    }
  }
}

TEST(IntelMccsCaps, RepeatedCodesAreFoundAndSkippedInListOrder) {
  struct Case {
    Codes codes;
    bool repeated;
    Codes distinct;
  };
  const std::vector<Case> cases = {
      {{}, false, {}},
      {{0x10, 0x14, 0xDF}, false, {0x10, 0x14, 0xDF}},
      {{0x10, 0x10, 0x12}, true, {0x10, 0x12}},
      {{0x12, 0x10, 0x14, 0x10, 0x12}, true, {0x12, 0x10, 0x14}},
      {{0, 0}, true, {0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(intel_mccs::HasRepeatedCode(c.codes), c.repeated);
    EXPECT_EQ(intel_mccs::DistinctCodes(c.codes), c.distinct);
  }
}

// The earlier list starts as 255 zeros; a list is compared with its first entries only, and a
// remembered list leaves the entries past its end as they were.
TEST(IntelMccsCaps, TheEarlierListIsComparedOverTheNewListsLength) {
  intel_mccs::EarlierList earlier;
  EXPECT_TRUE(earlier.Matches({0, 0})) << "the zeros a list of zeros meets at first";
  EXPECT_FALSE(earlier.Matches({0x10, 0x10, 0x12}));
  earlier.Remember({0x10, 0x10, 0x12});
  EXPECT_TRUE(earlier.Matches({0x10, 0x10, 0x12}));
  EXPECT_TRUE(earlier.Matches({0x10, 0x10}));
  EXPECT_FALSE(earlier.Matches({0x10, 0x12, 0x12}));
  earlier.Remember({0x14, 0x14});
  EXPECT_TRUE(earlier.Matches({0x14, 0x14, 0x12})) << "the third entry stayed";
  EXPECT_FALSE(earlier.Matches(Codes(256, 0x14))) << "longer than the list";
}

TEST(IntelMccsCaps, TheTextListsEachCodeWithItsValuesAndTheVersion) {
  struct Case {
    const char* what;
    std::vector<intel_mccs::CodeValues> codes;
    unsigned major, minor;
    const char* text;
  };
  intel_mccs::CodeValues unread;
  unread.code = 0x14;
  unread.valuesRead = false;
  const std::vector<Case> cases = {
      {"the example",
       {{0x10, true, {}}, {0x14, true, {1, 5}}, {0xDF, true, {}}},
       2,
       1,
       "VCP(10() 14(01 05 ) DF() ) mccs_ver(2.1)"},
      {"no codes", {}, 1, 0, "VCP() mccs_ver(1.0)"},
      {"values not read: the code and a blank",
       {{0x10, true, {}}, unread},
       1,
       0,
       "VCP(10() 14 ) mccs_ver(1.0)"},
      {"wide numbers keep their digits",
       {{0x1AB, true, {0x100, 0x0A}}},
       3,
       10,
       "VCP(1AB(100 0A ) ) mccs_ver(3.10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(intel_mccs::CapStringText(c.codes, c.major, c.minor), c.text);
  }
}

// The room behind the query record takes every value the capacity field lets a driver write
// (255, from the record's value list on) with the canary untouched; one word more reaches it.
TEST(IntelMccsCaps, TheRoomHoldsEveryValueTheCapacityAllowsAndTheCanaryTheWordAfter) {
  for (uint32_t written : {15u, 16u, 255u, 256u}) {
    SCOPED_TRACE(written);
    intel_mccs::QueryRoom room;
    std::memset(&room, 0xAB, sizeof(room));
    intel_mccs::ClearRoom(&room);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&room);
    for (size_t i = 0; i < offsetof(intel_mccs::QueryRoom, canary); ++i)
      ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_TRUE(intel_mccs::CanaryHolds(room));
    // As the driver writes: from the record's value list on, one word a value.
    auto* values = reinterpret_cast<uint8_t*>(&room) + offsetof(igfx::MccsCapabilityQuery, values);
    for (uint32_t i = 0; i < written; ++i) std::memcpy(values + 4 * i, &i, sizeof(i));
    EXPECT_EQ(intel_mccs::CanaryHolds(room), written <= intel_mccs::kValueCapacityAsked);
    room.query.count = written;
    intel_mccs::BoundedCount count;
    EXPECT_EQ(intel_mccs::AllowedValues(room.query, &count).size(), 15u)
        << "only the record's 15 are read";
  }
}

}  // namespace
