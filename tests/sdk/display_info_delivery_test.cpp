/*
 * Checks the two ways text reaches a caller's buffer: DeliverText writes all of it with its
 * terminator or nothing, and DeliverTextWithin writes what fits.
 */
#include "sdk/display_info_delivery.h"

#include <gtest/gtest.h>

#include "sdk/display_info_codes.h"

namespace {

TEST(DisplayInfoDelivery, WholeOrNothing) {
  char buffer[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  // "abcd" needs 5 bytes with its terminator, so size 4 fails and leaves the buffer untouched.
  EXPECT_EQ(DeliverText("abcd", buffer, 4), display_info::kBufferTooSmall);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(DeliverText("abcd", buffer, 5), display_info::kOk);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(DeliverText("", buffer, 0), display_info::kBufferTooSmall);
  EXPECT_EQ(DeliverText("a", nullptr, 8), display_info::kBufferTooSmall);
}

TEST(DisplayInfoDelivery, WithinTheBuffer) {
  char buffer[8] = {};
  EXPECT_EQ(DeliverTextWithin("abcdef", buffer, 4), display_info::kBufferTooSmall);
  // The text is cut to three characters plus the terminator, yet still reported too small.
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(DeliverTextWithin("abc", buffer, 4), display_info::kOk);
  EXPECT_EQ(DeliverTextWithin("abc", buffer, -1), display_info::kBufferTooSmall);
}

}  // namespace
