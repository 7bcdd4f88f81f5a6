/*
 * Checks ParseSensorPortList, which reads whitespace-separated serial and type pairs from an SDK
 * buffer of a given size into a map from type to serial. The type is read like atoi: "61x" gives
 * 61, "junk" gives 0, and values beyond int clamp to 2147483647. The first serial for a type wins,
 * and an unpaired last token is dropped.
 */
#include "app/meters/port_list/sensor_port_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Ports = std::map<int, std::string>;

struct ListCase {
  const char* name;
  const char* text;
  Ports expected;
};

TEST(SensorPortList, ParsesPairsOfSerialAndType) {
  const ListCase cases[] = {
      {"first of a type wins", "111 59 222 59 333 67", {{59, "111"}, {67, "333"}}},
      {"two meters", "111 59 333 67", {{59, "111"}, {67, "333"}}},
      {"odd last token dropped", "111 59 333", {{59, "111"}}},
      {"tabs and line ends", "\t111\r\n59\n\n333 \t 67 ", {{59, "111"}, {67, "333"}}},
      {"type read as atoi", "A1 61x B2 junk C3 -4", {{61, "A1"}, {0, "B2"}, {-4, "C3"}}},
      {"huge type clamps", "S 99999999999999", {{2147483647, "S"}}},
      {"empty", "", {}},
      {"only blanks", "  \t\r\n ", {}},
  };
  for (const ListCase& c : cases) {
    // The size counts the terminator, as the SDK's buffer would.
    EXPECT_EQ(ParseSensorPortList(c.text, std::strlen(c.text) + 1), c.expected) << c.name;
  }
}

TEST(SensorPortList, StopsAtTheFirstNulAndAtTheBufferEnd) {
  const char withNul[] = "111 59\0 222 61";
  EXPECT_EQ(ParseSensorPortList(withNul, sizeof withNul), (Ports{{59, "111"}}));

  // An SDK that filled the whole buffer without a terminator: nothing past it is read.
  std::vector<char> full(16, 'x');
  std::memcpy(full.data(), "12 67 34 59 5678", 16);
  // All 16 bytes are read, and the trailing "5678" has no type after it, so it is dropped.
  EXPECT_EQ(ParseSensorPortList(full.data(), full.size()), (Ports{{67, "12"}, {59, "34"}}));
  // With size 8 only "12 67 34" is seen, and "34" is left without a type.
  EXPECT_EQ(ParseSensorPortList(full.data(), 8), (Ports{{67, "12"}}));

  EXPECT_TRUE(ParseSensorPortList(nullptr, 100).empty());
  EXPECT_TRUE(ParseSensorPortList("111 59", 0).empty());
}

}  // namespace
