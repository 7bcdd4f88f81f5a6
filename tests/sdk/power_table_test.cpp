/*
 * Checks that PowerTableEntryOffset maps pointers 1 to 5 to the odd offsets 1, 3, 5, 7 and 9, maps
 * every other byte, including '<' and '3', to -1, and keeps each two-byte entry inside the table.
 */
#include "sdk/power_table.h"

#include <gtest/gtest.h>

namespace {

TEST(PowerTableTest, PointerSelectsAnEntryOnlyFromOneToFive) {
  const struct {
    int pointer;
    int offset;
  } cases[] = {{1, 1},  {2, 3},  {3, 5},    {4, 7},    {5, 9},
               {0, -1}, {6, -1}, {'<', -1}, {'3', -1}, {255, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    const int offset = PowerTableEntryOffset(static_cast<uint8_t>(c.pointer));
    EXPECT_EQ(c.offset, offset);
    if (offset >= 0) {
      EXPECT_LE(offset + 2, static_cast<int>(kPowerTableSize));
    }
  }
}

}  // namespace
