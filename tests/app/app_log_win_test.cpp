/*
 * Tests CAppLog. The registry value LogLevel sets the highest level a line may have to pass. A
 * passing line is kept in memory and, when PRINTJX names a file, written there with a time and
 * process-thread prefix and passed to the debug-output sink. Each fixture replaces the sink and
 * the PRINTJX variable and uses a registry key of its own, so every test starts from the same
 * state. Line-length limits, narrowing of wide text, format safety and concurrent writers are
 * checked as well.
 */
#include "app/app_log_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "framework/text_convert.h"
#include "tests/app/test_app_key_win.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

namespace {

// Texts the replaced sink received, in order; each fixture's constructor clears them.
std::vector<std::wstring> g_debugTexts;
void RecordDebugOutput(const wchar_t* text) { g_debugTexts.push_back(text); }

// Each test gets a fresh sink, as at process start, that passes its lines to RecordDebugOutput,
// and a log key of its own. "PRINTJX" is unset unless the test names a file before its first
// line.
class AppLogTest : public ::testing::Test {
 protected:
  AppLogTest() { g_debugTexts.clear(); }
  // Passing nullptr leaves PRINTJX unset, as a missing variable.
  void UsePrintJx(const std::string* path) {
    printJx_.Set(path != nullptr ? path->c_str() : nullptr);
  }
  // Stored as REG_DWORD in the fixture's own key, read by each CAppLog made afterwards.
  void SetLogLevel(DWORD level) { key_.SetValue(L"LogLevel", REG_DWORD, &level, sizeof(level)); }
  std::string LogFile() const { return dir_.File("jx.log"); }
  // The messages of the file, each with its time prefix checked and removed.
  std::vector<std::string> LoggedMessages() const {
    std::string text = ReadWholeFile(LogFile());
    // Group 1 is the "dd/dd/dddd dd:dd:dd - " prefix, group 2 the rest of the line through its
    // newline. Text of any other shape matches nothing, so a malformed line shows up as a missing
    // message.
    static const std::regex line(R"((\d\d/\d\d/\d{4} \d\d:\d\d:\d\d - )([^\n]*\n))");
    std::vector<std::string> messages;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
      messages.push_back((*it)[2]);
    return messages;
  }
  std::string Ids() const {
    // The prefix CAppLog writes before each message in the file, e.g. "1234-5678 " for process
    // 1234 and thread 5678.
    return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetCurrentThreadId()) + " ";
  }
  TestAppKey key_{L"JX log test"};
  TempDir dir_;
  ScopedEnvironmentVariable printJx_{"PRINTJX", nullptr};
  // The replacement sink reads PRINTJX and hands each file line to RecordDebugOutput for the
  // fixture's life.
  ScopedReplacement<AppLogSink> sink_{AppLogSinkSeam(), L"PRINTJX", &RecordDebugOutput};
};

}  // namespace

TEST_F(AppLogTest, TheThresholdComesFromLogLevel) {
  struct Case {
    bool present;
    DWORD logLevel;
    int level;
    int result;
  } cases[] = {
      {false, 0, 0, 0}, {false, 0, 3, -1}, {true, 3, 5, -1}, {true, 3, 3, 0},
      {true, 3, 0, 0},  {true, 5, 5, 0},   {true, 5, 6, -1},
  };
  // The two absent cases come first, since a value once set stays in the key. Without LogLevel the
  // limit is 0. A line passes, returning 0, when its level is at most the limit: with LogLevel 3,
  // levels 0 and 3 pass and 5 returns -1.
  for (const Case& c : cases) {
    if (c.present) SetLogLevel(c.logLevel);
    CAppLog log(key_.Name());
    EXPECT_EQ(c.result, log.Print(c.level, L"line %d\r\n", c.level))
        << c.present << " " << c.logLevel << " " << c.level;
    // Only a passing line is kept in memory.
    EXPECT_EQ(c.result == 0 ? 1u : 0u, log.LineCount());
  }
  // The log only reads the key; Meter is a value it must not create.
  EXPECT_EQ(0u, key_.ValueType(L"Meter")) << "the log creates nothing";
}

TEST_F(AppLogTest, PassingLinesGoToTheFileWithTheirPrefix) {
  SetLogLevel(3);
  std::string path = LogFile();
  UsePrintJx(&path);
  CAppLog log(key_.Name());
  EXPECT_EQ(-1, log.Print(5, L"Entering CTestSystem::Initialize.\r\n"));
  // The file appears only with the first passing line.
  EXPECT_FALSE(FileExists(path)) << "a dropped line creates no file";
  EXPECT_EQ(0, log.Print(0, L"error %s %d\r\n", L"meter", 7));
  EXPECT_EQ(0, log.Print(3, L"%s", L"second\r\n"));
  std::vector<std::string> want = {Ids() + "error meter 7\r\n", Ids() + "second\r\n"};
  EXPECT_EQ(want, LoggedMessages());
  ASSERT_EQ(2u, g_debugTexts.size());
  // The sink receives the same text as the file, prefix included, widened.
  EXPECT_EQ(WidenBytes(want[0]), g_debugTexts[0]);
  // The kept line has no prefix.
  EXPECT_EQ(L"error meter 7\r\n", log.Line(0));
}

TEST_F(AppLogTest, WithoutPrintJxLinesAreKeptButNotWritten) {
  CAppLog log(key_.Name());
  EXPECT_EQ(0, log.Print(0, L"kept\r\n"));
  EXPECT_EQ(1u, log.LineCount());
  EXPECT_TRUE(g_debugTexts.empty());
  EXPECT_FALSE(FileExists(LogFile()));
}

// The whole path is over 260 characters. The log still keeps the line but writes no file and sends
// nothing to the sink.
TEST_F(AppLogTest, APathTooLongForTheBufferLeavesFileLoggingOff) {
  std::string path = dir_.path() + "\\" + std::string(259, 'a');
  UsePrintJx(&path);
  CAppLog log(key_.Name());
  EXPECT_EQ(0, log.Print(0, L"kept\r\n"));
  EXPECT_TRUE(g_debugTexts.empty());
}

TEST_F(AppLogTest, LongLinesAreDroppedWholeAndWideTextIsWrittenAsLowBytes) {
  std::string path = LogFile();
  UsePrintJx(&path);
  CAppLog log(key_.Name());
  // A formatted line over 260 characters returns -2 and is neither kept nor written. 258 'y' plus
  // "\r\n" is exactly 260 and passes.
  EXPECT_EQ(-2, log.Print(0, L"%s", std::wstring(300, L'x').c_str()));
  EXPECT_EQ(-2, log.Print(0, L"%s", std::wstring(261, L'x').c_str()));
  EXPECT_EQ(0, log.Print(0, L"%s\r\n", std::wstring(258, L'y').c_str()));  // 260 exactly
  EXPECT_EQ(1u, log.LineCount());
  EXPECT_EQ(0, log.Print(0, L"caf\u00e9 \u0141\u20ac\r\n"));  // é, Ł (0x141), € (0x20AC)
  std::vector<std::string> messages = LoggedMessages();
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ(Ids() + std::string(258, 'y') + "\r\n", messages[0]);
  // Each wide character is written as its low byte: 0xE9 stays, 0x141 becomes 0x41, 0x20AC becomes
  // 0xAC.
  EXPECT_EQ(Ids() + "caf\xe9 \x41\xac\r\n", messages[1]);
}

TEST_F(AppLogTest, FormatTextsFromOutsideAreArguments) {
  CAppLog log(key_.Name());
  // The text passed for %s is copied as it stands, its % signs not read as format specifiers.
  EXPECT_EQ(0, log.Print(0, L"%s", L"100% %s %n"));
  EXPECT_EQ(L"100% %s %n", log.Line(0));
}

TEST_F(AppLogTest, TwoThreadsLoggingAtOnceLoseNoLine) {
  std::string path = LogFile();
  UsePrintJx(&path);
  CAppLog log(key_.Name());
  constexpr int kLines = 150;
  // Each line carries its thread's number and index, so each "tN nI" body is unique across both
  // threads.
  auto writer = [&log](int thread) {
    for (int i = 0; i < kLines; ++i) log.Print(0, L"t%d n%d\r\n", thread, i);
  };
  std::thread a(writer, 1), b(writer, 2);
  a.join();
  b.join();
  EXPECT_EQ(2u * kLines, log.LineCount());
  std::vector<std::string> messages = LoggedMessages();
  ASSERT_EQ(2u * kLines, messages.size());
  std::set<std::string> seen;
  static const std::regex body(R"(\d+-\d+ (t\d n\d+)\r\n)");
  for (const std::string& m : messages) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(m, match, body)) << m;
    seen.insert(match[1]);
  }
  // All 300 bodies appear exactly once: a lost or garbled line would shrink the set or fail the
  // match above.
  EXPECT_EQ(2u * kLines, seen.size());
}

TEST(AppLogObject, TheApplicationLogExistsFromStaticInitialisation) {
  // g_appLog is set before main runs, and GetAppLog returns that same object.
  ASSERT_NE(nullptr, GetAppLog());
  EXPECT_EQ(g_appLog, GetAppLog());
}
