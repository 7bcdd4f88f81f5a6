// The parse of whole capability strings: the fields, the VCP records and their limits.
#include "sdk/capstring/rules/cap_string_parse.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/capstring/rules/cap_vcp_list.h"

namespace {

using capstring::CapParse;
using capstring::VcpRecord;
using Discrete = std::pair<int32_t, std::vector<int32_t>>;

// Parses through a heap block of exactly the text's size (no NUL after it).
std::unique_ptr<CapParse> Parse(const std::string& text) {
  // The block holds no terminating NUL, so a parse that reads beyond text.size() goes past the end
  // of the block instead of meeting a zero byte.
  std::unique_ptr<char[]> block(new char[text.size()]);
  text.copy(block.get(), text.size());
  auto parse = std::make_unique<CapParse>();
  capstring::ParseCapString(block.get(), text.size(), parse.get());
  return parse;
}

// Takes the codes of the first continuousCount records and checks that each one is marked with the
// continuous kind.
std::vector<int32_t> Continuous(const CapParse& parse) {
  std::vector<int32_t> codes;
  for (int32_t i = 0; i < parse.continuousCount; ++i) {
    EXPECT_EQ(parse.continuous[i].kind, capstring::kContinuousKind);
    codes.push_back(parse.continuous[i].code);
  }
  return codes;
}

// Pairs each discrete code with its values, taking exactly discreteValueCounts[i] of them, so
// values past the count are not compared.
std::vector<Discrete> DiscreteRecords(const CapParse& parse) {
  std::vector<Discrete> records;
  for (int32_t i = 0; i < parse.discreteCount; ++i) {
    const VcpRecord& r = parse.discrete[i];
    EXPECT_EQ(r.kind, capstring::kDiscreteKind);
    records.push_back({r.code, {r.values, r.values + parse.discreteValueCounts[i]}});
  }
  return records;
}

// A missing field shows as "<absent>", which keeps it apart from a field that was present but
// empty.
std::string Text(const std::optional<std::string>& value) { return value.value_or("<absent>"); }

// The three version fields are plain strings, not optionals; with no keyword they read "n/a", as
// the "absent keywords" case expects.
std::map<std::string, std::string> Fields(const capstring::CapFields& f) {
  return {{"protocol", Text(f.protocol)}, {"model", Text(f.model)},    {"type", Text(f.type)},
          {"mswhql", Text(f.mswhql)},     {"mccs_ver", f.mccsVersion}, {"mpu_ver", f.mpuVersion},
          {"asset_eep", f.assetEep}};
}

// Ones(32) is 32 values of 1, which is what the 33-value case should keep.
std::vector<int32_t> Ones(int n) { return std::vector<int32_t>(size_t(n), 1); }

TEST(CapStringParse, Cases) {
  // Code 60 gets 33 values of 01, one more than the 32 a record keeps.
  std::string values33 = "vcp(60(";
  for (int i = 1; i <= 33; ++i) values33 += "01 ";
  values33 += "))";
  struct Case {
    const char* what;
    std::string text;
    std::vector<int32_t> continuous;
    std::vector<Discrete> discrete;
    bool codeZero;
    // A case with an empty map checks no fields at all.
    std::map<std::string, std::string> fields;  // only those named are checked
  };
  const Case cases[] = {
      {"a list with one discrete code",
       "vcp(02 04 10 12 14(05 06 08 0B) 16 18)",
       {0x02, 0x04, 0x10, 0x12, 0x16, 0x18},
       {{0x14, {5, 6, 8, 11}}},
       false,
       {}},
      {"code 00 sets the flag only", "vcp(00 10)", {0x10}, {}, true, {}},
      {"an open value is completed", "model(ABC", {}, {}, false, {{"model", "ABC"}}},
      {"absent keywords",
       "vcp(10)",
       {0x10},
       {},
       false,
       {{"protocol", "<absent>"},
        {"model", "<absent>"},
        {"type", "<absent>"},
        {"mswhql", "<absent>"},
        {"mccs_ver", "n/a"},
        {"mpu_ver", "n/a"},
        {"asset_eep", "n/a"}}},
      {"every field, cut to its width",
       "prot(monitor)type(lcd)model(ABCDEFGHIJKLMNOPQRSTUVWXYZ)mccs_ver(2.2)mpu_ver(1234567890AB)"
       "asset_eep(40)mswhql(1)",
       {},
       {},
       false,
       {{"protocol", "monitor"},
        {"model", "ABCDEFGHIJKLMNOPQRS"},
        {"type", "lcd"},
        {"mswhql", "1"},
        {"mccs_ver", "2.2"},
        {"mpu_ver", "123456789"},
        {"asset_eep", "40"}}},
      {"port stands for prot",
       "port(x) type(TFT-LCD-PANEL)",
       {},
       {},
       false,
       {{"protocol", "x"}, {"type", "TFT-LCD"}}},
      {"VCP in upper case", "VCP(10 12)", {0x10, 0x12}, {}, false, {}},
      // Lower-case letters were skipped before: continuous 10 and 80, discrete 14 with 5, 0, 0.
      {"hex letters in either case",
       "vcp(10 c8 14(05 0b))",
       {0x10, 0xC8},
       {{0x14, {5, 11}}},
       false,
       {}},
      // The list ended at the first ')' before: E0 with 1, 0, 2, 3 and 04 as a continuous code.
      {"nested value lists",
       "vcp(E0(01(02 03) 04) 10)",
       {0x10},
       {{0xE0, {1, 0, 2, 3, 0, 4}}},
       false,
       {}},
      // The walk went on past the list's ')' before and, reading either case, took "cm" as C0.
      {"the walk ends with the list", "vcp(10)cmds(01)", {0x10}, {}, false, {}},
      {"one-digit values", "vcp(14(1 2 0B))", {}, {{0x14, {1, 2, 11}}}, false, {}},
      {"32 values are kept, the 33rd dropped", values33, {}, {{0x60, Ones(32)}}, false, {}},
      {"254 skipped characters", "vcp(" + std::string(254, 'z') + "10)", {0x10}, {}, false, {}},
      {"the 255th ends the walk", "vcp(" + std::string(255, 'z') + "10)", {}, {}, false, {}},
      // The walk went on past the text's end before: the parentheses could not all be closed.
      {"1023 characters without a NUL", "vcp(10 " + std::string(1016, '('), {0x10}, {}, false, {}},
      {"a binary block cut out",
       "edid bin(008(model(X))) model(REAL) vcp(10)",
       {0x10},
       {},
       false,
       {{"model", "REAL"}}},
      {"no list", "prot(monitor)", {}, {}, false, {}},
  };
  // Each case parses into a fresh CapParse, so nothing is carried over from an earlier case.
  for (const Case& c : cases) {
    const std::unique_ptr<CapParse> parse = Parse(c.text);
    EXPECT_EQ(Continuous(*parse), c.continuous) << c.what;
    EXPECT_EQ(DiscreteRecords(*parse), c.discrete) << c.what;
    EXPECT_EQ(parse->codeZero, c.codeZero) << c.what;
    const std::map<std::string, std::string> fields = Fields(parse->fields);
    // at() throws for a name that Fields does not produce, so a misspelt field name in the table
    // fails the test rather than passing unchecked.
    for (const auto& field : c.fields) EXPECT_EQ(fields.at(field.first), field.second) << c.what;
  }
}

TEST(CapStringParse, ResetsWhatItParsedBefore) {
  auto parse = Parse("prot(monitor) vcp(00 10 14(01)) type(lcd)");
  // A second parse of an empty, null text into the same object must clear everything the first
  // parse set, including the first entries of both tables.
  capstring::ParseCapString(nullptr, 0, parse.get());
  EXPECT_EQ(parse->continuousCount, 0);
  EXPECT_EQ(parse->discreteCount, 0);
  EXPECT_FALSE(parse->codeZero);
  EXPECT_FALSE(parse->fields.protocol);
  EXPECT_EQ(parse->continuous[0].code, 0);
  EXPECT_EQ(parse->discrete[0].values[0], 0);
}

// A text of 1023 characters holds at most 254 discrete or 509 continuous records, so the tables
// fill up only when a walk adds to records an earlier walk left.
TEST(CapStringParse, TablesDropWhatDoesNotFit) {
  // The text buffer and the parse are shared by every walk, so each walk adds its records to those
  // left by the walks before it.
  capstring::CapText text;
  auto parse = std::make_unique<CapParse>();
  const auto walk = [&](const std::string& list) {
    capstring::LoadText(list.data(), list.size(), &text);
    capstring::WalkVcpList(text, 0, parse.get());
  };
  const auto repeat = [](const char* unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
  };
  // 254 discrete records of code 01 with empty lists. The next walk adds 02 as the 255th record,
  // with one value, and 03 does not fit.
  walk(repeat("01()", 254) + ")");
  walk("02(05) 03(06))");
  // 509 continuous records of code 01. The next walk adds 02 as the 510th, and 03 is dropped.
  walk(repeat("01", 509) + ")");
  walk("02 03)");
  ASSERT_EQ(parse->discreteCount, 255);
  EXPECT_EQ(parse->discrete[253].code, 1);
  EXPECT_EQ(parse->discrete[254].code, 2);
  EXPECT_EQ(parse->discreteValueCounts[254], 1);
  ASSERT_EQ(parse->continuousCount, 510);
  EXPECT_EQ(parse->continuous[508].code, 1);
  EXPECT_EQ(parse->continuous[509].code, 2);
}

TEST(CapStringParse, HexBytes) {
  // The second character is the high digit: '8','C' gives C8. A character that is not a digit or
  // an upper-case letter counts as 0, so '\0' and ':' give 0 and 'c' drops out of 0x08.
  EXPECT_EQ(capstring::ParseHexByte('8', 'C'), 0xC8);
  EXPECT_EQ(capstring::ParseHexByte('9', '0'), 0x09);
  EXPECT_EQ(capstring::ParseHexByte('F', 'F'), 0xFF);
  EXPECT_EQ(capstring::ParseHexByte('8', 'c'), 0x08);  // lower case gives 0
  EXPECT_EQ(capstring::ParseHexByte('7', '\0'), 0x07);
  EXPECT_EQ(capstring::ParseHexByte(':', 'G'), 0x00);
}

TEST(CapStringParse, ArraySizes) {
  // 300 records of kind 1 and code 0x10, so only the codes a case sets can end the count early.
  std::vector<VcpRecord> records(300, VcpRecord{1, 0x10, {}});
  struct Case {
    const char* what;
    std::vector<int32_t> codes;  // the first records' codes; the rest keep 0x10
    size_t count;
    int32_t discrete, continuous;
  };
  // With {5,6,0,7}, counting stops at the 0, giving 2 for both. With {0,6,0}, the continuous count
  // takes the leading 0 and stops at the second 0, while the discrete count stops at once.
  const Case cases[] = {
      {"up to the first code 0", {5, 6, 0, 7}, 4, 2, 2},
      {"the first continuous record always counts", {0, 6, 0}, 3, 0, 2},
      {"nothing in an empty table", {}, 0, 0, 0},
      {"at most 255 discrete and 256 continuous", {}, 300, 255, 256},
      {"at most the table", {}, 100, 100, 100},
  };
  for (const Case& c : cases) {
    // Each case works on its own copy of the records, so codes set by one case do not carry into
    // the next.
    std::vector<VcpRecord> table = records;
    for (size_t i = 0; i < c.codes.size(); ++i) table[i].code = c.codes[i];
    EXPECT_EQ(capstring::DiscreteArraySize(table.data(), c.count), c.discrete) << c.what;
    EXPECT_EQ(capstring::ContinuousArraySize(table.data(), c.count), c.continuous) << c.what;
  }
}

}  // namespace
