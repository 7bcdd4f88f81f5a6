// The measuring operations of the calibrator against the meter stand-in: the 61 patches,
// the two output files, the waits, and how each kind of failure ends a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <sstream>
#include <thread>

#include "app/app_exit_code.h"
#include "app/app_state_win.h"
#include "app/calibrator/display_calibrator_vendors_win.h"
#include "app/calibrator/measure_message_box_win.h"
#include "app/calibrator/native_record.h"
#include "app/calibrator/patch_sequence.h"
#include "app/meters/meter_error_text.h"
#include "app/meters/sensor_factory_win.h"
#include "app/meters/sensor_win.h"
#include "framework/text_convert.h"
#include "tests/app/calibrator/display_calibrator_measure_lab_win.h"

namespace {

// Six numbers of one euc.dat line, in the order the checks below read them: r, g, b, then the
// chromaticities x and y, then the luminance Y.
struct EucLine {
  double v[6] = {};
};

// True only for exactly six numbers joined by single commas with nothing after the sixth. Spaces
// before a comma are skipped, but even a trailing newline fails the end check. For example,
// "0,0,0,0.3,0.3,0.2" passes, "0,0,0,0.3,0.3" fails on the sixth read, and "1,2,3,4,5,6,7" fails
// because a ',' is still waiting.
bool ParseEucLine(const std::string& text, EucLine* out) {
  std::istringstream in(text);
  char comma = 0;
  for (int i = 0; i < 6; ++i) {
    if (!(in >> out->v[i])) return false;
    if (i < 5 && (!(in >> comma) || comma != ',')) return false;
  }
  // peek gives EOF only once every character has been consumed, so this is what rejects extra text
  // after the sixth number.
  return in.peek() == EOF;
}

// The (r, g, b) of each of the 64 lines: black, grey 17..255, then per colour black and 17..255.
std::vector<Patch> ExpectedLinePatches() {
  // A step flagged blackLineFirst writes a black line before its own patch, so the list is longer
  // than the steps by the number of such flags.
  std::vector<Patch> lines;
  for (const PatchStep& step : BuildPatchSteps()) {
    if (step.blackLineFirst) lines.push_back({0, 0, 0});
    lines.push_back(step.patch);
  }
  return lines;
}

// Whether another thread can take the application lock now.
bool AppLockIsFree() {
  // The probe runs on a second thread because a critical section already held by the calling
  // thread would let that same thread enter again, and the lock would look free.
  bool free = false;
  std::thread other([&] {
    free = TryEnterCriticalSection(&g_lock) != FALSE;
    if (free) LeaveCriticalSection(&g_lock);
  });
  // Joining before returning makes the lambda's write to `free` visible here.
  other.join();
  return free;
}

// Matches a part of a line, not the whole line, so callers can name a prefix and leave out values
// that depend on the panel model.
bool HasLineWith(const std::vector<std::wstring>& lines, const std::wstring& text) {
  for (const std::wstring& line : lines) {
    if (line.find(text) != std::wstring::npos) return true;
  }
  return false;
}

// The lines are those of the first `count` patches, but for the line of patch `missing` (if any).
void ExpectLinesMatchPanel(const MeasureBench& bench, const std::vector<std::string>& lines,
                           size_t count, size_t missing = SIZE_MAX) {
  const std::vector<Patch> patches = ExpectedLinePatches();
  ASSERT_LE(count, patches.size());
  // A missing index inside the first `count` removes one line. With count 64 and missing 4, 63
  // lines are expected.
  ASSERT_EQ(lines.size(), missing < count ? count - 1 : count);
  for (size_t i = 0; i < lines.size(); ++i) {
    EucLine line;
    ASSERT_TRUE(ParseEucLine(lines[i], &line)) << i << ": " << lines[i];
    const Patch& p = patches[i < missing ? i : i + 1];
    EXPECT_EQ(line.v[0], p.r) << i;
    EXPECT_EQ(line.v[1], p.g) << i;
    EXPECT_EQ(line.v[2], p.b) << i;
    const Xyz xyz = bench.Expected(static_cast<uint8_t>(p.r), static_cast<uint8_t>(p.g),
                                   static_cast<uint8_t>(p.b));
    // x and y are X and Y over X+Y+Z. A patch whose model gives zero in all three would divide by
    // zero here.
    const double sum = xyz.x + xyz.y + xyz.z;
    EXPECT_NEAR(line.v[3], xyz.x / sum, 1e-5) << i << ": " << lines[i];
    EXPECT_NEAR(line.v[4], xyz.y / sum, 1e-5) << i << ": " << lines[i];
    // The tolerance on Y grows with it once Y passes 1. At Y = 180 the allowed error is 1.8e-3.
    EXPECT_NEAR(line.v[5], xyz.y, 1e-5 * std::max(1.0, xyz.y)) << i << ": " << lines[i];
  }
}

TEST(CalibratorMeasure, ACompleteRunWritesBothFilesFromThePanelModel) {
  MeasureBench bench;
  EXPECT_EQ(bench.Run(), EC_MEASURE_OK);
  EXPECT_EQ(g_exitCode, EC_MEASURE_OK);
  // Every line of the full run is checked against the model, with none missing.
  ExpectLinesMatchPanel(bench, bench.EucLines(), kEucLines);

  const std::string native = bench.NativeBin();
  ASSERT_EQ(native.size(), kNativeRecordBytes);
  // The tail of the record holds fixed text fields: 20 bytes at 732 padded with NULs, then 8 bytes
  // at 752.
  EXPECT_EQ(native.substr(732, 20), std::string("25571084") + std::string(12, '\0'));
  EXPECT_EQ(native.substr(752, 8), std::string("EIZ2347") + '\0');
  EXPECT_EQ(native.substr(760, 4), std::string("\x0F\0\0\0", 4));
  // Every byte after 764 up to kNativeRecordBytes must be zero.
  EXPECT_EQ(native.substr(765), std::string(7, '\0'));
  // Byte 764 balances bytes 0 to 731, so that all of them together add up to a multiple of 256.
  unsigned sum = static_cast<uint8_t>(native[764]);
  for (size_t i = 0; i < 732; ++i) sum += static_cast<uint8_t>(native[i]);
  EXPECT_EQ(sum % 256, 0u) << "checksum";
  float redTopY = 0;  // red entry 14, the patch (255, 0, 0)
  // Entries are 12 bytes long and the value compared with Y sits at offset 8, so entry 14 gives
  // 14*12+8 = 176.
  std::memcpy(&redTopY, native.data() + 14 * 12 + 8, 4);
  EXPECT_NEAR(redTopY, bench.Expected(255, 0, 0).y, 1e-3);

  // One trace line per reading; each names the colour that was shown when it was taken.
  const std::vector<std::string> painted = bench.Lab().TraceWith("LM_SDK_Meter_ReadXYZ");
  const std::vector<PatchStep> steps = BuildPatchSteps();
  // The count of readings equals the steps, not the lines: a black line written first adds no
  // reading.
  ASSERT_EQ(painted.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    const Patch& p = steps[i].patch;
    // The trailing space stops "rgb=1,2,3" from matching inside "rgb=1,2,34".
    const std::string rgb = "rgb=" + std::to_string(static_cast<int>(p.r)) + "," +
                            std::to_string(static_cast<int>(p.g)) + "," +
                            std::to_string(static_cast<int>(p.b)) + " ";
    EXPECT_NE(painted[i].find(rgb), std::string::npos) << i << ": " << painted[i];
  }
  EXPECT_EQ(bench.DonePosted(), 1);
  // A run that succeeds shows no message box.
  EXPECT_TRUE(bench.MessageBoxes().empty());
}

TEST(CalibratorMeasure, EachPatchWaitsFiftyBeforeAndTwentyFiveAfterItsReading) {
  MeasureBench bench;
  ASSERT_EQ(bench.Run(), EC_MEASURE_OK);
  const std::vector<uint32_t>& waits = bench.Waits();
  // Three recorded waits per step and no others, so any extra or missing wait anywhere in the run
  // fails this count.
  ASSERT_EQ(waits.size(), 3u * kPatchSteps);
  for (size_t i = 0; i < waits.size(); i += 3) {
    EXPECT_EQ(waits[i], 50u) << "after painting, patch " << i / 3;
    EXPECT_EQ(waits[i + 1], 50u) << "before reading, patch " << i / 3;
    EXPECT_EQ(waits[i + 2], 25u) << "after reading, patch " << i / 3;
  }
}

// Labs whose data or meter make the run fail, and what each leaves behind.
struct FailureCase {
  // Shown through SCOPED_TRACE, so a failure names the case it came from.
  const char* name;
  // Panel JSON for the bench; null keeps the bench's default panel.
  const char* panel;
  // Text appended to the meter's settings, which is why it begins with a comma; empty leaves the
  // meter as it is.
  const char* meterExtra;
  // What Run returns. A failed reading returns 0 even though the exit code is set.
  int result;
  int exitCode;
  // How many euc.dat lines exist after the run.
  size_t eucLines;
  bool nativeWritten;
  std::vector<std::wstring> logLines;  // parts of level-0 lines that must appear
};

TEST(CalibratorMeasure, FailingLabsEndWithTheirCodes) {
  // A failed reading stops the run at 19 lines with no native.bin. A bad black level or a falling
  // green still writes both files in full and ends with EC_INVALID_DATA. The log prints luminances
  // as whole numbers, so 0.05 against 0.25 reads "0 ... 0".
  const FailureCase cases[] = {
      {"reading 19 fails",
       nullptr,
       R"(, "fail_at_reading": 19, "error_code": 1003)",
       0,
       EC_READING_FAILED,
       19,
       false,
       {}},
      {"black above red 17",
       R"({"gamma": 2.2, "black_luminance": 0.25, "white_luminance": 180.0,
           "overrides": [{"rgb": [17, 0, 0], "xyz": [0.1, 0.05, 0.01]}]})",
       "",
       EC_INVALID_DATA,
       EC_INVALID_DATA,
       kEucLines,
       true,
       {L"Error: Blacklevel too high Black =  0.2500, Red =  0.0500,",
        L"Error: Current measured luminance 0 is less than previous measured luminance 0 !"}},
      {"green falls at 136",
       R"({"gamma": 2.2, "black_luminance": 0.25, "white_luminance": 180.0,
           "overrides": [{"rgb": [0, 136, 0], "xyz": [2.0, 5.5, 1.0]}]})",
       "",
       EC_INVALID_DATA,
       EC_INVALID_DATA,
       kEucLines,
       true,
       {L"Error: Current measured luminance 5 is less than previous measured luminance "}},
  };
  // Each case builds its own bench, so files and log lines from one case cannot satisfy the next.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeasureBenchOptions options;
    if (c.panel != nullptr) options.panel = c.panel;
    options.meterExtra = c.meterExtra;
    MeasureBench bench(options);
    EXPECT_EQ(bench.Run(), c.result);
    EXPECT_EQ(g_exitCode, c.exitCode);
    EXPECT_EQ(bench.EucLines().size(), c.eucLines);
    EXPECT_EQ(bench.NativeBinExists(), c.nativeWritten);
    // Even a failed run posts its done message exactly once.
    EXPECT_EQ(bench.DonePosted(), 1);
    // Every failure path must leave the application lock released.
    EXPECT_TRUE(AppLockIsFree());
    const std::vector<std::wstring> log = bench.NewLogLines();
    for (const std::wstring& part : c.logLines)
      EXPECT_TRUE(HasLineWith(log, part)) << NarrowLowBytes(part);
  }
}

// Each list is checked on its own: a fall in red does not end the checks, so blue's fall is
// reported too, one line per list in the order grey, red, green, blue, each naming the first
// falling pair of its list.
TEST(CalibratorMeasure, EveryFallingSeriesIsReportedOnceInSeriesOrder) {
  // Red at 136 and blue at 238 are set below their neighbours below them, while grey and green
  // keep the model's rising values.
  MeasureBenchOptions options;
  options.panel = R"({"gamma": 2.2, "black_luminance": 0.25, "white_luminance": 180.0,
      "overrides": [{"rgb": [136, 0, 0], "xyz": [4.0, 5.5, 1.0]},
                    {"rgb": [0, 0, 238], "xyz": [1.0, 2.5, 9.0]}]})";
  MeasureBench bench(options);
  EXPECT_EQ(bench.Run(), EC_INVALID_DATA);
  EXPECT_EQ(g_exitCode, EC_INVALID_DATA);
  // The expected values come from the bench's model, which includes the overrides, so the numbers
  // in the messages need not be written out here.
  const double red[2] = {bench.Expected(119, 0, 0).y, bench.Expected(136, 0, 0).y};
  const double blue[3] = {bench.Expected(0, 0, 221).y, bench.Expected(0, 0, 238).y,
                          bench.Expected(0, 0, 255).y};
  // Preconditions on the panel data: without these falls and the rise at 255, the count of two
  // messages would prove nothing.
  ASSERT_GT(red[0], red[1]);
  ASSERT_GT(blue[0], blue[1]);
  ASSERT_LT(blue[1], blue[2]) << "blue rises again at 255: one fall in each list";
  const std::wstring head = L"Error: Current measured luminance ";
  std::vector<std::wstring> reported;
  for (const std::wstring& line : bench.NewLogLines()) {
    const size_t at = line.find(head);
    // The part from the head to the end of the line is kept, including its line ending, which is
    // why the tail below has "\r\n".
    if (at != std::wstring::npos) reported.push_back(line.substr(at));
  }
  const std::wstring tail = L" !\r\n";
  // Builds one expected message. Luminances are cut to int as the log prints them, so 5.5 appears
  // as 5.
  const auto line = [&](double previous, double current) {
    return head + std::to_wstring(static_cast<int>(current)) +
           L" is less than previous measured luminance " +
           std::to_wstring(static_cast<int>(previous)) + tail;
  };
  const std::wstring expected[] = {line(red[0], red[1]), line(blue[0], blue[1])};
  // Exactly two messages: none for grey or green, and a single one per falling list, in
  // red-then-blue order.
  ASSERT_EQ(reported.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(reported[i], expected[i]) << NarrowLowBytes(reported[i]);
}

TEST(CalibratorMeasure, AFailedReadingKeepsTheLinesBeforeItAndTheMetersText) {
  MeasureBenchOptions options;
  options.meterExtra = R"(, "fail_at_reading": 19, "error_code": 1003)";
  MeasureBench bench(options);
  // A failed reading makes Run return 0 while the exit code carries the failure, as in the first
  // failure case.
  ASSERT_EQ(bench.Run(), 0);
  ExpectLinesMatchPanel(bench, bench.EucLines(), 19);  // 16 grey, black, red 17 and 34
  std::wstring text;
  // The meter's text for error 1003 is what the run must leave in g_exitCodeString.
  MeterErrorText(1003, text);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(g_exitCodeString, text);
  // The trace holds 19 readings, the same count as the lines kept.
  EXPECT_EQ(bench.Lab().TraceWith("LM_SDK_Meter_ReadXYZ").size(), 19u);
}

TEST(CalibratorMeasure, AnOutputFolderThatCannotBeMadeGivesCode4AndShowsNoPatch) {
  MeasureBench bench;
  // A file where the maker's folder belongs: neither folder can be created.
  FILE* blocker = std::fopen((bench.Root() + "\\Halvern Optics").c_str(), "wb");
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  // Run returns 0 here, and the save failure shows only in g_exitCode.
  EXPECT_EQ(bench.Run(), 0);
  EXPECT_TRUE(AppLockIsFree());
  EXPECT_EQ(g_exitCode, EC_SAVE_FAILED);
  // No patch is read and no done message is posted: the run ends before measuring starts.
  EXPECT_TRUE(bench.Lab().TraceWith("LM_SDK_Meter_ReadXYZ").empty());
  EXPECT_EQ(bench.DonePosted(), 0);
  EXPECT_TRUE(bench.MessageBoxes().empty());
  EXPECT_TRUE(HasLineWith(bench.NewLogLines(),
                          L"CDisplayCalibrator::MeasureNativeData. ERROR: output file could not be "
                          L"written successfully."));
}

// A calibrator that finds, in the middle of its run, a folder put where its "native.bin" is to
// go (the earlier one is gone by then): the record cannot be written at the end.
class NativeBinBlockedCalibrator : public CNVidiaDisplayCalibrator {
 public:
  // The fifth line written puts a directory at m_nativePath, so native.bin cannot be opened at the
  // end. The line itself is still written as usual.
  int WriteDataToFile(std::stringstream& line) override {
    // The directory's creation is recorded so the test can refuse to pass if it never went in.
    if (++lines_ == 5) blocked_ = CreateDirectoryW(m_nativePath.c_str(), nullptr) != FALSE;
    return CDisplayCalibrator::WriteDataToFile(line);
  }
  bool Blocked() const { return blocked_; }

 private:
  int lines_ = 0;
  bool blocked_ = false;
};

TEST(CalibratorMeasure, ANativeBinThatCannotBeWrittenGivesCode4AfterTheWholeRun) {
  struct Case {
    const char* panel;
    int result;  // a data check's 5 wins over the 4
  };
  const Case cases[] = {
      {nullptr, EC_SAVE_FAILED},
      {R"({"gamma": 2.2, "black_luminance": 0.25, "white_luminance": 180.0,
           "overrides": [{"rgb": [0, 136, 0], "xyz": [2.0, 5.5, 1.0]}]})",
       EC_INVALID_DATA},
  };
  for (const Case& c : cases) {
    MeasureBenchOptions options;
    if (c.panel != nullptr) options.panel = c.panel;
    // The pointer is kept so that Blocked can be asked after the run.
    auto* calibrator = new NativeBinBlockedCalibrator;
    MeasureBench bench(options, calibrator);
    EXPECT_EQ(bench.Run(), c.result);
    // Stops this case if the directory was never made, since the checks after it would then be
    // meaningless.
    ASSERT_TRUE(calibrator->Blocked());
    EXPECT_EQ(g_exitCode, c.result);
    // Every euc.dat line is still written: the blocked native.bin affects only the end of the run.
    EXPECT_EQ(bench.EucLines().size(), static_cast<size_t>(kEucLines));
    EXPECT_TRUE(HasLineWith(bench.NewLogLines(), L"ERROR: native.bin could not be written."));
  }
}

TEST(CalibratorMeasure, ADisplayWithoutItsTargetWindowIsNotMeasured) {
  MeasureBenchOptions options;
  options.targetWindow = false;
  MeasureBench bench(options);
  // Without its target window the run returns 0 and leaves EC_METER_FOUND in place: no wait, no
  // reading, no euc.dat.
  EXPECT_EQ(bench.Run(), 0);
  EXPECT_EQ(g_exitCode, EC_METER_FOUND);
  EXPECT_TRUE(bench.Lab().TraceWith("LM_SDK_Meter_ReadXYZ").empty());
  EXPECT_TRUE(bench.Waits().empty());
  EXPECT_FALSE(FileExists(bench.OutputFolder() + "\\euc.dat"));
  EXPECT_TRUE(HasLineWith(bench.NewLogLines(), L"no target window shows display EIZ2347"));
}

// Two runs on one bench: the second must rewrite both files, not add to them.
TEST(CalibratorMeasure, ARunReplacesTheFilesOfAnEarlierRun) {
  MeasureBench bench;
  ASSERT_EQ(bench.Run(), EC_MEASURE_OK);
  ASSERT_EQ(bench.Run(), EC_MEASURE_OK);
  // The same count as a single run shows the lines were replaced, not appended.
  EXPECT_EQ(bench.EucLines().size(), static_cast<size_t>(kEucLines));
  EXPECT_EQ(bench.NativeBin().size(), kNativeRecordBytes);
}

// How one line of euc.dat fails: the file is gone, or the stream fails once (as a write or a
// flush that the system refuses leaves it) and works again for the next line.
enum class LineFault { kFileGone, kStreamFailsOnce };

// A calibrator whose one line of euc.dat fails: the real failure paths, in the middle of a run.
class VanishingLineCalibrator : public CNVidiaDisplayCalibrator {
 public:
  // lines_ is at least 1 when it is compared, so a failingLine of 0 never fails a line. WriteTo
  // relies on this to call the base write unchanged.
  explicit VanishingLineCalibrator(int failingLine, LineFault fault = LineFault::kFileGone)
      : failingLine_(failingLine), fault_(fault) {}
  int WriteDataToFile(std::stringstream& line) override {
    // Lines are counted across the whole calibrator, so the fifth call is the fifth line of the
    // run.
    if (++lines_ != failingLine_) return CDisplayCalibrator::WriteDataToFile(line);
    if (fault_ == LineFault::kStreamFailsOnce) {
      // setstate throws when the stream's exception mask includes badbit. It is caught so that the
      // base write still runs against the stream already marked bad.
      try {
        m_eucStream.setstate(std::ios::badbit);
      } catch (const std::ios_base::failure&) {
      }
      return CDisplayCalibrator::WriteDataToFile(line);
    }
    // For that one call the base write sees a path with no file behind it. The real path is put
    // back afterwards, so the following lines reach the real file.
    const std::wstring path = m_eucPath;
    m_eucPath += L".gone";
    const int result = CDisplayCalibrator::WriteDataToFile(line);
    m_eucPath = path;
    return result;
  }
  // Outside a measurement: the path and the stream as a test sets them.
  int WriteTo(const std::wstring& path, std::stringstream& line) {
    m_eucPath = path;
    return CDisplayCalibrator::WriteDataToFile(line);
  }

 private:
  int failingLine_;
  LineFault fault_;
  int lines_ = 0;
};

// The start of the box's text. A file-gone failure shows exactly this; a stream failure may add
// more after it.
const wchar_t kBoxHead[] = L"ERROR MESSAGE: ERROR: output file could not be written successfully.";

TEST(CalibratorMeasure, ALineThatCannotBeWrittenShowsTheBoxAndTheRunGoesOnWithCode4) {
  struct LineCase {
    LineFault fault;
    const char* panel;
    int result;  // a data check's 5 wins over the 4
  };
  const LineCase cases[] = {
      {LineFault::kFileGone, nullptr, EC_SAVE_FAILED},
      {LineFault::kFileGone, R"({"gamma": 2.2, "black_luminance": 0.25, "white_luminance": 180.0,
           "overrides": [{"rgb": [17, 0, 0], "xyz": [0.1, 0.05, 0.01]}]})",
       EC_INVALID_DATA},
      // The stream's failure is not kept: the later lines are written.
      {LineFault::kStreamFailsOnce, nullptr, EC_SAVE_FAILED},
  };
  for (const LineCase& c : cases) {
    MeasureBenchOptions options;
    if (c.panel != nullptr) options.panel = c.panel;
    MeasureBench bench(options, new VanishingLineCalibrator(5, c.fault));
    EXPECT_EQ(bench.Run(), c.result);
    EXPECT_EQ(g_exitCode, c.result);
    // Exactly one box for the one failing line, whichever way it failed.
    ASSERT_EQ(bench.MessageBoxes().size(), 1u);
    const std::wstring& box = bench.MessageBoxes()[0];
    if (c.fault == LineFault::kFileGone) {
      EXPECT_EQ(box, kBoxHead);
    }
    EXPECT_EQ(box.compare(0, std::wcslen(kBoxHead), kBoxHead), 0) << NarrowLowBytes(box);
    // All lines but the failed one are present, so the run went on past the box.
    ExpectLinesMatchPanel(bench, bench.EucLines(), kEucLines, 4);
    // native.bin is still written in full after a failed line.
    EXPECT_EQ(bench.NativeBin().size(), kNativeRecordBytes);
  }
}

// Whether `upper` lies above `lower` in the order of the top-level windows.
bool LiesAbove(HWND upper, HWND lower) {
  // Walks the top-level windows from the top of the z-order; whichever of the two is met first
  // lies higher. False when neither is found.
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == upper) return true;
    if (w == lower) return false;
  }
  return false;
}

// The real box of a failed line, while the dialog that the measurement reports to is topmost
// (as jx.exe's is): the dialog owns the box and the box lies above it, where the user sees it.
TEST(CalibratorMeasure, TheBoxOfAFailedLineIsOwnedByTheDialogAndLiesAboveIt) {
  MeasureBench bench(MeasureBenchOptions(), new VanishingLineCalibrator(5));
  // The system message box replaces the one the bench records, so a real window appears and must
  // be pressed.
  ScopedReplacement<MeasureMessageBoxFunction> realBox(MeasureMessageBoxSeam(),
                                                       &SystemMeasureMessageBox);
  const HWND dialog = bench.Calibrator().NotifyWindow();
  // A precondition: the box's placement only matters when the dialog is topmost.
  ASSERT_NE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  struct SeenBox {
    // Written by the user thread and read only after join, which orders the writes before the
    // reads.
    HWND owner = nullptr;
    bool topmost = false;
    bool aboveDialog = false;
    int shown = 0;
  } seen;
  std::atomic<bool> runDone{false};
  // Waits for each box the run shows, notes how it lies and presses its OK.
  std::thread user([&] {
    HWND last = nullptr;
    while (!runDone) {
      // Looks for a window of the system dialog class titled "ERROR MESSAGE".
      const HWND box = FindWindowW(L"#32770", L"ERROR MESSAGE");
      if (box != nullptr && IsWindowVisible(box)) {
        // Each new box is counted and measured once. OK is still posted on every pass until the
        // box has closed.
        if (box != last) {
          ++seen.shown;
          seen.owner = GetWindow(box, GW_OWNER);
          seen.topmost = (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
          seen.aboveDialog = LiesAbove(box, dialog);
          last = box;
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
      }
      // Waits up to 10 ms while letting this thread's messages through, so the loop does not spin.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  });
  const int result = bench.Run();
  // Set only after Run returns, so the user thread keeps pressing OK for as long as the run can
  // show a box.
  runDone = true;
  user.join();
  EXPECT_EQ(result, EC_SAVE_FAILED);
  EXPECT_EQ(seen.shown, 1);
  EXPECT_EQ(seen.owner, dialog);
  EXPECT_TRUE(seen.topmost);
  EXPECT_TRUE(seen.aboveDialog);
  // The run went on past the box and lost only the failed line.
  EXPECT_EQ(bench.EucLines().size(), static_cast<size_t>(kEucLines - 1))
      << "the run went on after the box";
}

TEST(CalibratorMeasure, WriteDataToFileReportsAStreamThatCannotWrite) {
  MeasureBench bench;
  // A failingLine of 0 never triggers, so WriteTo calls the base write with nothing changed.
  VanishingLineCalibrator calibrator(0);
  const std::string path = bench.Root() + "\\exists.dat";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  std::stringstream line;
  line << "0,0,0,0.3,0.3,0.2\n";
  // Reset first, so that the change to EC_SAVE_FAILED is made by this call.
  g_exitCode = EC_MEASURE_OK;
  // The path names a file that exists, but the stream was never opened on it, so the write fails
  // and returns 0.
  EXPECT_EQ(calibrator.WriteTo(WidenBytes(path), line), 0) << "the stream was never opened";
  EXPECT_EQ(g_exitCode, EC_SAVE_FAILED);
  ASSERT_EQ(bench.MessageBoxes().size(), 1u);
  const std::wstring& box = bench.MessageBoxes()[0];
  const std::wstring head = kBoxHead;
  EXPECT_EQ(box.compare(0, head.size(), head), 0) << NarrowLowBytes(box);
  // The box's text goes past the head: the C library's text follows it.
  EXPECT_GT(box.size(), head.size() + 1) << "the C library's text follows";
  EXPECT_EQ(box.back(), L'.');
}

TEST(CalibratorMeasure, ReadingWithoutAMeterKeepsTheValuesAndSucceeds) {
  MeasureBenchOptions options;
  options.meter = false;
  MeasureBench bench(options);
  // Without a meter, TakeReading returns 0 and reads nothing.
  EXPECT_EQ(bench.Calibrator().TakeReading(), 0);
  // With all three zero, the sum used for x is zero too, so x comes out NaN.
  const double* xyY = bench.Calibrator().XYZToxyY(0, 0, 0);
  EXPECT_TRUE(std::isnan(xyY[0]));
  // The same pointer comes back each time, so xyY now shows the second call's values. The NaN
  // check above had to come before this call.
  EXPECT_EQ(bench.Calibrator().XYZToxyY(1, 2, 1), xyY)
      << "the result points at the calibrator's field";
  // X=1, Y=2, Z=1 sum to 4, giving x = 0.25, y = 0.5 and Y = 2.
  EXPECT_DOUBLE_EQ(xyY[0], 0.25);
  EXPECT_DOUBLE_EQ(xyY[1], 0.5);
  EXPECT_DOUBLE_EQ(xyY[2], 2.0);
  EXPECT_TRUE(bench.Lab().TraceWith("LM_SDK_Meter_ReadXYZ").empty());
}

TEST(CalibratorMeasure, SetSensorCalTypeSetsTheMetersMode) {
  MeasureBench bench;
  bench.Calibrator().SetSensorCalType(3);
  // One trace line for mode 3; the sensor under SENSOR_KEY_I1 then reports that mode.
  EXPECT_EQ(bench.Lab().TraceWith(" mode=3 -> 1").size(), 1u);
  EXPECT_EQ(g_sensors[SENSOR_KEY_I1]->Mode(), 3);
}

}  // namespace
