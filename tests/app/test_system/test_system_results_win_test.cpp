// The test system's meter search and the results it writes under the application key.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/app_exit_code.h"
#include "app/app_state_win.h"
#include "app/meters/sensor_factory_win.h"
#include "app/meters/sensor_models_win.h"
#include "app/test_system/test_system_win.h"
#include "tests/app/meters/meter_lab_win.h"
#include "tests/app/test_app_key_win.h"
#include "tests/support/scoped_replacement.h"

namespace {

// The DWORD held by exactly four value bytes, in host byte order; any other length gives 0.
DWORD DwordOf(const std::string& bytes) {
  DWORD value = 0;
  if (bytes.size() == sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

// The results the tests produce stay theirs: the exit code and its text, the meter type (the
// tests set them) and no meters found before or after.
class ResultsTest : public ::testing::Test {
 private:
  // g_sensors starts empty, and the exit code, its text and the meter type are replaced while the
  // test lives.
  ScopedReplacement<decltype(g_sensors)> sensors_{g_sensors, {}};
  ScopedReplacement<int> exitCode_{g_exitCode, g_exitCode};
  ScopedReplacement<std::wstring> exitCodeString_{g_exitCodeString, L""};
  ScopedReplacement<int> meterType_{g_meterType, g_meterType};
};

TEST_F(ResultsTest, FindSensorsSearchesAllFourTypesAndSetsTheExitCode) {
  struct Case {
    const char* meters;
    bool found;
    int exitCode;
    size_t sensors;
    int firstType;
  };
  // Four types are searched, with one serial-port listing each, whatever is attached. 59 and 67
  // both give sensors. 58 beside 61 gives one sensor, of type 61, while 58 alone gives one. Type
  // 12 is not searched and gives none.
  const Case cases[] = {
      {R"([{"type": 59, "serial": "111"}, {"type": 67, "serial": "333"}])", true, EC_METER_FOUND, 2,
       59},
      {R"([{"type": 58, "serial": "58A"}, {"type": 61, "serial": "61A"}])", true, EC_METER_FOUND, 1,
       61},
      {R"([{"type": 58, "serial": "58A"}])", true, EC_METER_FOUND, 1, 58},
      {R"([{"type": 12, "serial": "X"}])", false, EC_NO_METER, 0, 0},
      {"[]", false, EC_NO_METER, 0, 0},
  };
  for (const Case& c : cases) {
    MeterLab lab(c.meters);
    // Cleared so that the code seen afterwards is the one FindSensors set.
    g_exitCode = 0;
    EXPECT_EQ(c.found, CTestSystem::FindSensors()) << c.meters;
    EXPECT_EQ(c.exitCode, g_exitCode) << c.meters;
    ASSERT_EQ(c.sensors, g_sensors.size()) << c.meters;
    if (c.sensors > 0) {
      // g_sensors is keyed by sensor key, so begin() is the sensor under the smallest key.
      EXPECT_EQ(c.firstType, g_sensors.begin()->second->GetMeterType()) << c.meters;
    }
    EXPECT_EQ(4u, lab.TraceWith("LM_SDK_Meter_ListSerialPort").size()) << c.meters;
  }
}

TEST_F(ResultsTest, CreateSensorOpensOnlyASearchedTypeThatIsAttached) {
  struct Case {
    int type;
    int opened;
    size_t lists;
  };
  // Types 59 and 67 are attached and open. 61 is searched, with one listing, but is not attached.
  // 0 and 12 are not searched types and list nothing.
  const Case cases[] = {{59, 1, 1}, {67, 1, 1}, {61, 0, 1}, {0, 0, 0}, {12, 0, 0}};
  for (const Case& c : cases) {
    MeterLab lab(R"([{"type": 59, "serial": "111"}, {"type": 67, "serial": "333"}])");
    EXPECT_EQ(c.opened, CTestSystem::CreateSensor(c.type)) << c.type;
    EXPECT_EQ(c.lists, lab.TraceWith("LM_SDK_Meter_ListSerialPort").size()) << c.type;
  }
}

TEST_F(ResultsTest, AddRegistryValueWritesTheThreeResults) {
  TestAppKey key(L"JX test system results");
  // The key must exist before AddRegistryValueTo writes into it, as the next test shows.
  key.SetValue(L"ExitCode", REG_DWORD, "\0\0\0\0", 4);
  // Two sensors; the one under the smaller key decides Meter, which gives 59.
  g_sensors.emplace(SENSOR_KEY_R4, std::make_shared<R4Sensor>("333"));
  g_sensors.emplace(SENSOR_KEY_I1, std::make_shared<R7Sensor>("111"));
  g_exitCode = EC_INVALID_DATA;
  g_exitCodeString = ExitCodeText(EC_MEASURE_OK);

  // Every name gives 0, including the unknown "Other", which writes nothing.
  for (const wchar_t* name : {L"Meter", L"ExitCode", L"ExitCodeString", L"meter", L"Other"}) {
    EXPECT_EQ(0, CTestSystem::AddRegistryValueTo(key.Name(), name));
  }

  std::string bytes;
  ASSERT_EQ(static_cast<DWORD>(REG_DWORD), key.ValueType(L"Meter", &bytes));
  EXPECT_EQ(59u, DwordOf(bytes)) << "the meter under the smaller USB key";
  // Writing Meter also sets g_meterType to the type written.
  EXPECT_EQ(59, g_meterType);
  ASSERT_EQ(static_cast<DWORD>(REG_DWORD), key.ValueType(L"ExitCode", &bytes));
  // EC_INVALID_DATA is stored as 5.
  EXPECT_EQ(5u, DwordOf(bytes));
  ASSERT_EQ(static_cast<DWORD>(REG_SZ), key.ValueType(L"ExitCodeString", &bytes));
  ASSERT_EQ(152u, bytes.size()) << "75 characters and the terminator";
  EXPECT_EQ(0, std::memcmp(bytes.data(), g_exitCodeString.c_str(), 152));
  EXPECT_EQ(0u, key.ValueType(L"Other"));
}

TEST_F(ResultsTest, AddRegistryValueNeitherCreatesTheKeyNorWritesMeterWithoutAMeter) {
  TestAppKey key(L"JX test system no key");
  // With the key absent, nothing is written and the key is not created.
  CTestSystem::AddRegistryValueTo(key.Name(), L"ExitCode");
  EXPECT_FALSE(key.Exists());

  // 0x1234 in little-endian bytes. It is kept because no sensor gives a meter to write, and
  // g_meterType keeps 7 too.
  key.SetValue(L"Meter", REG_DWORD, "\x34\x12\0\0", 4);
  g_meterType = 7;
  CTestSystem::AddRegistryValueTo(key.Name(), L"Meter");
  std::string bytes;
  key.ValueType(L"Meter", &bytes);
  EXPECT_EQ(0x1234u, DwordOf(bytes));
  EXPECT_EQ(7, g_meterType);
}

// The start of a run leaves no result of an earlier run: "ExitCode" holds the code the run
// starts with and "ExitCodeString" is gone; the key itself is never created.
TEST_F(ResultsTest, StartRunResultsReplacesTheCodeAndRemovesTheText) {
  struct Case {
    int code;
    bool earlierText;
  };
  // Two codes with an earlier text present, and one with no text to remove.
  for (const Case& c :
       {Case{EC_NO_METER, true}, Case{EC_METER_FOUND, true}, Case{EC_METER_FOUND, false}}) {
    TestAppKey key(L"JX test system run start");
    key.SetValue(L"ExitCode", REG_DWORD, "\x02\0\0\0", 4);
    // 26 bytes: the 12 characters of "earlier text" and the terminator, at two bytes each.
    if (c.earlierText) key.SetValue(L"ExitCodeString", REG_SZ, L"earlier text", 26);
    g_exitCode = EC_MEASURE_OK;
    EXPECT_EQ(0, CTestSystem::StartRunResultsAt(key.Name(), c.code));
    std::string bytes;
    ASSERT_EQ(static_cast<DWORD>(REG_DWORD), key.ValueType(L"ExitCode", &bytes));
    EXPECT_EQ(static_cast<DWORD>(c.code), DwordOf(bytes));
    EXPECT_EQ(0u, key.ValueType(L"ExitCodeString"));
    EXPECT_EQ(EC_MEASURE_OK, g_exitCode) << "only the stored values change";
  }
  // A key that does not exist stays absent.
  TestAppKey absent(L"JX test system run start, no key");
  CTestSystem::StartRunResultsAt(absent.Name(), EC_NO_METER);
  EXPECT_FALSE(absent.Exists());
}

// RunMeasurement writes under the application key: here a key of the test's own.
class RunMeasurementTest : public ResultsTest {
 protected:
  // ScopedAppKey makes this key the application key. The ExitCode value creates it, since results
  // are written only into a key that exists.
  RunMeasurementTest() { key_.SetValue(L"ExitCode", REG_DWORD, "\0\0\0\0", 4); }
  // Text gives "<absent>" when the value is not there.
  std::wstring Stored() const { return key_.Text(L"ExitCodeString"); }

  ScopedAppKey key_{L"JX test system run measurement"};
};

TEST_F(RunMeasurementTest, WithoutACalibratorStoresTheTextOfTheCodeAlreadySet) {
  struct Case {
    int code;
    const wchar_t* stored;
  };
  // Codes 2 to 6 store their own text. Codes 7 and 1 have none, so the earlier text stays.
  const Case cases[] = {
      {2, L"Success: Meter connection, Measurement and save data completed successfully"},
      {3, L"Error: could not find a supported meter"},
      {4, L"Error: could not save output file."},
      {5, L"Error: Measurement data is not valid."},
      {6, L"Error: Undefined error."},
      {7, L"earlier text"},
      {1, L"earlier text"},
  };
  CTestSystem system;
  for (const Case& c : cases) {
    key_.SetValue(L"ExitCodeString", REG_SZ, L"earlier text", 26);
    g_exitCode = c.code;
    // Emptied so that the stored text must come from the code.
    g_exitCodeString.clear();
    EXPECT_EQ(0, system.RunMeasurement()) << c.code;
    EXPECT_EQ(c.code, g_exitCode);
    EXPECT_EQ(c.stored, Stored()) << c.code;
  }
}

TEST_F(RunMeasurementTest, AMeterErrorTextAlreadySetIsStoredAsItIs) {
  CTestSystem system;
  // A text already set before the run is stored unchanged and is not replaced by the code's text.
  g_exitCode = EC_READING_FAILED;
  g_exitCodeString = L"Meter error 1003";
  system.RunMeasurement();
  EXPECT_EQ(L"Meter error 1003", Stored());
}

}  // namespace
