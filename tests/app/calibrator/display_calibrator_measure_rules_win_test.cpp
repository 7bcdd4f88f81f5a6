// Rules of a measurement run against the meter stand-in: a reading the SDK refuses without an
// error code, a target window that does not exist, the black-level check's precision, the
// earlier run's files (a hidden or system "euc.dat" among them, opened as Windows opens it),
// and the identity of a display that shares its PnP id.
#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ios>
#include <memory>
#include <string>
#include <vector>

#include "app/app_exit_code.h"
#include "app/app_state_win.h"
#include "app/calibrator/display_calibrator_win.h"
#include "app/calibrator/native_record.h"
#include "app/calibrator/patch_sequence.h"
#include "app/displays/target_window_win.h"
#include "app/displays/zp_display_vendors_win.h"
#include "app/meters/sensor_factory_win.h"
#include "app/meters/sensor_models_win.h"
#include "app/meters/sensor_win.h"
#include "framework/text_convert.h"
#include "tests/app/calibrator/display_calibrator_measure_lab_win.h"
#include "tests/app/meters/meter_lab_win.h"
#include "tests/sdk/support/test_display.h"
#include "tests/support/temp_dir.h"

namespace {

// A reading refused with error code 0 in the lab's meter.
constexpr char kThirdReadingRefusedWithoutCode[] = R"(, "fail_at_reading": 3, "error_code": 0)";

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Files an earlier run left in the bench's output folder.
void LeaveEarlierFiles(const MeasureBench& bench) {
  ASSERT_TRUE(CreateDirectoryA((bench.Root() + "\\Halvern Optics").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(bench.OutputFolder().c_str(), nullptr));
  WriteFile(bench.OutputFolder() + "\\euc.dat", "earlier euc.dat\r\n");
  WriteFile(bench.OutputFolder() + "\\native.bin", "earlier native.bin");
}

TEST(MeasureRules, AReadingRefusedWithoutAnErrorCodeIsTheTablesReadError) {
  MeterLab lab(R"([{"type": 59, "serial": "111", "fail_at_reading": 1, "error_code": 0}])");
  g_sensorFactory->FindSensors(59, kLmListUsbMeters, 0, 0);
  ASSERT_EQ(g_sensors.count(SENSOR_KEY_I1), 1u);
  CXSensor& meter = *g_sensors[SENSOR_KEY_I1];
  ASSERT_EQ(meter.Open(), 1);
  double xyz[3] = {-7, -8, -9};
  EXPECT_EQ(meter.ReadXYZ(xyz), 6);
  EXPECT_EQ(xyz[0], -7);
  EXPECT_EQ(xyz[1], -8);
  EXPECT_EQ(xyz[2], -9);
  EXPECT_EQ(lab.TraceWith("LM_SDK_GetError -> 0").size(), 1u);
}

TEST(MeasureRules, ARunWhoseReadingIsRefusedWithoutACodeEndsWithSevenAndReadError) {
  MeasureBenchOptions options;
  options.meterExtra = kThirdReadingRefusedWithoutCode;
  MeasureBench bench(options);
  EXPECT_EQ(bench.Run(), 0);
  EXPECT_EQ(g_exitCode, EC_READING_FAILED);
  EXPECT_EQ(g_exitCodeString, L"Read error");
  EXPECT_EQ(bench.EucLines().size(), 2u) << "black and grey 17; the refused reading writes no line";
  EXPECT_FALSE(bench.NativeBinExists());
  EXPECT_EQ(bench.DonePosted(), 1);
}

TEST(MeasureRules, ATargetWindowOfTheRightNameThatDoesNotExistIsNoTargetWindow) {
  MeasureBench bench;
  auto named = std::make_shared<CTargetWindow>();  // named and given its display, never created
  named->SetName(L"EIZ2347");
  named->SetDisplayId(bench.Calibrator().GetDisplayId());
  bench.Calibrator().SetTargetWindows({named});
  EXPECT_EQ(bench.Run(), 0);
  EXPECT_EQ(g_exitCode, EC_METER_FOUND);
  EXPECT_TRUE(bench.Lab().TraceWith("LM_SDK_Meter_ReadXYZ").empty());
  EXPECT_TRUE(bench.Waits().empty());
  EXPECT_FALSE(FileExists(bench.OutputFolder() + "\\euc.dat"));
}

TEST(MeasureRules, TheTargetWindowOfAnotherDisplayWithTheSamePnpIdIsNotPainted) {
  MeasureBench bench;
  const std::vector<std::shared_ptr<CTargetWindow>> windows = bench.Calibrator().TargetWindows();
  ASSERT_EQ(windows.size(), 1u);
  windows[0]->SetDisplayId(bench.Calibrator().GetDisplayId() + 1);
  const COLORREF before = windows[0]->Color();  // the bench's own paint
  EXPECT_EQ(bench.Run(), 0);
  EXPECT_TRUE(bench.Lab().TraceWith("LM_SDK_Meter_ReadXYZ").empty());
  EXPECT_EQ(windows[0]->Color(), before) << "no patch was painted";
}

// The black luminance is compared as read, in double, like the rising check: the float kept
// for "native.bin" (0.1 becomes 0.100000001...) must not make an equal black too high.
TEST(MeasureRules, TheBlackLevelCheckComparesTheReadingInDouble) {
  struct Case {
    const char* red17;
    int result;
  };
  const Case cases[] = {
      {"[0.2, 0.1, 0.01]", EC_MEASURE_OK},
      {"[0.2, 0.0999999, 0.01]", EC_INVALID_DATA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.red17);
    MeasureBenchOptions options;
    options.panel = std::string(R"({"gamma": 2.2, "black_luminance": 0.25, "white_luminance": 180.0,
        "overrides": [{"rgb": [0, 0, 0], "xyz": [0.095, 0.1, 0.109]}, {"rgb": [17, 0, 0], "xyz": )") +
                    c.red17 + "}]}";
    MeasureBench bench(options);
    EXPECT_EQ(bench.Run(), c.result);
    EXPECT_EQ(g_exitCode, c.result);
    EXPECT_EQ(bench.EucLines().size(), static_cast<size_t>(kEucLines));
  }
}

TEST(MeasureRules, AnEarlierNativeBinGoesOnceEucDatIsOpenedForThisRun) {
  MeasureBenchOptions options;
  options.meterExtra = R"(, "fail_at_reading": 3, "error_code": 1003)";
  MeasureBench bench(options);
  LeaveEarlierFiles(bench);
  EXPECT_EQ(bench.Run(), 0);
  EXPECT_FALSE(bench.NativeBinExists())
      << "the earlier run's native.bin must not stay beside this run's euc.dat";
  ASSERT_EQ(bench.EucLines().size(), 2u);
  EXPECT_EQ(bench.EucLines()[0].rfind("0,0,0,", 0), 0u);
}

TEST(MeasureRules, AnEucDatThatCannotBeOpenedLeavesTheEarlierFilesAsTheyWere) {
  MeasureBench bench;
  LeaveEarlierFiles(bench);
  ASSERT_TRUE(DeleteFileA((bench.OutputFolder() + "\\euc.dat").c_str()));
  ASSERT_TRUE(CreateDirectoryA((bench.OutputFolder() + "\\euc.dat").c_str(), nullptr));
  EXPECT_EQ(bench.Run(), 0);
  EXPECT_EQ(g_exitCode, EC_SAVE_FAILED);
  EXPECT_EQ(bench.NativeBin(), "earlier native.bin");
  EXPECT_TRUE(bench.Lab().TraceWith("LM_SDK_Meter_ReadXYZ").empty());
}

// How an earlier run's native.bin resists its removal.
enum class StuckNativeBin { kFolder, kReadOnly };

// The two files on disk always come from one run: a native.bin that cannot be removed ends the
// run before euc.dat is emptied or a patch is shown, and an empty euc.dat made only to see that
// it could be written goes again.
TEST(MeasureRules, AnEarlierNativeBinThatCannotBeRemovedEndsTheRunBeforeEucDatIsTouched) {
  struct Case {
    const char* name;
    StuckNativeBin stuck;
    bool earlierEuc;
  };
  const Case cases[] = {
      {"a folder named native.bin", StuckNativeBin::kFolder, true},
      {"a read-only native.bin", StuckNativeBin::kReadOnly, true},
      {"a folder named native.bin, no euc.dat", StuckNativeBin::kFolder, false},
      {"a read-only native.bin, no euc.dat", StuckNativeBin::kReadOnly, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeasureBench bench;
    LeaveEarlierFiles(bench);
    const std::string euc = bench.OutputFolder() + "\\euc.dat";
    const std::string native = bench.OutputFolder() + "\\native.bin";
    if (!c.earlierEuc) {
      ASSERT_TRUE(DeleteFileA(euc.c_str()));
    }
    if (c.stuck == StuckNativeBin::kFolder) {
      ASSERT_TRUE(DeleteFileA(native.c_str()));
      ASSERT_TRUE(CreateDirectoryA(native.c_str(), nullptr));
    } else {
      ASSERT_TRUE(SetFileAttributesA(native.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    EXPECT_EQ(bench.Run(), 0);
    EXPECT_EQ(g_exitCode, EC_SAVE_FAILED);
    EXPECT_TRUE(bench.Lab().TraceWith("LM_SDK_Meter_ReadXYZ").empty());
    EXPECT_EQ(bench.DonePosted(), 0);
    EXPECT_TRUE(bench.MessageBoxes().empty());
    if (c.earlierEuc) {
      EXPECT_EQ(bench.EucDat(), "earlier euc.dat\r\n");
    } else {
      EXPECT_FALSE(FileExists(euc)) << "the probe's empty euc.dat must go again";
    }
    if (c.stuck == StuckNativeBin::kFolder) {
      const DWORD attributes = GetFileAttributesA(native.c_str());
      EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    } else {
      EXPECT_EQ(bench.NativeBin(), "earlier native.bin");
      SetFileAttributesA(native.c_str(), FILE_ATTRIBUTE_NORMAL);  // for the bench's clean-up
    }
    bool logged = false;
    for (const std::wstring& line : bench.NewLogLines())
      logged = logged || line.find(L"ERROR: the earlier native.bin could not be removed") !=
                             std::wstring::npos;
    EXPECT_TRUE(logged);
  }
}

// The bench's open of the stream refuses what Windows refuses and nothing else, so that a run
// against it shows what a run on Windows does.
TEST(MeasureRules, TheBenchOpensTheEucStreamAsWindowsDoes) {
  constexpr std::ios::openmode kOut = std::ios::out;
  struct Case {
    const char* name;
    DWORD attributes;  // 0: no file there
    std::ios::openmode mode;
    bool opens;
    const char* after;  // the file's bytes after a write of "new"
  };
  const Case cases[] = {
      {"a hidden file, truncating", FILE_ATTRIBUTE_HIDDEN, kOut | std::ios::trunc, false, "old"},
      {"a hidden file, out alone", FILE_ATTRIBUTE_HIDDEN, kOut, false, "old"},
      {"a system file, truncating", FILE_ATTRIBUTE_SYSTEM, kOut | std::ios::trunc, false, "old"},
      {"a hidden file, appending", FILE_ATTRIBUTE_HIDDEN, kOut | std::ios::app, true, "oldnew"},
      {"a system file, appending", FILE_ATTRIBUTE_SYSTEM, kOut | std::ios::app, true, "oldnew"},
      {"a normal file, truncating", FILE_ATTRIBUTE_NORMAL, kOut | std::ios::trunc, true, "new"},
      {"no file, truncating", 0, kOut | std::ios::trunc, true, "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("euc.dat");
    if (c.attributes != 0) {
      WriteFile(path, "old");
      ASSERT_TRUE(SetFileAttributesA(path.c_str(), c.attributes));
      const DWORD marks = c.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
      ASSERT_EQ(GetFileAttributesA(path.c_str()) & marks, marks) << "the file system keeps them";
    }
    std::ofstream stream;
    stream.exceptions(std::ios::failbit | std::ios::badbit);
    bool opened = true;
    try {
      WindowsEucStreamOpen(stream, WidenBytes(path), c.mode | std::ios::binary);
      stream << "new";
      stream.close();
    } catch (const std::ios_base::failure&) {
      opened = false;
    }
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(ReadWholeFile(path), c.after);
    if (c.attributes != 0) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A hidden or system "euc.dat" passes the probe, which does not truncate. No open after the
// earlier native.bin is removed may truncate it, since Windows refuses that open for such a
// file: the run would end with code 4 and the earlier native.bin gone. It is emptied through
// the probe's handle and opened appending, and keeps its attributes.
TEST(MeasureRules, AHiddenOrSystemEucDatIsWrittenAndTheEarlierNativeBinReplaced) {
  struct Case {
    const char* name;
    DWORD attributes;
  };
  const Case cases[] = {
      {"hidden", FILE_ATTRIBUTE_HIDDEN},
      {"system", FILE_ATTRIBUTE_SYSTEM},
      {"hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeasureBench bench;
    LeaveEarlierFiles(bench);
    const std::string euc = bench.OutputFolder() + "\\euc.dat";
    ASSERT_TRUE(SetFileAttributesA(euc.c_str(), c.attributes));
    ASSERT_EQ(GetFileAttributesA(euc.c_str()) & c.attributes, c.attributes);
    EXPECT_EQ(bench.Run(), EC_MEASURE_OK);
    EXPECT_EQ(g_exitCode, EC_MEASURE_OK);
    EXPECT_EQ(bench.NativeBin().size(), kNativeRecordBytes) << "this run's native.bin";
    const std::vector<std::string> lines = bench.EucLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kEucLines));
    EXPECT_EQ(lines[0].rfind("0,0,0,", 0), 0u) << "no line of the earlier euc.dat stays";
    EXPECT_EQ(GetFileAttributesA(euc.c_str()) & c.attributes, c.attributes);
    EXPECT_EQ(bench.EucStreamOpens(),
              (std::vector<std::ios::openmode>{std::ios::out | std::ios::app}));
    EXPECT_TRUE(bench.MessageBoxes().empty());
    SetFileAttributesA(euc.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// Of two displays with one PnP id the calibrator records its own display's serial number.
TEST(MeasureRules, NativeBinNamesTheSerialOfTheCalibratorsOwnDisplay) {
  CTestDisplay second(0x10001);
  second.pnpId = MeasureBench::kPnpId;
  second.serial = "99999999";
  MeasureBench bench;
  g_displays.push_back(std::make_shared<NVidiaDisplay>(&second));
  ASSERT_EQ(bench.Run(), EC_MEASURE_OK);
  const std::string native = bench.NativeBin();
  ASSERT_EQ(native.size(), kNativeRecordBytes);
  EXPECT_EQ(native.substr(732, 8), MeasureBench::kSerial);
}

}  // namespace
