/*
 * Checks how the sensor factory starts the SDK and files the meters it finds. Each test builds a
 * MeterLab that lists meters by type and serial, runs FindSensors for chosen types through Search,
 * and then inspects g_sensors, the factory's port list and the SDK calls recorded in the lab
 * trace. One test runs with the loader file moved out of the executable's folder. Another checks
 * LoaderPathFor on its own, without a lab.
 */
#include "app/meters/sensor_factory_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/executable_folder_win.h"
#include "app/meters/meter_sdk_win.h"
#include "app/meters/sensor_models_win.h"
#include "tests/app/meters/meter_lab_win.h"

namespace {

const char kTwoMeters[] = R"([{"type": 59, "serial": "111"}, {"type": 67, "serial": "333"}])";

// Gives the dynamic class name and the serial of the meter under key, or "none"; typeid on the
// reference names the derived model.
std::string ModelOf(const std::string& key) {
  auto it = g_sensors.find(key);
  if (it == g_sensors.end()) return "none";
  CXSensor& s = *it->second;
  return std::string(typeid(s).name()) + " " + s.SerialNumber();
}

std::string Model(const char* className, const char* serial) {
  return std::string(className) + " " + serial;
}

void Search(std::initializer_list<int> types) {
  // FindSensors must return 0 for every type, even one that is unsupported or unlisted, or one
  // searched after the SDK failed to start.
  for (int type : types) EXPECT_EQ(g_sensorFactory->FindSensors(type, kLmListUsbMeters, 0, 0), 0);
}

TEST(SensorFactory, StartsTheSdkOnceWithTheLoaderBesideTheExecutable) {
  MeterLab lab(kTwoMeters);
  CXSensorFactory* factory = g_sensorFactory;
  // A second call must hand back the same factory, so the SDK is started only once.
  GetSensorFactory();
  EXPECT_EQ(g_sensorFactory, factory);

  const std::string loader = [] {
    std::string narrow(g_loaderPath);
    return narrow;
  }();
  std::wstring folder = ExecutableFolder();
  // The wide folder is narrowed one unit per char, which matches only for folder names in plain
  // ASCII.
  EXPECT_EQ(loader, std::string(folder.begin(), folder.end()) + "\\Loader.lmcx");
  const auto starts = lab.TraceWith("LM_SDK_Initialize");
  ASSERT_EQ(starts.size(), 2u) << "one call and its result";
  EXPECT_NE(starts[0].find("loader=\"" + loader + "\""), std::string::npos) << starts[0];
  EXPECT_NE(starts[1].find("-> 1"), std::string::npos) << "the loader key decrypted: " << starts[1];

  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  // Starting the factory also makes the executable's folder the current directory.
  EXPECT_EQ(std::wstring(current), folder);
}

// The SDK opens its start file through the system code page. A folder whose name does not
// survive it gets the bare name, which the SDK finds in the current directory; that is the
// executable's folder unless it could not be made so, and then nothing is passed.
TEST(SensorFactory, TheLoaderPathSurvivesTheSystemCodePage) {
  const std::wstring unicode = L"C:\\\u6e2c\u8a66 \u03c9\u03bc\u03ad\u03b3\u03b1\\jx test";
  struct PathCase {
    std::wstring folder;
    bool folderIsCurrent;
    std::string loader;
  };
  // A plain folder keeps the full path whether or not it is current. A folder the code page cannot
  // carry gives "Loader.lmcx" only when it is current. A folder of sizeof g_loaderPath letters
  // after the drive is too long for g_loaderPath and falls back the same way. An empty folder
  // gives nothing.
  const PathCase cases[] = {
      {L"C:\\Program Files\\jx test", true, "C:\\Program Files\\jx test\\Loader.lmcx"},
      {L"C:\\Program Files\\jx test", false, "C:\\Program Files\\jx test\\Loader.lmcx"},
      {unicode, true, "Loader.lmcx"},
      {unicode, false, ""},
      {L"C:\\" + std::wstring(sizeof g_loaderPath, L'a'), true, "Loader.lmcx"},
      {L"", true, ""},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(LoaderPathFor(c.folder, c.folderIsCurrent), c.loader)
        << c.folder.size() << " units, current " << c.folderIsCurrent;
  }
}

TEST(SensorFactory, PutsEachListedTypeUnderItsKey) {
  MeterLab lab(kTwoMeters);
  // Types 61 and 58 are searched but are not in this lab, so only 59 and 67 land.
  Search({59, 67, 61, 58});
  EXPECT_EQ(ModelOf(SENSOR_KEY_I1), Model(typeid(R7Sensor).name(), "111"));
  EXPECT_EQ(ModelOf(SENSOR_KEY_R4), Model(typeid(R4Sensor).name(), "333"));
  EXPECT_EQ(g_sensors.size(), 2u);
  // The port list keeps the serial found for each listed type.
  EXPECT_EQ(g_sensorFactory->PortList(), (std::map<int, std::string>{{59, "111"}, {67, "333"}}));
  const auto lists = lab.TraceWith("LM_SDK_Meter_ListSerialPort");
  // One listing per searched type, four in all; the first one pins the exact arguments.
  ASSERT_EQ(lists.size(), 4u);
  EXPECT_NE(lists[0].find("size=16384 zero=0 flags=0x20000 reserved=0"), std::string::npos)
      << lists[0];
  // Objects that lost their key were never created in the SDK, so nothing is destroyed.
  EXPECT_TRUE(lab.TraceWith("LM_SDK_Meter_Destroy").empty());
}

struct SharedKeyCase {
  std::initializer_list<int> order;
  const char* className;
  const char* serial;
};

TEST(SensorFactory, TheFirstTypeFoundKeepsTheSharedKey) {
  // Types 59, 61 and 58 all share SENSOR_KEY_I1, and later finds do not replace the first; for
  // example, the order 61, 58, 59 leaves the i1ProSensor with serial "2".
  const SharedKeyCase cases[] = {
      {{59, 61, 58}, typeid(R7Sensor).name(), "1"},
      {{61, 58, 59}, typeid(i1ProSensor).name(), "2"},
      {{58, 59}, typeid(i1ProOEMSensor).name(), "3"},
  };
  for (const SharedKeyCase& c : cases) {
    MeterLab lab(
        R"([{"type": 59, "serial": "1"}, {"type": 61, "serial": "2"}, {"type": 58, "serial": "3"}])");
    Search(c.order);
    EXPECT_EQ(g_sensors.size(), 1u);
    EXPECT_EQ(ModelOf(SENSOR_KEY_I1), Model(c.className, c.serial));
  }
}

TEST(SensorFactory, InsertsNothingForAnUnsupportedOrUnlistedType) {
  MeterLab lab(R"([{"type": 60, "serial": "5"}, {"type": 59, "serial": "6"}])");
  // Type 60 is listed but has no model, 67 and 61 are supported but not listed, and 0 and -1 are
  // neither; 59 is listed but never searched.
  Search({60, 67, 61, 0, -1});
  EXPECT_TRUE(g_sensors.empty());
}

TEST(SensorFactory, ANewFactoryEmptiesTheMeterMap) {
  {
    MeterLab lab(kTwoMeters);
    Search({59});
    ASSERT_EQ(g_sensors.size(), 1u);
    // Replacing the factory inside the lab must empty the map the lab set up.
    DestroySensorFactory();
    GetSensorFactory();
    EXPECT_TRUE(g_sensors.empty());
  }
}

// The SDK without its start file refuses to start, and every listing then fails.
TEST(SensorFactory, WithoutTheLoaderFileNoMeterIsFound) {
  const std::wstring loader = ExecutableFolder() + L"\\Loader.lmcx";
  const std::wstring aside = loader + L".aside";
  // Stops here if the file could not be moved, so the restore below never renames a file that is
  // not there.
  ASSERT_TRUE(MoveFileW(loader.c_str(), aside.c_str()));
  {
    MeterLab lab(kTwoMeters);
    Search({59, 67});
    EXPECT_TRUE(g_sensors.empty());
    // The SDK fails to start exactly once, with error 78.
    EXPECT_EQ(lab.TraceWith("LM_SDK_Initialize -> 0 error=78").size(), 1u);
    EXPECT_EQ(lab.TraceWith("LM_SDK_GetError -> 78").size(), 2u)
        << "the list failure's code is fetched";
  }
  // Put back after the lab is gone, so later tests find the loader again.
  EXPECT_TRUE(MoveFileW(aside.c_str(), loader.c_str()));
}

}  // namespace
