/*
 * Tests the two ways a monitor device id is split into a model and a driver value. Both take the
 * text after the first backslash and return empty parts when there is no backslash. They differ in
 * where the model ends.
 */
#include "sdk/monitor_device_id.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* id;
  const char* model;
  const char* driver;
};

TEST(MonitorDeviceIdTest, EnumerationCutsTheModelAtItsLastAmpersand) {
  // The model runs to the next backslash, then loses its last '&' and what follows. For example,
  // "ABC&1&2" becomes "ABC&1". The driver value is everything after that backslash.
  const Case cases[] = {
      {"MONITOR\\DEL4065\\{4d36e96e}\\0001", "DEL4065", "{4d36e96e}\\0001"},
      {"MONITOR\\Default_Monitor\\{4d36e96e}\\0000", "Default_Monitor", "{4d36e96e}\\0000"},
      {"MONITOR\\ABC&1&2\\{g}\\0003", "ABC&1", "{g}\\0003"},
      {"MONITOR\\ABC1234", "ABC1234", ""},
      {"NOBACKSLASH", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const MonitorDeviceIdParts parts = SplitEnumerationDeviceId(c.id);
    EXPECT_EQ(parts.model, c.model);
    EXPECT_EQ(parts.driverValue, c.driver);
  }
}

TEST(MonitorDeviceIdTest, TheMonitorListSplitsAtTheFirstAmpersandOrBackslash) {
  // Here the model ends at the first '&' or backslash, whichever comes first, and the rest is the
  // driver value. "ABC&1&2\\{g}\\0003" gives "ABC" and "1&2\\{g}\\0003".
  const Case cases[] = {
      {"MONITOR\\DEL4065\\{4d36e96e}\\0001", "DEL4065", "{4d36e96e}\\0001"},
      {"MONITOR\\ABC&1&2\\{g}\\0003", "ABC", "1&2\\{g}\\0003"},
      {"MONITOR\\ABC1234", "ABC1234", ""},
      {"NOBACKSLASH", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const MonitorDeviceIdParts parts = SplitMonitorListDeviceId(c.id);
    EXPECT_EQ(parts.model, c.model);
    EXPECT_EQ(parts.driverValue, c.driver);
  }
}

}  // namespace
