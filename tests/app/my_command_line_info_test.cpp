/*
 * Checks how CMyCommandLineInfo reads arguments fed to it one by one through ParseArguments. A
 * keyword (collect, enum or testwindow, in any ASCII case, with an optional leading slash or
 * hyphen) sets the mode wherever it stands, and the latest one wins. A first argument that is not
 * a keyword sets no mode. The second argument is the PnP id unless it is a keyword, and the third
 * is the calibration type. The type is read after one leading slash, gives 0 for text and -1 when
 * absent, and clamps to 2147483647; further arguments are ignored.
 */
#include "app/my_command_line_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char* name;
  std::vector<std::wstring> args;
  int mode;
  std::wstring pnpId;
  int calibrationType;
};

const Case kCases[] = {
    {"collect, PnP id, type", {L"collect", L"ACR0428", L"3"}, kModeCollect, L"ACR0428", 3},
    {"keyword in capitals", {L"ENUM"}, kModeEnum, L"", -1},
    {"keyword mixed case", {L"TestWindow", L"DEL4071"}, kModeTestWindow, L"DEL4071", -1},
    {"keyword with slash", {L"/collect", L"ACR0428"}, kModeCollect, L"ACR0428", -1},
    {"keyword with hyphen", {L"-enum"}, kModeEnum, L"", -1},
    {"PnP id alone", {L"ACR0428"}, kModeNone, L"", -1},
    {"type no number", {L"collect", L"ACR0428", L"abc"}, kModeCollect, L"ACR0428", 0},
    {"type -1 as written", {L"collect", L"ACR0428", L"-1"}, kModeCollect, L"ACR0428", -1},
    {"type -7 as written", {L"collect", L"ACR0428", L"-7"}, kModeCollect, L"ACR0428", -7},
    {"type with slash", {L"collect", L"ACR0428", L"/3"}, kModeCollect, L"ACR0428", 3},
    {"type with one slash dropped", {L"collect", L"ACR0428", L"//3"}, kModeCollect, L"ACR0428", 0},
    {"type -1 with slash", {L"collect", L"ACR0428", L"/-1"}, kModeCollect, L"ACR0428", -1},
    {"fourth ignored", {L"collect", L"ACR0428", L"3", L"9"}, kModeCollect, L"ACR0428", 3},
    {"collect alone", {L"collect"}, kModeCollect, L"", -1},
    {"no arguments", {}, kModeNone, L"", -1},
    {"keyword second", {L"x", L"enum", L"4"}, kModeEnum, L"", 4},
    {"keyword third", {L"collect", L"ACR0428", L"testwindow"}, kModeTestWindow, L"ACR0428", -1},
    {"later keyword wins", {L"enum", L"collect"}, kModeCollect, L"", -1},
    {"first non-keyword resets", {L"bogus"}, kModeNone, L"", -1},
    {"near keyword", {L"enumx", L"A"}, kModeNone, L"A", -1},
    {"huge type clamps", {L"collect", L"A", L"99999999999"}, kModeCollect, L"A", 2147483647},
};

}  // namespace

TEST(MyCommandLineInfo, PositionsAndKeywords) {
  for (const Case& c : kCases) {
    // The info object counts each argument it is given through this reference.
    int counter = 0;
    CMyCommandLineInfo info(counter);
    ParseArguments(c.args, info);
    EXPECT_EQ(c.mode, info.m_mode) << c.name;
    EXPECT_EQ(c.pnpId, info.m_targetPnpId) << c.name;
    EXPECT_EQ(c.calibrationType, info.m_calibrationType) << c.name;
    EXPECT_EQ(static_cast<int>(c.args.size()), counter) << c.name;
  }
}

TEST(MyCommandLineInfo, KeywordsAreAsciiCaseOnly) {
  // Case folding covers ASCII letters only; empty or null text is no keyword.
  EXPECT_EQ(kModeEnum, ModeFromKeyword(L"eNuM"));
  EXPECT_EQ(kModeNone, ModeFromKeyword(L"\u0130num"));  // dotted capital I is no 'e'
  EXPECT_EQ(kModeNone, ModeFromKeyword(L""));
  EXPECT_EQ(kModeNone, ModeFromKeyword(nullptr));
}
