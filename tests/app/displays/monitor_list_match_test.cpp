/*
 * AdapterPartOf takes the text before the last backslash of a monitor name, or nothing if there is
 * none. MatchMonitorRecord compares that part with each record by exact, case-sensitive equality
 * and returns the index of the first equal record, or -1.
 */
#include "app/displays/monitor_list_match.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

TEST(MonitorListMatchTest, AdapterPartIsTheNameBeforeTheLastBackslash) {
  EXPECT_EQ(AdapterPartOf(L"\\\\.\\DISPLAY1\\Monitor0"), L"\\\\.\\DISPLAY1");
  EXPECT_EQ(AdapterPartOf(L"\\\\.\\DISPLAY10\\Monitor3"), L"\\\\.\\DISPLAY10");
  EXPECT_EQ(AdapterPartOf(L"Monitor0"), L"");
  EXPECT_EQ(AdapterPartOf(L""), L"");
}

TEST(MonitorListMatchTest, RecordsMatchByEqualityNotByContainment) {
  const std::vector<std::wstring> records = {L"\\\\.\\DISPLAY1", L"\\\\.\\DISPLAY10",
                                             L"\\\\.\\DISPLAY2", L""};
  const struct {
    const wchar_t* monitor;
    int index;
  } cases[] = {
      {L"\\\\.\\DISPLAY1\\Monitor0", 0},
      {L"\\\\.\\DISPLAY10\\Monitor0", 1},  // "\\.\DISPLAY1" is only contained in it
      {L"\\\\.\\DISPLAY2\\Monitor1", 2},
      {L"\\\\.\\DISPLAY3\\Monitor0", -1},
      {L"\\\\.\\display1\\Monitor0", -1},
      {L"\\\\.\\DISPLAY1", -1},  // an adapter's own name
      {L"Monitor0", -1},         // no adapter part: not even the empty record
      {L"", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.monitor, c.monitor + wcslen(c.monitor)));
    EXPECT_EQ(MatchMonitorRecord(c.monitor, records), c.index);
  }
}

TEST(MonitorListMatchTest, TheFirstOfEqualRecordsIsTaken) {
  const std::vector<std::wstring> records = {L"\\\\.\\DISPLAY9", L"\\\\.\\DISPLAY1",
                                             L"\\\\.\\DISPLAY1"};
  // Index 1, not 2: the search stops at the first equal record. An empty record list gives -1.
  EXPECT_EQ(MatchMonitorRecord(L"\\\\.\\DISPLAY1\\Monitor0", records), 1);
  EXPECT_EQ(MatchMonitorRecord(L"\\\\.\\DISPLAY1\\Monitor0", {}), -1);
}

}  // namespace
