// The preparation of a capability string before its fields and VCP list are read: the copy
// into the working buffer, the binary block cut out and the parentheses balanced.
#include "sdk/capstring/rules/cap_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using capstring::CapText;

struct Prepared {
  std::string text;
  bool missingOpenBraces;
};

// The text passes through a heap block of exactly its size, without a NUL after it, so a read
// past the length is an AddressSanitizer finding.
Prepared Prepare(const std::string& input) {
  std::unique_ptr<char[]> block(new char[input.size()]);
  input.copy(block.get(), input.size());
  CapText text;
  capstring::LoadText(block.get(), input.size(), &text);
  capstring::CutBinBlock(&text);
  const bool missing = capstring::BalanceParentheses(&text);
  EXPECT_EQ(text.bytes[text.length], '\0');
  return {std::string(text.bytes, text.length), missing};
}

TEST(CapText, Preparation) {
  const std::string tail600(600, 'x');
  struct Case {
    const char* what;
    std::string input;
    std::string prepared;
    bool missingOpenBraces;
  };
  const Case cases[] = {
      {"the block from bin to n + 10 characters after it goes", "a bin(004(WXYZ)) b", "a  b",
       false},
      {"at most 512 characters behind the block stay", "a bin(000())" + tail600,
       "a " + std::string(512, 'x'), false},
      // Read as 0 before, which cut ten characters and left "a WXYZ)) b".
      {"a count that is not a number leaves the text", "a bin(x4(WXYZ)) b", "a bin(x4(WXYZ)) b",
       false},
      // Cut from 6 characters after "bin" before, leaving "a (WXYZ)) b".
      {"a negative count leaves the text", "a bin(-4(WXYZ)) b", "a bin(-4(WXYZ)) b", false},
      // Read past the end of the text before.
      {"a count past the end keeps only the part before bin", "a bin(99999(WXYZ)) b", "a ", false},
      {"a count past the end by a little", "a bin(010(WXYZ)) b", "a ", false},
      {"bin without a count", "a bin", "a bin", false},
      {"an open value is completed", "model(ABC", "model(ABC)", false},
      {"one ')' too many is reported", "vcp(10))", "vcp(10))", true},
      {"the copy stops at a NUL within the length", std::string("vcp(10)\0vcp(20)", 15), "vcp(10)",
       false},
      {"a longer text is cut to 1023 characters", std::string(1100, 'y'), std::string(1023, 'y'),
       false},
      {"the last free character takes one ')'", std::string(1022, '('),
       std::string(1022, '(') + ")", false},
      // Appended 1023 ')' past the buffer before.
      {"a full text takes none", std::string(1023, '('), std::string(1023, '('), false},
  };
  for (const Case& c : cases) {
    const Prepared prepared = Prepare(c.input);
    EXPECT_EQ(prepared.text, c.prepared) << c.what;
    EXPECT_EQ(prepared.missingOpenBraces, c.missingOpenBraces) << c.what;
  }
}

}  // namespace
