/*
 * SplitMonitorDeviceId splits a monitor id at its backslashes into the model (the second part) and
 * the driver key (all that follows). It refuses an id with an empty model or a missing or empty
 * driver key, and then leaves both fields empty. EqualNoCase compares driver keys ignoring case
 * but not length.
 */
#include "app/displays/monitor_device_path.h"

#include <gtest/gtest.h>

namespace {

TEST(MonitorDevicePath, SplitsModelAndDriverKeyAndRefusesShortIds) {
  struct Case {
    const wchar_t* id;
    bool ok;
    const wchar_t* model;
    const wchar_t* driverKey;
  };
  const Case cases[] = {
      {L"MONITOR\\EIZ2347\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001", true, L"EIZ2347",
       L"{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001"},
      {L"MONITOR\\Default_Monitor\\x", true, L"Default_Monitor", L"x"},
      {L"MONITOR\\EIZ2347", false, L"", L""},
      {L"MONITOR\\\\{key}\\0001", false, L"", L""},
      {L"MONITOR\\EIZ2347\\", false, L"", L""},
      {L"", false, L"", L""},
  };
  for (const Case& c : cases) {
    MonitorDevicePath path;
    EXPECT_EQ(c.ok, SplitMonitorDeviceId(c.id, &path)) << c.id;
    EXPECT_EQ(c.model, path.model) << c.id;
    EXPECT_EQ(c.driverKey, path.driverKey) << c.id;
  }
}

TEST(MonitorDevicePath, DriverKeysCompareWithoutCase) {
  EXPECT_TRUE(EqualNoCase(L"{4D36E96E}\\0001", L"{4d36e96e}\\0001"));
  EXPECT_FALSE(EqualNoCase(L"{4d36e96e}\\0001", L"{4d36e96e}\\0002"));
  // A longer key with the same prefix differs, so the comparison is no prefix test.
  EXPECT_FALSE(EqualNoCase(L"{4d36e96e}\\0001", L"{4d36e96e}\\00010"));
}

}  // namespace
