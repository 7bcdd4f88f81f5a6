/*
 * Checks ScopedReplacement on a Seam and on plain variables. Each replacement restores what was in
 * place when it was made, so nesting unwinds one step at a time. Real() keeps the seam's first
 * value, and extra constructor arguments build the replacement.
 */
#include "sdk/seam.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scoped_replacement.h"

namespace {

Seam<std::string>& NameSeam() {
  static Seam<std::string> seam("real");
  return seam;
}

TEST(Seam, NestedReplacementsGiveBackThePreviousOneNotTheReal) {
  EXPECT_EQ("real", NameSeam().Current());
  {
    ScopedReplacement<std::string> outer(NameSeam(), "outer");
    EXPECT_EQ("outer", NameSeam().Current());
    EXPECT_EQ("outer", *outer);
    {
      ScopedReplacement<std::string> inner(NameSeam(), 3, 'i');
      EXPECT_EQ("iii", NameSeam().Current());
      EXPECT_EQ("real", NameSeam().Real());
    }
    EXPECT_EQ("outer", NameSeam().Current());
  }
  EXPECT_EQ("real", NameSeam().Current());
}

int g_number = 7;
char g_text[8] = "product";

TEST(Seam, AVariableOrATextBufferGetsItsPreviousContentBack) {
  {
    ScopedReplacement<int> number(g_number, 1);
    ScopedReplacement<char[8]> text(g_text, "a test's overlong text");
    EXPECT_EQ(1, g_number);
    // An 8-byte buffer keeps 7 characters plus the NUL.
    EXPECT_STREQ("a test'", g_text);
    {
      ScopedReplacement<int> again(g_number, 2);
      EXPECT_EQ(2, g_number);
    }
    EXPECT_EQ(1, g_number);
  }
  EXPECT_EQ(7, g_number);
  EXPECT_STREQ("product", g_text);
}

}  // namespace
