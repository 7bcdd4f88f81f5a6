// The slots' code-00 table: each slot keeps its own flag, and an index outside the table (a
// cache index comes from shared memory any process may write) is neither read nor written.
#include "sdk/capstring/cap_code_zero.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_replacement.h"

namespace {

class CapCodeZeroTest : public ::testing::Test {
 protected:
  ScopedReplacement<CapCodeZeroTable> table_{g_capCodeZeroSeen, CapCodeZeroTable{}};
};

TEST_F(CapCodeZeroTest, EachSlotKeepsItsOwnFlag) {
  for (int slot = 0; slot < cache_layout::kSlotCount; ++slot) {
    EXPECT_TRUE(WriteCapCodeZero(slot, slot % 2));
  }
  for (int slot = 0; slot < cache_layout::kSlotCount; ++slot) {
    EXPECT_EQ(ReadCapCodeZero(slot), slot % 2) << "slot " << slot;
    EXPECT_EQ(g_capCodeZeroSeen[static_cast<size_t>(slot)], slot % 2) << "slot " << slot;
  }
  EXPECT_TRUE(WriteCapCodeZero(1, 0));
  EXPECT_EQ(ReadCapCodeZero(1), 0) << "a later write replaces the flag";
}

TEST_F(CapCodeZeroTest, SlotsOutsideTheTableAreRefused) {
  g_capCodeZeroSeen.fill(1);
  for (int slot : {-1, cache_layout::kSlotCount, 0x10000, -0x7FFFFFFF - 1}) {
    EXPECT_EQ(ReadCapCodeZero(slot), 0) << "slot " << slot;
    EXPECT_FALSE(WriteCapCodeZero(slot, 0)) << "slot " << slot;
  }
  for (int32_t flag : g_capCodeZeroSeen) EXPECT_EQ(flag, 1) << "nothing written";
}

}  // namespace
