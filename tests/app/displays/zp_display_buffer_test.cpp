/*
 * Checks a fixed-size byte buffer: loading bounded input, copying out the smaller of a reported
 * length and a caller's capacity, and measuring its text up to a NUL.
 */
#include "app/displays/zp_display_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ZPDisplayBufferTest, LoadTakesLengthsFromZeroToTheBufferSize) {
  // Lengths from 0 to the size load. A longer or negative length is refused and leaves the buffer
  // all NULs, the same state a new buffer reads as.
  const struct {
    int length;
    bool loaded;
  } cases[] = {{0, true}, {5, true}, {8, true}, {9, false}, {-1, false}};
  const char data[] = "abcdefghij";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    ZPDisplayBuffer buffer(8);
    EXPECT_EQ(buffer.Load(data, c.length), c.loaded);
    const int kept = c.loaded ? c.length : 0;
    EXPECT_EQ(std::string(buffer.Text(), 8), std::string(data, kept) + std::string(8 - kept, '\0'));
  }
  ZPDisplayBuffer buffer(8);
  // A null source is refused unless the length is 0.
  EXPECT_FALSE(buffer.Load(nullptr, 1));
  EXPECT_TRUE(buffer.Load(nullptr, 0));
}

TEST(ZPDisplayBufferTest, CopyOutStopsAtTheSmallerOfReportAndCapacity) {
  // CopyOut returns the smaller of report and capacity, so a report of 8 into a capacity of 3
  // copies 3. A report above the size, or any negative value, gives -1 and copies nothing; the
  // dots past the copied bytes show they stayed untouched.
  const struct {
    int reported;
    int capacity;
    int copied;
  } cases[] = {{3, 8, 3}, {8, 3, 3}, {8, 8, 8}, {0, 8, 0}, {9, 8, -1}, {-1, 8, -1}, {3, -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reported << " / " << c.capacity);
    ZPDisplayBuffer buffer(8);
    buffer.Load("ABCDEFGH", 8);
    char out[9] = "........";
    EXPECT_EQ(buffer.CopyOut(out, c.reported, c.capacity), c.copied);
    const int n = c.copied > 0 ? c.copied : 0;
    EXPECT_EQ(std::string(out, 8), std::string("ABCDEFGH", n) + std::string(8 - n, '.'));
  }
  ZPDisplayBuffer buffer(8);
  EXPECT_EQ(buffer.CopyOut(nullptr, 2, 8), -1);
  EXPECT_EQ(buffer.CopyOut(nullptr, 0, 8), 0);
}

// Loading ab, NUL, d gives 2, and abcd, which has no terminator, gives the full size of 4.
TEST(ZPDisplayBufferTest, TextEndsAtTheFirstNulOrTheBuffersEnd) {
  ZPDisplayBuffer buffer(4);
  EXPECT_EQ(buffer.TextLength(), 0u);
  buffer.Load("ab\0d", 4);
  EXPECT_EQ(buffer.TextLength(), 2u);
  buffer.Load("abcd", 4);
  EXPECT_EQ(buffer.TextLength(), 4u);
}

}  // namespace
