// The capability string the Intel back-end makes for a monitor that answers only through the
// driver's MCCS methods (the lab "intel-mccs-only.json": raw I2C unanswered, codes 10, 14 with
// values 1 and 5, and DF of version 2.1): the supported-code list
// with its retries and the verdict under CurrDispRegPath, each code's values and the version,
// the counts bounded by the query record, the cache behind the two slots, and the string
// through the display system's capability-string reader and parser.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "backends/intel/intel_driver.h"
#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "tests/backends/intel_test_lab_win.h"
#include "tests/backends/system_lab_test_win.h"
#include "tests/lab/lab_test_paths.h"
#include "tests/sdk/test_registry_key.h"

namespace {

const char* const kLab = "intel-mccs-only.json";
const char* const kExample = "VCP(10() 14(01 05 ) DF() ) mccs_ver(2.1)";
const char* const kZephra = "Software\\Halvern Optics\\Zephra";
const char* const kDisplayRoot = "Software\\jx-test-intel-mccs";
const std::vector<uint32_t> kCodePauses = {50, 50, 50, 50};  // 10, 14, DF's value and values

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string MccsLab() { return ReadWholeFile(SourcePath(std::string("sim/labs/") + kLab)); }
// The lab with top-level `fields` ("\"a\": 1, ").
std::string MccsLabWith(const std::string& fields) {
  return Replaced(MccsLab(), "\"gpus\"", fields + "\"gpus\"");
}
// The lab with monitor `fields` ahead of its faults.
std::string MccsMonitorWith(const std::string& fields) {
  return Replaced(MccsLab(), "\"faults\"", fields + "\"faults\"");
}

std::vector<uint32_t> Joined(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class IntelMccsOnlyLabTest : public IntelLabTest {
 protected:
  void SetUp() override {
    IntelLabTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    UseLab(kLab);
  }
  // The supported-code lists the stand-in answered.
  size_t CodeLists() const {
    return TraceWith("ReadBlock", "mccs monitor=0x100 operation=8").size();
  }
};

// Each case: what the driver answers, the result, the string, the waits, the value of
// ReEnumCapString (-1: not written) and a line of the log.
TEST_F(IntelMccsOnlyLabTest, GenerationRetriesChecksTheListAndWritesEachCode) {
  struct Case {
    const char* what;
    std::string lab;
    int result;
    const char* text;
    std::vector<uint32_t> sleeps;
    int reEnum;
    const char* line;
  };
  const char* const retry = "[IntelDriver::GenerateCapString] invalid VCP cmd founded. nRetry=";
  const char* const failed =
      "[IntelDDCDriver::GenerateCapString] Fail to get Capability String for Monitor 1.\n";
  const std::vector<Case> cases = {
      {"the example", MccsLab(), 1, kExample, kCodePauses, 0, nullptr},
      {"a repeated code answered alike twice: taken at the second answer",
       MccsMonitorWith(R"("igfx_duplicate_codes": 2, "igfx_duplicate_identical": true, )"), 1,
       kExample, Joined({500}, kCodePauses), 0, "invalid VCP cmd founded. nRetry=1"},
      {"a repeated code in all three answers, each other",
       MccsMonitorWith(R"("igfx_duplicate_codes": 3, )"), 1, kExample,
       Joined({500, 500}, kCodePauses), 1, "invalid VCP cmd founded. nRetry=2"},
      {"no 0xDF: version 1.0",
       Replaced(MccsLab(), R"("code": "0xDF")", R"("code": "0x12")"),
       1,
       "VCP(10() 14(01 05 ) 12() ) mccs_ver(1.0)",
       {50, 50, 50},
       0,
       nullptr},
      {"the values of 0x14 fail: its digits and a blank",
       MccsLabWith(R"("igfx_failures": [{"method": 43, "record": "mccs", "code": "0x14"}], )"),
       1,
       "VCP(10() 14 DF() ) mccs_ver(2.1)",
       {50, 50, 50},
       0,
       nullptr},
      {"a driver error on the list: asked again",
       MccsLabWith(
           R"("igfx_failures": [{"method": 43, "record": "mccs", "hresult": 1, "error": 5, "times": 1}], )"),
       1, kExample, Joined({500}, kCodePauses), 0,
       "MCCS_GET_SUPPORTED return invalid value. nRetry=1"},
      {"driver errors all three times: the third answer as it stands",
       MccsLabWith(
           R"("igfx_failures": [{"method": 43, "record": "mccs", "hresult": 1, "error": 5, "times": 3}], )"),
       1,
       "VCP() mccs_ver(1.0)",
       {500, 500},
       0,
       "nRetry=2"},
      {"the list fails",
       MccsLabWith(R"("igfx_failures": [{"method": 43, "record": "mccs"}], )"),
       0,
       "",
       {},
       -1,
       failed},
      {"the version fails",
       MccsLabWith(
           R"("igfx_failures": [{"method": 43, "record": "mccs", "code": "0xDF", "times": 1}], )"),
       0,
       "",
       {50, 50},
       0,
       failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRegistryKey zephra(HKEY_CURRENT_USER, kZephra, KEY_WOW64_32KEY);
    TestRegistryKey displays(HKEY_CURRENT_USER, kDisplayRoot, KEY_WOW64_32KEY);
    ASSERT_TRUE(zephra.SetString("", "CurrDispRegPath", std::string(kDisplayRoot) + "\\Display1"));
    UseLabText(c.lab);
    CIntelDriver driver;
    ASSERT_EQ(driver.LoadLib(), 1);
    Forget();
    sleeps.clear();
    const size_t opened = Trace("OpenMccs").size();
    std::string text = "left";
    EXPECT_EQ(driver.GenerateCapString(1, &text), c.result);
    EXPECT_EQ(text, c.result ? c.text : "left");
    EXPECT_EQ(sleeps, c.sleeps);
    std::string flag;
    DWORD type = 0;
    const bool written = displays.Read("Display1", "ReEnumCapString", &flag, &type);
    EXPECT_EQ(written ? static_cast<int>(flag[0]) : -1, c.reEnum);
    if (written) {
      EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    }
    if (c.line != nullptr) {
      EXPECT_NE(Logged().find(c.line), std::string::npos) << Logged();
    } else {
      EXPECT_EQ(Logged().find(retry), std::string::npos) << Logged();
    }
    EXPECT_EQ(Trace("OpenMccs").size() - opened, 1u);
  }
}

// Without CurrDispRegPath nothing is recorded; a number outside the monitor list is refused.
TEST_F(IntelMccsOnlyLabTest, GenerationWithoutARegistryPathOrForAnUnknownNumber) {
  TestRegistryKey zephra(HKEY_CURRENT_USER, kZephra, KEY_WOW64_32KEY);
  TestRegistryKey displays(HKEY_CURRENT_USER, kDisplayRoot, KEY_WOW64_32KEY);
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  std::string text;
  EXPECT_EQ(driver.GenerateCapString(1, &text), 1);
  EXPECT_EQ(text, kExample);
  EXPECT_FALSE(displays.Exists());
  for (uint32_t number : {0u, 2u}) {
    Forget();
    EXPECT_EQ(driver.GenerateCapString(number, &text), 0);
    EXPECT_NE(Logged().find("[IntelDDCDriver::GenerateCapString] Invalid Monitor ID("),
              std::string::npos)
        << Logged();
  }
  EXPECT_EQ(CodeLists(), 1u);
}

// More codes or values than the record has room for: the first 255 codes and 15 values are
// taken, and a line says what the driver reported.
TEST_F(IntelMccsOnlyLabTest, CountsBeyondTheRecordAreBoundedAndLogged) {
  std::string table;
  for (int code = 0; code < 256; ++code) {
    if (code > 0) table += ", ";
    table += R"({"code": )" + std::to_string(code);
    if (code == 0x14)
      table += R"(, "values": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17])";
    table += "}";
  }
  UseLabText(R"({"name": "all-codes", "gpus": [{"vendor": "intel", "outputs": [{"id": 0,
      "monitor": {"edid": {"pnp_id": "EIZ"}, "mccs_version": "2.1", "vcp": [)" +
             table + "]}}]}]}");
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  std::string text;
  ASSERT_EQ(driver.GenerateCapString(1, &text), 1);
  EXPECT_NE(Logged().find("[IntelDDCDriver::GenerateCapString] the driver reported 256 "
                          "supported codes, 255 fit\n"),
            std::string::npos)
      << Logged();
  EXPECT_NE(Logged().find("[IntelDDCDriver::GenerateCapString] the driver reported 17 values "
                          "of VCP 14, 15 fit\n"),
            std::string::npos)
      << Logged();
  EXPECT_NE(text.find("13() 14(01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ) 15() "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" FE() ) mccs_ver(2.1)"), std::string::npos) << "FF is the 256th";
  EXPECT_EQ(text.find("FF("), std::string::npos);
  EXPECT_EQ(TraceWith("ReadBlock", "operation=9").size(), 255u);
}

// A code with 255 allowed values: the driver writes all that the capacity field allows, 960
// bytes past the record it was told of, into the room behind it; the first 15 are taken and the
// canary after the room stands. A driver that writes one value more reaches the canary: the
// generation fails with a line that says so.
TEST_F(IntelMccsOnlyLabTest, AnswersOf255ValuesFillTheRoomBehindTheRecordAndNoMore) {
  std::string values;
  for (int v = 0; v < 255; ++v) values += (v > 0 ? ", " : "") + std::to_string(v);
  const std::string lab =
      Replaced(MccsLab(), R"("values": [1, 5])", R"("values": [)" + values + "]");
  const char* const overrun =
      "[IntelDDCDriver::GenerateCapString] the driver's answer ran past the 2072 bytes of room "
      "for the capability query (operation 9, VCP 14).\n";
  struct Case {
    const char* what;
    std::string lab;
    int result;
    size_t written;  // values the stand-in wrote for 0x14
  };
  const std::vector<Case> cases = {
      {"255 values", lab, 1, 255},
      {"one value more than the capacity",
       Replaced(lab, "\"gpus\"",
                R"("igfx_failures": [{"method": 43, "record": "mccs", "code": "0x14", "hresult": 0,
                                      "delivered": 256}], "gpus")"),
       0, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseLabText(c.lab);
    CIntelDriver driver;
    ASSERT_EQ(driver.LoadLib(), 1);
    Forget();
    std::string text = "left";
    EXPECT_EQ(driver.GenerateCapString(1, &text), c.result);
    const std::vector<std::string> answers = TraceWith("ReadBlock", "code=0x14 capacity=255 ");
    ASSERT_FALSE(answers.empty());
    const std::string& answer = answers.back();
    SCOPED_TRACE(answer.substr(0, 160));
    EXPECT_NE(answer.find(" count=" + std::to_string(c.written) + " values=00 01 02 "),
              std::string::npos);
    const size_t listed = answer.find(" values=");
    ASSERT_NE(listed, std::string::npos);
    EXPECT_EQ(answer.find(" hr=") - listed, 8 + 3 * c.written - 1) << "each value written";
    EXPECT_EQ(Logged().find(overrun) != std::string::npos, c.result == 0) << Logged();
    if (c.result == 1) {
      EXPECT_NE(text.find("14(00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E ) DF() "),
                std::string::npos)
          << text;
      EXPECT_NE(Logged().find("the driver reported 255 values of VCP 14, 15 fit\n"),
                std::string::npos)
          << Logged();
    } else {
      EXPECT_EQ(text, "left");
      EXPECT_NE(Logged().find("Fail to get Capability String for Monitor 1.\n"), std::string::npos);
    }
  }
}

// The two slots share the cache entry the first generation fills; an enumeration empties it.
TEST_F(IntelMccsOnlyLabTest, SizeAndTextComeFromTheCacheUntilTheNextEnumeration) {
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CIntelDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  int size = -1;
  EXPECT_EQ(driver.GetCapStringSize(display, &size), 1);
  EXPECT_EQ(size, 40);
  EXPECT_NE(Logged().find("[IntelDDCDriver::GetCapStringSize] cap string size 40.\n"),
            std::string::npos)
      << Logged();
  std::string text = "> ";
  EXPECT_EQ(driver.GetCapString(display, &text), 1);
  EXPECT_EQ(text, std::string("> ") + kExample) << "appended";
  EXPECT_EQ(CodeLists(), 1u) << "the text came from the cache";

  ASSERT_EQ(driver.EnumerateDisplays(), 1);
  display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(driver.GetCapStringSize(display, &size), 1);
  EXPECT_EQ(CodeLists(), 2u) << "made again";

  UseLabText(MccsLabWith(R"("igfx_failures": [{"method": 43, "record": "mccs"}], )"));
  CIntelDriver failing;
  ASSERT_EQ(failing.LoadLib(), 1);
  display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  size = 7;
  text = "kept";
  EXPECT_EQ(failing.GetCapStringSize(display, &size), 0);
  EXPECT_EQ(size, 7);
  EXPECT_EQ(failing.GetCapString(display, &text), 0);
  EXPECT_EQ(text, "kept");
}

// GetRange and Set VCP use a value size of 3 for 0xAC and 0xC8, 2 for the others.
TEST_F(IntelMccsOnlyLabTest, TheValueSizeIsThreeForAcAndC8) {
  UseLabText(Replaced(MccsLab(), R"("vcp": [)", R"("vcp": [{"code": "0xAC", "maximum": 9},
      {"code": "0xC8", "maximum": 9}, )"));
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CIntelDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  for (const auto& c : {std::pair<int, int>{0xAC, 3}, {0xC8, 3}, {0x10, 2}, {0x14, 2}}) {
    SCOPED_TRACE(c.first);
    int type = 0, current = 0, maximum = 0;
    EXPECT_EQ(driver.GetRange(display, c.first, &type, &current, &maximum), 1);
    EXPECT_EQ(driver.SendVCPCommand(display, c.first, 4), 1);
    char code[32];
    std::snprintf(code, sizeof(code), "code=0x%X size=%d", c.first, c.second);
    for (const char* call : {"GetMccsMaximum", "GetMccsType", "GetMccsCurrent", "SetMccsValue"})
      EXPECT_EQ(TraceWith(call, code).size(), 1u) << call;
  }
}

using IntelMccsOnlySystemLabTest = SystemLabTest<IntelMccsOnlyLabTest>;

// Through the display system: the enumeration finds the monitor, it speaks DDC/CI only through
// the driver, and the capability-string reader takes the generated string without asking
// over raw I2C whether the monitor answers; the parser makes three discrete records of it.
TEST_F(IntelMccsOnlySystemLabTest, TheGeneratedStringReachesTheReaderAndTheParser) {
  if (!NeedsSessionLab(kLab)) GTEST_SKIP() << "needs a session with --lab sim/labs/" << kLab;
  ExpectSeen(Enumerate(),
             {{0x10001, "EIZ2347", "25571084", 1, "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY1\\Monitor0"}});
  HVOSDK::IDisplay* display = sdk_->FindDisplay(0x10001);
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->IsDdcCiSupported(), 1);
  EXPECT_EQ(sdk_->CreateDriver("intel")->IsHighLevelApiOnly(), 1);

  const size_t raw = TraceWith("WriteBlock", "i2c").size();
  char buffer[1024] = {};
  int length = sizeof buffer;
  EXPECT_EQ(display->GetCapString(buffer, &length), 1);
  EXPECT_STREQ(buffer, kExample);
  EXPECT_EQ(TraceWith("WriteBlock", "i2c").size(), raw) << "no raw Get VCP before the string";

  EXPECT_EQ(display->ParseCapString(), 1);
  // The continuous count always takes the first record; here it is empty.
  EXPECT_EQ(display->GetContinuousVCPCount(), 1);
  int continuous = -1;
  display->GetContinuousVCP(0, &continuous);
  EXPECT_EQ(continuous, 0) << "no continuous code";
  ASSERT_EQ(display->GetDiscreteVCPCount(), 3);
  std::vector<std::vector<int>> records;
  for (int i = 0; i < 3; ++i) {
    int code = 0, values[32] = {}, size = sizeof values;
    ASSERT_EQ(display->GetDiscreteVCP(i, &code, values, &size), 1);
    std::vector<int> record = {code};
    for (int v : values) {
      if (v != 0) record.push_back(v);
    }
    records.push_back(record);
  }
  EXPECT_EQ(records, (std::vector<std::vector<int>>{{0x10}, {0x14, 1, 5}, {0xDF}}));
  const uint8_t* slot = CacheSlot(display->GetCacheIndex());
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(ReadCacheText(slot, cache_layout::kCapMccsVer, cache_layout::kCapMccsVerSize), "2.1");
}

}  // namespace
