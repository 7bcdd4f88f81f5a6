/*
 * Tests CSdkLog and the SdkPrint and SdkHexDump helpers. The fixture unsets PRINTD, provides a
 * temporary directory for the log file, and swaps in a fresh sink that reads PRINTD and passes
 * each line to RecordDebugOutput. LoggedMessages checks and strips the time prefix from every file
 * line. CSdkLog keeps at most the last 1000 lines in memory, drops messages whose level exceeds
 * its threshold and refuses those over 260 characters. Lines reach the file and the debug output
 * only when PRINTD named a usable file at the first call.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "sdk/sdk_log.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> g_debugTexts;
void RecordDebugOutput(const char* text) { g_debugTexts.push_back(text); }

// Gives each test a fresh sink, as at process start, that passes its lines to
// RecordDebugOutput. "PRINTD" is unset unless the test names a file before its first line.
class SdkLogTest : public ::testing::Test {
 protected:
  // g_debugTexts is global, so each test starts with it empty.
  SdkLogTest() { g_debugTexts.clear(); }
  void UseLogFile(const char* path) { printd_.Set(path); }
  std::string LogFile() const { return dir_.File("sdk.log"); }
  // The file's lines with the 22-character time prefix checked and removed.
  std::vector<std::string> LoggedMessages() const {
    std::string text = ReadWholeFile(LogFile());
    std::vector<std::string> messages;
    // Date, time and " - " take exactly 22 characters, which is where the message starts.
    static const std::regex prefix(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d - )");
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      // A last line without a newline runs to the end of the text.
      if (end == std::string::npos) end = text.size() - 1;
      std::string line = text.substr(pos, end - pos + 1);
      EXPECT_TRUE(
          std::regex_search(line.substr(0, 22), prefix, std::regex_constants::match_continuous))
          << line;
      messages.push_back(line.substr(22));
      pos = end + 1;
    }
    return messages;
  }
  TempDir dir_;
  ScopedEnvironmentVariable printd_{"PRINTD", nullptr};
  ScopedReplacement<SdkLogSink> sink_{SdkLogSinkSeam(), "PRINTD", &RecordDebugOutput};
};

TEST_F(SdkLogTest, PrintWithoutLogFileKeepsTheLineButWritesNothing) {
  CSdkLog log(0);
  EXPECT_EQ(0, log.Print(0, "hello %d\n", 7));
  ASSERT_EQ(1u, log.LineCount());
  EXPECT_EQ("hello 7\n", log.Line(0));
  EXPECT_TRUE(g_debugTexts.empty());
  EXPECT_FALSE(FileExists(LogFile()));
}

TEST_F(SdkLogTest, MessagesAboveTheThresholdAreDroppedUnformatted) {
  CSdkLog log(0);
  EXPECT_EQ(-1, log.Print(3, "trace\n"));
  EXPECT_EQ(-1, log.Print(5, "trace\n"));
  EXPECT_EQ(0u, log.LineCount());
  CSdkLog negative(-1);
  EXPECT_EQ(-1, negative.Print(0, "x"));
  // With threshold -1, level 0 is above it and dropped, while -2 is kept.
  EXPECT_EQ(0, negative.Print(-2, "x"));
}

TEST_F(SdkLogTest, KeepsOnlyTheLastThousandLines) {
  CSdkLog log(0);
  for (int i = 0; i < 1005; ++i) ASSERT_EQ(0, log.Print(0, "line %d\n", i));
  EXPECT_EQ(1000u, log.LineCount());
  EXPECT_EQ("line 5\n", log.Line(0));
  EXPECT_EQ("line 1004\n", log.Line(999));
  EXPECT_EQ("", log.Line(1000));
}

TEST_F(SdkLogTest, OverlongMessageIsRefusedAndNotKept) {
  CSdkLog log(0);
  // Exactly 260 characters are accepted; 261 answers -2 and the line is not kept.
  std::string exact(260, 'a');
  EXPECT_EQ(0, log.Print(0, "%s", exact.c_str()));
  std::string over(261, 'a');
  EXPECT_EQ(-2, log.Print(0, "%s", over.c_str()));
  EXPECT_EQ(1u, log.LineCount());
}

TEST_F(SdkLogTest, PrintWritesPrefixedLineWithProcessAndThreadIds) {
  UseLogFile(LogFile().c_str());
  CSdkLog log(0);
  // A '%' inside an argument comes out as it is; the file line holds process id, thread id and
  // then the message.
  ASSERT_EQ(0, log.Print(0, "value %s\n", "100%"));
  auto messages = LoggedMessages();
  ASSERT_EQ(1u, messages.size());
  char expected[128];
  snprintf(expected, sizeof(expected), "%lu-%lu value 100%%\n", GetCurrentProcessId(),
           GetCurrentThreadId());
  EXPECT_EQ(expected, messages[0]);
  ASSERT_EQ(1u, g_debugTexts.size());
  // The debug output gets the same text without the time prefix.
  EXPECT_EQ(expected, g_debugTexts[0]);
}

// PRINTD is read only at the first line, so setting it afterwards turns nothing on.
TEST_F(SdkLogTest, EnvironmentIsReadOnlyAtTheFirstCall) {
  SdkPrint("first\n");
  printd_.Set(LogFile().c_str());
  SdkPrint("second\n");
  EXPECT_FALSE(FileExists(LogFile()));
}

// A path of over 270 characters leaves file logging off, and no debug output is sent.
TEST_F(SdkLogTest, OverlongPathLeavesFileLoggingOff) {
  std::string path = dir_.path() + "\\" + std::string(270, 'p');
  UseLogFile(path.c_str());
  SdkPrint("x\n");
  EXPECT_TRUE(g_debugTexts.empty());
}

// Each line takes eight bytes behind a four-digit offset. Only the last line's offset is
// lowercase: for 170 bytes it is "00a8". For 10 bytes the offsets 0000 and 0008 contain no
// letters.
TEST_F(SdkLogTest, HexDumpWritesEightBytesALineWithLowerCaseLastOffset) {
  UseLogFile(LogFile().c_str());
  std::vector<unsigned char> bytes(10);
  for (int i = 0; i < 10; ++i) bytes[i] = static_cast<unsigned char>(0xA0 + i);
  SdkHexDump(bytes.data(), 10);
  auto messages = LoggedMessages();
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ("0000: A0 A1 A2 A3 A4 A5 A6 A7\n", messages[0]);
  EXPECT_EQ("0008: A8 A9\n", messages[1]);

  std::vector<unsigned char> many(170, 0x5C);
  SdkHexDump(many.data(), 170);
  messages = LoggedMessages();
  EXPECT_EQ("00A0: 5C 5C 5C 5C 5C 5C 5C 5C\n", messages[messages.size() - 2]);
  EXPECT_EQ("00a8: 5C 5C\n", messages.back());

  // Zero bytes add no line.
  SdkHexDump(many.data(), 0);
  EXPECT_EQ(messages.size(), LoggedMessages().size());
}

// Dump writes hex in groups of four bytes separated by spaces, breaks the line with \r\n after 16
// bytes, and ends with a separator of \r\n, 89 dashes and \r\n. It answers 1 even for no bytes.
// Five bytes leave the unfinished "00112233 44" as its own line.
TEST_F(SdkLogTest, DumpPrintsGroupsOfFourBytesThenTheSeparator) {
  CSdkLog log(0);
  std::vector<unsigned char> bytes(16);
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<unsigned char>(i * 0x11);
  EXPECT_EQ(1, log.Dump(16, bytes.data()));
  const std::string separator = "\r\n" + std::string(89, '-') + "\r\n";
  ASSERT_EQ(2u, log.LineCount());
  EXPECT_EQ("00112233 44556677 8899AABB CCDDEEFF \r\n", log.Line(0));
  EXPECT_EQ(separator, log.Line(1));

  CSdkLog empty(0);
  EXPECT_EQ(1, empty.Dump(0, bytes.data()));
  ASSERT_EQ(1u, empty.LineCount());
  EXPECT_EQ(separator, empty.Line(0));

  CSdkLog partial(0);
  partial.Dump(5, bytes.data());
  ASSERT_EQ(2u, partial.LineCount());
  EXPECT_EQ("00112233 44", partial.Line(0));
}

// Two threads writing 150 lines each must leave 300 lines both in memory and in the file.
TEST_F(SdkLogTest, ConcurrentWritersLoseNoLine) {
  UseLogFile(LogFile().c_str());
  CSdkLog log(0);
  constexpr int kPerThread = 150;
  auto writer = [&log](int id) {
    for (int i = 0; i < kPerThread; ++i) log.Print(0, "writer %d line %d\n", id, i);
  };
  std::thread a(writer, 1), b(writer, 2);
  a.join();
  b.join();
  EXPECT_EQ(2u * kPerThread, log.LineCount());
  EXPECT_EQ(2u * kPerThread, LoggedMessages().size());
}

}  // namespace
