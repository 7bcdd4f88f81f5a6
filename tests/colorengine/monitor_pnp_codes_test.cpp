/*
 * Checks how a Windows monitor device id and adapter name become a row of the shared
 * g_monitorPnpCodes table, and when a stored row counts as a known panel. MonitorCodeFromDeviceId
 * takes the code out of the id, DisplayNumberOfAdapter turns the adapter name into a row number,
 * StoreMonitorPnpCode writes the code with the monitor count as its third argument, and
 * IsKnownPanel reads a row back. Every store lands in that one global, so the fixture clears it
 * before and after each test.
 */
#include "colorengine/rules/monitor_pnp_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the global directly, so a test sees exactly what was stored, an empty row included.
std::string Row(int number) { return g_monitorPnpCodes[number]; }

class MonitorPnpCodesTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearMonitorPnpCodes(); }
  void TearDown() override { ClearMonitorPnpCodes(); }
};

}  // namespace

// The code runs from after the tag to the next backslash or '&'. The tag matches as MONITOR or
// Monitor but not as monitor, and an id with no backslash after the code finds nothing.
TEST(MonitorDeviceIdTest, TheCodeBetweenTheTagAndTheNextBackslash) {
  const struct {
    const char* id;
    bool found;
    const char* code;
  } cases[] = {
      {"MONITOR\\ABC1234\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001", true, "ABC1234"},
      {"Monitor\\Default_Monitor\\0000", true, "Default_Monitor"},
      {"MONITOR\\LGD0308&REV01\\0001", true, "LGD0308"},
      {"MONITOR\\ABC1234", false, ""},
      {"DISPLAY\\ABC1234\\0001", false, ""},
      {"monitor\\ABC1234\\0001", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // The sentinel shows that a failed lookup leaves the output as it was.
    std::string code = "untouched";
    EXPECT_EQ(MonitorCodeFromDeviceId(c.id, &code), c.found) << c.id;
    EXPECT_EQ(code, c.found ? c.code : "untouched") << c.id;
  }
}

// Only the last character counts: DISPLAY10 ends in 0 and gives row 0, while 5, 7 and X give -1.
TEST(MonitorDeviceIdTest, OnlyAnAdapterNameEndingInZeroToFourGivesARow) {
  const struct {
    const char* name;
    int number;
  } cases[] = {{"\\\\.\\DISPLAY1", 1},  {"\\\\.\\DISPLAY2", 2},
               {"\\\\.\\DISPLAY10", 0}, {"\\\\.\\DISPLAY4", 4},
               {"\\\\.\\DISPLAY5", -1}, {"\\\\.\\DISPLAY7", -1},
               {"\\\\.\\DISPLAYX", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(DisplayNumberOfAdapter(c.name), c.number) << c.name;
}

// The code is stored as it is up to seven characters, so ABC1234 is kept and ABC12345 becomes
// UNKNOWN; the call still returns true.
TEST_F(MonitorPnpCodesTest, CodesOfEightOrMoreCharactersAreStoredAsUnknown) {
  EXPECT_TRUE(StoreMonitorPnpCode(1, "ABC1234", 2));
  EXPECT_EQ(Row(1), "ABC1234");
  EXPECT_TRUE(StoreMonitorPnpCode(2, "ABC12345", 2));
  EXPECT_EQ(Row(2), "UNKNOWN");
  EXPECT_TRUE(StoreMonitorPnpCode(0, "Default_Monitor", 2));
  EXPECT_EQ(Row(0), "UNKNOWN");
  // Numbers outside 0 to 4 are refused, and row 5 stays empty.
  EXPECT_FALSE(StoreMonitorPnpCode(5, "ABC1234", 2));
  EXPECT_FALSE(StoreMonitorPnpCode(-1, "ABC1234", 2));
  EXPECT_EQ(Row(5), "");
}

// With a count of 1, a known panel in the row refuses the new code; a count of 2, or an unknown
// code in the row, lets the write through.
TEST_F(MonitorPnpCodesTest, WithOneMonitorAKnownPanelKeepsItsRow) {
  ASSERT_TRUE(StoreMonitorPnpCode(1, "LGD02FC", 1));
  EXPECT_TRUE(IsKnownPanel(1));
  EXPECT_FALSE(StoreMonitorPnpCode(1, "ABC1234", 1));
  EXPECT_EQ(Row(1), "LGD02FC");
  // With two monitors the row is written.
  EXPECT_TRUE(StoreMonitorPnpCode(1, "ABC1234", 2));
  EXPECT_EQ(Row(1), "ABC1234");
  EXPECT_FALSE(IsKnownPanel(1));
  // A panel that is not known is replaced with one monitor too.
  EXPECT_TRUE(StoreMonitorPnpCode(1, "LGD0310", 1));
  EXPECT_EQ(Row(1), "LGD0310");
}

TEST_F(MonitorPnpCodesTest, KnownPanelsAreReadFromRowsOneToFive) {
  for (const char* known : {"LGD0308", "LGD02FC", "LGD0310", "LGD0000"}) {
    ClearMonitorPnpCodes();
    ASSERT_TRUE(StoreMonitorPnpCode(0, known, 2));
    ASSERT_TRUE(StoreMonitorPnpCode(4, known, 2));
    EXPECT_FALSE(IsKnownPanel(0)) << known;
    EXPECT_TRUE(IsKnownPanel(4)) << known;
    EXPECT_FALSE(IsKnownPanel(6)) << known;
  }
  ClearMonitorPnpCodes();
  EXPECT_FALSE(IsKnownPanel(1));
  // A match needs the whole code in its exact case.
  ASSERT_TRUE(StoreMonitorPnpCode(3, "LGD030", 2));
  EXPECT_FALSE(IsKnownPanel(3));
  ASSERT_TRUE(StoreMonitorPnpCode(3, "lgd0308", 2));
  EXPECT_FALSE(IsKnownPanel(3));
}
