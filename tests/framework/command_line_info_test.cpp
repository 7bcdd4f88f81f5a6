/*
 * Checks that ParseArguments hands each argument to the info object's ParseParam in order. A
 * leading slash or dash is stripped and reported as a flag. The last flag is set only on the final
 * argument, and RawParam holds the unstripped argument during each call.
 */
#include "framework/command_line_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Call {
  std::wstring param;
  bool flag;
  bool last;
  std::wstring raw;
  bool operator==(const Call& o) const {
    return param == o.param && flag == o.flag && last == o.last && raw == o.raw;
  }
};

class Recorder : public CCommandLineInfo {
 public:
  void ParseParam(const wchar_t* param, bool flag, bool last) override {
    // RawParam is read inside the callback, where it holds the argument being parsed.
    calls.push_back({param, flag, last, RawParam()});
  }
  std::vector<Call> calls;
};

}  // namespace

TEST(CommandLineInfo, EachArgumentArrivesInOrderWithItsFlagAndLast) {
  Recorder r;
  // The slash in x/y is not leading, so it stays part of a plain parameter.
  ParseArguments({L"/collect", L"ACR0428", L"-1", L"", L"x/y"}, r);
  std::vector<Call> want = {
      {L"collect", true, false, L"/collect"},
      {L"ACR0428", false, false, L"ACR0428"},
      {L"1", true, false, L"-1"},
      {L"", false, false, L""},
      {L"x/y", false, true, L"x/y"},
  };
  EXPECT_EQ(want, r.calls);
  EXPECT_TRUE(r.RawParam().empty());
}

TEST(CommandLineInfo, NoArgumentsNoCalls) {
  Recorder r;
  ParseArguments({}, r);
  EXPECT_TRUE(r.calls.empty());
}

TEST(CommandLineInfo, ALoneDashArrivesEmptyWithTheFlag) {
  Recorder r;
  ParseArguments({L"-"}, r);
  ASSERT_EQ(1u, r.calls.size());
  EXPECT_EQ((Call{L"", true, true, L"-"}), r.calls[0]);
}
