// The AMD display's port key over every logical display index the driver may report: the
// index + 1 in the high 16 bits, the adapter number in the low ones, in unsigned 32-bit
// arithmetic (the sanitizers of the native build stop on a signed overflow or a shift of a
// negative value).
#include "backends/amd/rules/amd_port_key.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(AmdPortKey, AnyIndexTheDriverReportsGivesTheKeyOfItsLow16BitsPlusOne) {
  const struct {
    int32_t index;
    int adapter;
    uint32_t key;
  } cases[] = {
      {0, 1, 0x00010001u},         {0, 2, 0x00010002u},
      {2, 2, 0x00030002u},         {0x7FFE, 1, 0x7FFF0001u},
      {0x7FFF, 1, 0x80000001u},  // the first index whose key is negative as an int
      {0x8000, 3, 0x80010003u},    {0xFFFE, 1, 0xFFFF0001u},
      {0xFFFF, 1, 0x00000001u},  // index + 1 = 0x10000: its high bits leave the key
      {0x10000, 1, 0x00010001u},   {-1, 1, 0x00000001u},
      {-2, 1, 0xFFFF0001u},        {INT32_MAX, 1, 0x00000001u},
      {INT32_MIN, 1, 0x00010001u}, {0, 64, 0x00010040u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(static_cast<uint32_t>(amd_ddc::PortKey(c.index, c.adapter)), c.key);
  }
}

}  // namespace
