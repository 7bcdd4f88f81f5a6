/*
 * Checks TraceWriter and ReadTraceLines. Each Write call must leave one whole line of tag, space
 * and text, even when many threads write at once. Line breaks inside the text become spaces. A
 * file that cannot be opened makes Write return false, while an empty path makes it return true.
 */
#include "sim/lab/trace.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

TEST(Trace, LinesFromManyThreadsStayWhole) {
  TempDir dir;
  const TraceWriter writer(dir.File("lab.trace"));
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&writer, t] {
      // Each thread pads to its own length (100, 137, 174 and so on), so a line mixed from two
      // writes would show a wrong pad.
      const std::string pad(100 + t * 37, 'x');
      for (int i = 0; i < kLines; ++i) {
        EXPECT_TRUE(writer.Write("thread" + std::to_string(t), std::to_string(i) + " " + pad));
      }
    });
  }
  for (std::thread& t : threads) t.join();
  const std::vector<std::string> lines = ReadTraceLines(writer.path());
  ASSERT_EQ(size_t{kThreads * kLines}, lines.size());
  std::set<std::string> seen;
  for (const std::string& line : lines) {
    const size_t blank = line.find(' ');
    ASSERT_NE(std::string::npos, blank) << line;
    // Every line starts with "thread", 6 characters, followed by the thread number up to the first
    // space.
    const int t = std::stoi(line.substr(6, blank - 6));
    const size_t second = line.find(' ', blank + 1);
    ASSERT_NE(std::string::npos, second) << line;
    EXPECT_EQ(std::string(100 + t * 37, 'x'), line.substr(second + 1)) << line.substr(0, 40);
    // "threadT i" is unique for each write, so 1600 distinct keys mean no line was lost or
    // doubled.
    seen.insert(line.substr(0, second));
  }
  EXPECT_EQ(size_t{kThreads * kLines}, seen.size());
}

TEST(Trace, LineBreaksCannotSplitALine) {
  TempDir dir;
  const TraceWriter writer(dir.File("t.trace"));
  ASSERT_TRUE(writer.Write("nvapi", "I2CWrite\nsecond\r\nthird"));
  ASSERT_TRUE(writer.Write("meter", "read"));
  // Each \r and \n becomes a space, so "\r\n" leaves two spaces.
  EXPECT_EQ((std::vector<std::string>{"nvapi I2CWrite second  third", "meter read"}),
            ReadTraceLines(writer.path()));
}

TEST(Trace, UnwritableFileIsReportedAndEmptyPathWritesNothing) {
  TempDir dir;
  EXPECT_FALSE(TraceWriter(dir.File("no-such-folder/t.trace")).Write("a", "b"));
  EXPECT_TRUE(TraceWriter("").Write("a", "b"));
}

}  // namespace
