// The Intel back-end against the driver's COM server stand-in and its labs: enumeration (keys,
// display numbers, monitor ids, cards, EDID blocks), the failures of the connection and of an
// EDID, DDC/CI framing over the I2C transfer block and its bounds, the probe in both stages,
// the MCCS value path, the MCCS handle cache (shared, private, and display numbers without a
// slot), the lifetime of the driver's objects, and the adapter walk through the system-query
// table (a name that fills its field, detached adapters, other vendors' adapters).
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backends/intel/intel_cui.h"
#include "backends/intel/intel_driver.h"
#include "sdk/cache/cache_layout.h"
#include "sim/lab/lab_file.h"
#include "tests/backends/intel_test_lab_win.h"
#include "tests/backends/system_lab_test_win.h"
#include "tests/lab/lab_test_paths.h"
#include "tests/sdk/enumeration_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Tests that use this lab need a session started with two screens, so that Windows shows one
// adapter per output.
const char* const kTwoMonitors = "intel-two-monitors.json";

// Lab files are read as text so a test can edit them with Replaced before passing them to
// UseLabText.
std::string LabText(const std::string& file) {
  return ReadWholeFile(SourcePath("sim/labs/" + file));
}

// Only the first occurrence is replaced, and text without `from` comes back unchanged. Replacing
// "{" therefore inserts a key at the start of the lab's top-level object.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// On a load failure this returns an empty vector, which the size assertions of its callers then
// catch.
Bytes LabEdidBytes(const std::string& file, size_t index) {
  LabFile lab;
  std::string error;
  if (!LoadLabFile(SourcePath("sim/labs/" + file), &lab, &error)) return {};
  return lab.Monitors()[index]->edid;
}

// The bytes are taken by value because the operation receives a writable pointer. The length
// starts at the message size.
int Send(int (CIntelDisplay::*operation)(uint8_t*, int*), CIntelDisplay* display, Bytes bytes) {
  int length = static_cast<int>(bytes.size());
  return (display->*operation)(bytes.data(), &length);
}

// Runs in the session with two monitors side by side: each output of the GPU is an adapter of
// its own, so each monitor is the first (index 0) of its adapter, \\.\DISPLAY1 and
// \\.\DISPLAY2, and each adapter is a card.
TEST_F(IntelLabTest, TwoMonitorsGiveKeysNumbersIdsEdidsAndIdentityFromTheLab) {
  UseLab(kTwoMonitors);
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  EXPECT_EQ(Keys(), (std::vector<int>{0x10001, 0x10002}));
  EXPECT_EQ(driver.MonitorIds(), (std::vector<uint32_t>{0x100, 0x101}));
  EXPECT_EQ(driver.DisplayCount(), 2);
  const char* const pnpIds[] = {"EIZ2347", "SAM0B8F"};
  const char* const serials[] = {"25571084", "H9XZ501234"};
  const char* const adapters[] = {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const int key = Keys()[i];
    CIntelDisplay* display = Display(key);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetPortNo(), key);
    EXPECT_EQ(display->GetDisplayNumber(), static_cast<int>(i + 1));
    // The driver pointer is converted through CIntelEnumDriver before it reaches CDriver, so the
    // comparison uses that base's CDriver address.
    EXPECT_EQ(display->GetDriver(), static_cast<CDriver*>(static_cast<CIntelEnumDriver*>(&driver)));
    const IntelPortInfo port = PortOf(display);
    EXPECT_EQ(port.displayNumber, i + 1);
    EXPECT_EQ(port.monitorId, 0x100 + i);
    EXPECT_EQ(port.deviceType, 2u);
    EXPECT_STREQ(port.adapterDeviceName, adapters[i]);
    // The port map and the display's own port record hold the same EDID bytes.
    EXPECT_EQ(std::memcmp(driver.PortMap().at(key).edid, port.edid, sizeof(port.edid)), 0);
    const Bytes lab = LabEdidBytes(kTwoMonitors, i);
    ASSERT_EQ(lab.size(), 256u) << "one extension block";
    uint8_t edid[300] = {};
    int length = 300;
    EXPECT_EQ(display->GetEdid(edid, &length), 1);
    // 256 bytes is the base block plus the one extension block the lab monitors carry.
    EXPECT_EQ(length, 256) << "the display's buffer holds two blocks";
    EXPECT_EQ(Bytes(edid, edid + 256), lab);
    char pnp[50] = {};
    EXPECT_EQ(display->GetPnPID(pnp), 1);
    EXPECT_STREQ(pnp, pnpIds[i]);
    char serial[100] = {};
    EXPECT_EQ(display->GetSerialNumber(serial), 1);
    EXPECT_STREQ(serial, serials[i]);
    EXPECT_EQ(driver.AssignDisplayName(display, "unused"), 1);
  }
  // The logged subscript at the end is one less than the index asked for: index 3 reaches
  // subscript 2, past the two cards. Indexes 0, 1 and 2 all succeed.
  for (int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    CardInfo card{};
    EXPECT_EQ(driver.GetCardInfo(index, &card), 1);
    EXPECT_EQ(card.PciID, 0x8086);
    EXPECT_EQ(card.ChipID, 0xFACE);
    EXPECT_EQ(card.CardCount, 2) << "one card per attached Intel adapter";
  }
  CardInfo past{};
  EXPECT_EQ(driver.GetCardInfo(3, &past), 0);
  // CardCount is filled in even when the index is refused.
  EXPECT_EQ(past.CardCount, 2);
  EXPECT_NE(Logged().find("[IntelDriver::GetCardInfo] Invalid Card ID(invalid vector<T> "
                          "subscript): 2\n"),
            std::string::npos)
      << Logged();
}

// Two Intel GPUs, each with a cloned pair of monitors: each GPU's picture is one adapter with
// two monitors (this needs the session with two monitors, whose two adapters are Intel's). The
// enumeration numbers the displays as it meets them, adapter by adapter, and keys each by its
// monitor index and adapter number.
TEST_F(IntelLabTest, TwoMonitorsSessionKeysTheClonedPairsOfTwoCardsByIndexAndAdapter) {
  // Two GPUs each get two outputs in clone group 1. Their product codes 1000, 1001, 1010 and 1011
  // keep the four monitors distinct.
  std::string gpus;
  for (int g = 0; g < 2; ++g) {
    gpus += std::string(g > 0 ? "," : "") +
            R"({"vendor": "intel", "name": "Intel(R) UHD", "outputs": [)";
    for (int o = 0; o < 2; ++o) {
      gpus += std::string(o > 0 ? "," : "") + R"({"id": )" + std::to_string(o) +
              R"(, "clone_group": 1, "monitor": {"edid": {"pnp_id": "EIZ", "product_code": )" +
              std::to_string(1000 + 10 * g + o) + "}}}";
    }
    gpus += "]}";
  }
  UseLabText(R"({"name": "intel-cloned-pairs", "gpus": [)" + gpus + "]}");
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  struct Seen {
    int key;
    uint32_t number;
    uint32_t id;
    const char* adapter;
  };
  // A key is the monitor's index within its adapter plus one in the upper half and the adapter
  // number in the lower half; 0x20001 is the second monitor of adapter 1. Display numbers and the
  // ids 0x100, 0x101, 0x200, 0x201 follow the walk, one adapter after the other.
  const Seen expected[] = {{0x10001, 1, 0x100, "\\\\.\\DISPLAY1"},
                           {0x20001, 2, 0x101, "\\\\.\\DISPLAY1"},
                           {0x10002, 3, 0x200, "\\\\.\\DISPLAY2"},
                           {0x20002, 4, 0x201, "\\\\.\\DISPLAY2"}};
  // Keys() is in ascending key order, which is not the walk order the display numbers follow.
  EXPECT_EQ(Keys(), (std::vector<int>{0x10001, 0x10002, 0x20001, 0x20002}));
  EXPECT_EQ(driver.MonitorIds(), (std::vector<uint32_t>{0x100, 0x101, 0x200, 0x201}));
  for (const Seen& e : expected) {
    SCOPED_TRACE(e.key);
    CIntelDisplay* display = Display(e.key);
    ASSERT_NE(display, nullptr);
    const IntelPortInfo port = PortOf(display);
    EXPECT_EQ(port.displayNumber, e.number);
    EXPECT_EQ(port.monitorId, e.id);
    EXPECT_STREQ(port.adapterDeviceName, e.adapter);
  }
  CardInfo card{};
  EXPECT_EQ(driver.GetCardInfo(0, &card), 1);
  EXPECT_EQ(card.CardCount, 2);
}

TEST_F(IntelLabTest, EdidReadsStopAtTheLengthAskedAndAtAFailingBlock) {
  struct Case {
    const char* what;
    std::string failures;
    int asked;
    int length;
  };
  // Asking for 300 bytes still gives 256, because only two blocks exist. A failing extension block
  // leaves just the 128 bytes of the base block.
  const std::vector<Case> cases = {
      {"the base block only", "[]", 128, 128},
      {"both blocks", "[]", 256, 256},
      {"room for three, two there", "[]", 300, 256},
      {"extension block 1 fails", R"([{"method": 43, "record": "edid", "block": 1}])", 256, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseLabFailing(kTwoMonitors, c.failures);
    CIntelDriver driver;
    ASSERT_EQ(driver.LoadLib(), 1);
    std::vector<uint8_t> edid(static_cast<size_t>(c.asked));
    int length = c.asked;
    // Monitor ID 1 is the first display number. Only the first `length` bytes are compared, so
    // bytes past the reported length may hold anything.
    EXPECT_EQ(driver.GetEdidData(1, edid.data(), &length), 1);
    EXPECT_EQ(length, c.length);
    const Bytes lab = LabEdidBytes(kTwoMonitors, 0);
    EXPECT_EQ(Bytes(edid.begin(), edid.begin() + c.length),
              Bytes(lab.begin(), lab.begin() + c.length));
  }
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  uint8_t edid[128];
  int length = 128;
  // There are two displays here, so ID 3 is refused and logged.
  EXPECT_EQ(driver.GetEdidData(3, edid, &length), 0);
  EXPECT_NE(Logged().find("[IntelDriver::GetEdidData] Invalid Monitor ID(invalid vector<T> "
                          "subscript): 3\n"),
            std::string::npos);
}

// The lab's two monitors side by side (each on an adapter of its own: this needs the session
// with two monitors) and cloned (both on \\.\DISPLAY1). An unreadable EDID drops its display
// and ends the walk of its adapter; the monitor's number and id stay used, and the next adapter
// is still walked.
TEST_F(IntelLabTest, TwoMonitorsLoseTheDisplayWhoseEdidFailsAndTheRestOfItsAdapter) {
  struct Case {
    const char* what;
    bool cloned;
    const char* monitor;  // the monitor id whose EDID fails
    std::vector<int> keys;
    std::vector<uint32_t> ids;
    const char* line;  // the enumeration's log line
  };
  // When the failing display is the first of its adapter, no later monitor of that adapter is
  // asked for. In the cloned lab, where both monitors share \\.\DISPLAY1, this leaves no keys and
  // only id 0x100. When the second monitor fails, the first keeps its key, and both ids stay in
  // use.
  const std::vector<Case> cases = {
      {"side by side, the first fails",
       false,
       "0x100",
       {0x10002},
       {0x100, 0x101},
       "Failed to get edid for \\\\.\\DISPLAY1 enumIndex:1 MonitorId:0x100\n"},
      {"side by side, the second fails",
       false,
       "0x101",
       {0x10001},
       {0x100, 0x101},
       "Failed to get edid for \\\\.\\DISPLAY2 enumIndex:1 MonitorId:0x101\n"},
      {"cloned, the first fails",
       true,
       "0x100",
       {},
       {0x100},
       "Failed to get edid for \\\\.\\DISPLAY1 enumIndex:1 MonitorId:0x100\n"},
      {"cloned, the second fails",
       true,
       "0x101",
       {0x10001},
       {0x100, 0x101},
       "Failed to get edid for \\\\.\\DISPLAY1 enumIndex:2 MonitorId:0x101\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Forget();
    std::string lab = LabText(kTwoMonitors);
    if (c.cloned) {
      // Giving both outputs clone group 1 puts the two monitors on one adapter, \\.\DISPLAY1.
      lab = Replaced(lab, R"("id": 0,)", R"("id": 0, "clone_group": 1,)");
      lab = Replaced(lab, R"("id": 1,)", R"("id": 1, "clone_group": 1,)");
    }
    // Method 43 is ReadBlock's place in the driver's table. The failure applies to EDID records of
    // the named monitor, and its error 9 appears in the log as 0x0009.
    const std::string failure = std::string(R"([{"method": 43, "record": "edid", "monitor": ")") +
                                c.monitor + R"(", "error": 9}])";
    UseLabText(Replaced(lab, "{", "{\"igfx_failures\": " + failure + ","));
    CIntelDriver driver;
    // LoadLib reports 0 when no display survives the walk.
    EXPECT_EQ(driver.LoadLib(), c.keys.empty() ? 0 : 1);
    EXPECT_EQ(Keys(), c.keys);
    EXPECT_EQ(driver.MonitorIds(), c.ids);
    EXPECT_NE(Logged().find("[CIntelDriver::GetEdidData] failed to access Intel API. Error code: "
                            "0x0009.\n"),
              std::string::npos)
        << Logged();
    EXPECT_NE(Logged().find(c.line), std::string::npos) << Logged();
  }
}

TEST_F(IntelLabTest, AConnectionThatCannotBeMadeGivesLoadLibZero) {
  {
    // The names seam is replaced only inside this block, with a ProgID that is not registered, so
    // the connection fails. The real names come back before the second half of the test.
    IntelCuiNames names;
    names.progId = L"IgfxExt.NoSuchInterface";
    ScopedReplacement<IntelCuiNames> unregistered(IntelCuiNamesSeam(), names);
    CIntelDriver driver;
    EXPECT_EQ(driver.LoadLib(), 0);
    EXPECT_EQ(driver.Cui(), nullptr);
    EXPECT_NE(Logged().find("[CIntelEnumDriver::LoadLib] Failed to find Intel Common User "
                            "Interface API\n"),
              std::string::npos)
        << Logged();
    EXPECT_TRUE(Keys().empty());
  }
  // The monitor query failing for the adapter leaves no display.
  UseLabFailing("intel.json", R"([{"method": 3}])");
  CIntelDriver driver;
  EXPECT_EQ(driver.LoadLib(), 0);
  EXPECT_TRUE(Keys().empty());
  CardInfo card{};
  EXPECT_EQ(driver.GetCardInfo(0, &card), 1) << "the adapter is still listed as a card";
}

TEST_F(IntelLabTest, MessagesAreFramedIntoTheI2cRequestAndBoundByItsDataField) {
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CIntelDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  struct Case {
    const char* what;
    int (CIntelDisplay::*operation)(uint8_t*, int*);
    Bytes bytes;
    int result;
    std::string traced;  // empty: the driver is not called
  };
  // SendCommandRaw drops a leading 0x51 and SendCommand expects none; both send three message
  // bytes plus the checksum to 0x6E. A 131-byte raw message is refused before any driver call,
  // because with its checksum it would overflow the 131-byte field.
  const std::vector<Case> cases = {
      {"raw with 0x51",
       &CIntelDisplay::SendCommandRaw,
       {0x51, 0x82, 0x01, 0xDF},
       1,
       "direction=2 length=3 address=0x6E register=0x51 constants=1,2 data=82 01 DF 63 hr=0x0"},
      {"raw without it",
       &CIntelDisplay::SendCommand,
       {0x82, 0x01, 0xDF},
       1,
       "direction=2 length=3 address=0x6E register=0x51 constants=1,2 data=82 01 DF 63 hr=0x0"},
      {"raw of 130 bytes", &CIntelDisplay::SendCommandRaw, Bytes(130, 0x01), 1, "length=130 "},
      {"raw of 131 bytes", &CIntelDisplay::SendCommandRaw, Bytes(131, 0x01), 0, ""},
      {"no-CRC goes as a framed message",
       &CIntelDisplay::SendCommandNoCrc,
       {0x51, 0x82, 0x01, 0x10},
       1,
       "length=3 address=0x6E register=0x51 constants=1,2 data=82 01 10 AC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The trace is counted before each send, so a case proves it made exactly one write, or none.
    const size_t before = Trace("WriteBlock").size();
    EXPECT_EQ(Send(c.operation, display, c.bytes), c.result);
    const std::vector<std::string> lines = Trace("WriteBlock");
    if (c.traced.empty()) {
      EXPECT_EQ(lines.size(), before);
    } else {
      ASSERT_EQ(lines.size(), before + 1);
      EXPECT_NE(lines.back().find(c.traced), std::string::npos) << lines.back();
    }
  }
  // The back-end's own unframed write, and its bounds.
  std::string message("\x6E\x51\x81\xB1", 4);
  EXPECT_EQ(driver.SendCommandNoCrc(display, &message), 1);
  EXPECT_NE(Trace("WriteBlock")
                .back()
                .find("length=3 address=0x6E register=0x0 constants=1,1 "
                      "data=51 81 B1"),
            std::string::npos)
      << Trace("WriteBlock").back();
  // An empty message and one of 133 bytes are refused. After the address byte, 132 leaves 131
  // bytes, which still fits the field.
  for (size_t size : {size_t{0}, size_t{133}}) {
    std::string refused(size, '\x6E');
    EXPECT_EQ(driver.SendCommandNoCrc(display, &refused), 0) << size;
  }
  // A 132-byte read request fails ReadFits, so GetData returns 0 without calling the driver.
  std::string tooLong(132, '\x6F');
  EXPECT_EQ(driver.GetData(display, &tooLong), 0);
  EXPECT_TRUE(TraceWith("ReadBlock", "i2c").empty()) << "no refused read reached the driver";
}

TEST_F(IntelLabTest, ADriverRefusalOfAWriteIsAFailure) {
  struct Case {
    const char* what;
    std::string failures;
    int result;
    const char* line;  // null: none
  };
  // A positive HRESULT is also a failure, but only a COM failure writes the log line. The check at
  // the end holds in both directions.
  const std::vector<Case> cases = {
      {"accepted", "[]", 1, nullptr},
      {"a COM failure", R"([{"method": 44, "record": "i2c", "error": 7}])", 0,
       "[IntelDDCDriver::SendCommandRaw] SendCommandRaw failed with error 7.\n"},
      {"a positive HRESULT", R"([{"method": 44, "record": "i2c", "hresult": 1}])", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CIntelDriver driver;
    // Both sends in each case go through the same loaded display, so the write failure applies to
    // SendCommand and SendCommandRaw alike.
    CIntelDisplay* display = LoadedFailing(&driver, c.failures);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Send(&CIntelDisplay::SendCommand, display, {0x51, 0x82, 0x01, 0x10}), c.result);
    EXPECT_EQ(Send(&CIntelDisplay::SendCommandRaw, display, {0x51, 0x82, 0x01, 0x10}), c.result);
    if (c.line != nullptr) {
      EXPECT_NE(Logged().find(c.line), std::string::npos) << Logged();
    }
    EXPECT_EQ(Logged().find("SendCommandRaw failed") != std::string::npos, c.line != nullptr);
  }
}

TEST_F(IntelLabTest, TheProbeRetriesWithFreshBuffersAndThenAsksThroughMccs) {
  struct Case {
    const char* what;
    std::string lab;
    int result;
    size_t reads;
    size_t mccsQueries;
    std::vector<uint32_t> sleeps;
  };
  const std::string text = LabText("intel.json");
  // The 2.2 monitor answers the first raw attempt: one read and one 20 ms wait. The 4.0 monitor is
  // refused three raw attempts and then three MCCS attempts, each waiting 20 ms, which gives six
  // waits. When raw writes fail or only MCCS answers, three raw reads are followed by one MCCS
  // success, which gives four waits.
  const std::vector<Case> cases = {
      {"an MCCS 2.2 monitor", text, 1, 1, 0, {20}},
      {"an MCCS 4.0 monitor",
       Replaced(text, R"("mccs_version": "2.2")", R"("mccs_version": "4.0")"),
       0,
       3,
       3,
       {20, 20, 20, 20, 20, 20}},
      {"raw writes failing: the MCCS path finds it",
       Replaced(text, "\"gpus\"", R"("igfx_failures": [{"method": 44}], "gpus")"),
       1,
       3,
       1,
       {20, 20, 20, 20}},
      {"a monitor answering only through MCCS",
       LabText("intel-mccs-only.json"),
       1,
       3,
       1,
       {20, 20, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseLabText(c.lab);
    CIntelDriver driver;
    ASSERT_EQ(driver.LoadLib(), 1);
    CIntelDisplay* display = Display(0x10001);
    ASSERT_NE(display, nullptr);
    const size_t readsBefore = TraceWith("ReadBlock", "i2c").size();
    const size_t mccsBefore = TraceWith("GetMccsCurrent", "code=0xDF").size();
    sleeps.clear();
    EXPECT_EQ(display->IsDdcCiSupported(), c.result);
    EXPECT_EQ(sleeps, c.sleeps);
    const std::vector<std::string> reads = TraceWith("ReadBlock", "i2c");
    EXPECT_EQ(reads.size() - readsBefore, c.reads);
    for (size_t i = readsBefore; i < reads.size(); ++i)
      EXPECT_NE(reads[i].find("length=12 address=0x6F "), std::string::npos) << reads[i];
    EXPECT_EQ(TraceWith("GetMccsCurrent", "code=0xDF").size() - mccsBefore, c.mccsQueries);
    EXPECT_TRUE(TraceWith("GetMccsMaximum", "code=0x0 ").empty())
        << "each MCCS attempt asks for 0xDF, none for the code a reply left in the buffer";
    // The high-level-only flag is set only when the MCCS path is what found the monitor.
    EXPECT_EQ(driver.IsHighLevelApiOnly(), c.mccsQueries > 0 && c.result == 1 ? 1 : 0);
    if (c.result == 1) {
      // A second call is answered from the flag set by the first call.
      EXPECT_EQ(display->IsDdcCiSupported(), 1) << "from the flag";
    }
  }
}

TEST_F(IntelLabTest, TheMccsPathReadsAndSetsValuesWithTheirSizes) {
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CIntelDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  int type = -1, current = -1, maximum = -1;
  // The out-parameters come back in the order type, current, maximum.
  EXPECT_EQ(driver.GetRange(display, 0x12, &type, &current, &maximum), 1);
  EXPECT_EQ((std::vector<int>{type, current, maximum}), (std::vector<int>{0, 50, 100}));
  EXPECT_EQ(driver.GetRange(display, 0xC8, &type, &current, &maximum), 1);
  EXPECT_EQ(current, 9);
  // Codes 0xC8 and 0x12 are queried with different value sizes, 3 and 2.
  EXPECT_FALSE(TraceWith("GetMccsMaximum", "code=0xC8 size=3").empty());
  EXPECT_FALSE(TraceWith("GetMccsMaximum", "code=0x12 size=2").empty());
  // An unknown code fails, and the log shows the driver error as 0x0015.
  EXPECT_EQ(driver.GetRange(display, 0x77, &type, &current, &maximum), 0) << "an unknown code";
  EXPECT_NE(Logged().find("[CIntelDDCDriver::GetRange] failed to access Intel API. Error code: "
                          "0x0015.\n"),
            std::string::npos)
      << Logged();

  // Set VCP 0x10 to 50.
  EXPECT_EQ(driver.EmulatedSendCommand(display, std::string("\x51\x84\x03\x10\x00\x32", 6)), 1);
  EXPECT_FALSE(TraceWith("SetMccsValue", "code=0x10 size=2 value=50 hr=0x0").empty());
  // Get VCP 0x10: the values wait in the reply cache for the read, which takes them.
  EXPECT_EQ(driver.EmulatedSendCommand(display, std::string("\x51\x82\x01\x10", 4)), 1);
  const size_t queries = Trace("GetMccsMaximum").size();
  std::string reply("\x6F\x00\x00\x10", 4);
  // The reply 0x88 carries eight bytes: reply opcode 0x02, result 0, code 0x10, type 0, maximum
  // 0x0064 = 100, and current 0x0032 = 50, the value set just before.
  EXPECT_EQ(driver.EmulatedGetData(display, &reply), 1);
  EXPECT_EQ(Bytes(reply.begin(), reply.end()),
            (Bytes{0x6E, 0x88, 0x02, 0x00, 0x10, 0x00, 0x00, 0x64, 0x00, 0x32}));
  EXPECT_EQ(Trace("GetMccsMaximum").size(), queries) << "answered from the reply cache";
  reply.assign("\x6F\x00\x00\x10", 4);
  EXPECT_EQ(driver.EmulatedGetData(display, &reply), 1);
  // The first read removed the cache entry, so the second read queries the driver again.
  EXPECT_EQ(Trace("GetMccsMaximum").size(), queries + 1) << "the cache entry was taken";

  // A capabilities request (0xF3) is refused on the emulated path and logged.
  EXPECT_EQ(driver.EmulatedSendCommand(display, std::string("\x51\x83\xF3\x00\x00", 5)), 0);
  EXPECT_NE(Logged().find("[CIntelDriver::SendCommand] Capability string is only supported "
                          "through high level API.\n"),
            std::string::npos);
  // All queries of this test reuse one handle, opened once and kept in the cache.
  EXPECT_EQ(Trace("OpenMccs").size(), 1u) << "one handle, kept open in the cache";
}

// A block of the maker's applications, created by the test as they would.
class SharedMccsBlock {
 public:
  // The mapping is created with the same name and size as the driver's cache. Each driver
  // constructed afterwards uses this block, and the test can read its words directly.
  SharedMccsBlock() {
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                  CIntelDDCDriver::kCacheBytes, CIntelDDCDriver::kCacheName);
    if (mapping_ != nullptr)
      words_ = static_cast<volatile LONG*>(
          MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, CIntelDDCDriver::kCacheBytes));
  }
  ~SharedMccsBlock() {
    if (words_ != nullptr) UnmapViewOfFile(const_cast<LONG*>(words_));
    if (mapping_ != nullptr) CloseHandle(mapping_);
  }
  SharedMccsBlock(const SharedMccsBlock&) = delete;
  SharedMccsBlock& operator=(const SharedMccsBlock&) = delete;
  // Word 0 counts the block's users. Display number n keeps its MCCS handle at word n+1, so
  // display 1 is at word 2, byte offset 8.
  LONG Word(size_t i) const { return words_[i]; }
  void SetWord(size_t i, LONG value) { words_[i] = value; }
  bool Ready() const { return words_ != nullptr; }

 private:
  HANDLE mapping_ = nullptr;
  volatile LONG* words_ = nullptr;
};

TEST_F(IntelLabTest, TheSharedBlockCountsItsUsersAndKeepsHandlesUntilTheLastGoes) {
  SharedMccsBlock block;
  ASSERT_TRUE(block.Ready());
  auto first = std::make_unique<CIntelDriver>();
  // Constructing the first driver counts it as a user of the block.
  EXPECT_EQ(block.Word(0), 1);
  EXPECT_NE(Logged().find("[CIntelDriver::CreateGlobalCache] lock Intel MCCS handle.\n"),
            std::string::npos);
  // A second back-end class joins the same block, which raises the user count to 2.
  auto second = std::make_unique<CIntelDDCDriver>();
  EXPECT_EQ(block.Word(0), 2);
  ASSERT_EQ(first->LoadLib(), 1);
  CIntelDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  int type = 0, current = 0, maximum = 0;
  ASSERT_EQ(first->GetRange(display, 0x10, &type, &current, &maximum), 1);
  ASSERT_EQ(first->GetRange(display, 0x12, &type, &current, &maximum), 1);
  const std::vector<std::string> opened = Trace("OpenMccs");
  ASSERT_EQ(opened.size(), 1u) << "the second query used the cached handle";
  const LONG handle = block.Word(2);
  EXPECT_NE(handle, 0) << "display number 1 at offset 8";
  EXPECT_NE(opened[0].find("handle=" + std::to_string(handle)), std::string::npos) << opened[0];
  EXPECT_TRUE(Trace("CloseMccs").empty());
  // Word 3 is display number 2's handle, a display this test's lab never opens.
  block.SetWord(3, 77);  // display number 2's handle, as another process left it
  // Destroying the first driver closes and zeroes every handle word, including one this driver
  // never opened, and lowers the count by one.
  first.reset();
  EXPECT_EQ(block.Word(0), 1);
  EXPECT_EQ(block.Word(2), 0);
  EXPECT_EQ(block.Word(3), 0);
  EXPECT_FALSE(TraceWith("CloseMccs", "handle=" + std::to_string(handle) + " ").empty())
      << "closed at destruction";
  EXPECT_FALSE(TraceWith("CloseMccs", "handle=77 ").empty())
      << "every cached handle is closed, another process's too";
  // The last user going brings the count back to 0.
  second.reset();
  EXPECT_EQ(block.Word(0), 0);
}

// No block was created by the test, so the driver logs the mapping failure and keeps its handles
// in a private cache whose user count is 1.
TEST_F(IntelLabTest, WithoutTheSharedBlockTheHandlesStayInThePrivateOne) {
  CIntelDriver driver;
  EXPECT_NE(Logged().find("[CIntelDriver::CreateGlobalCache] Could not create file mapping "
                          "object (2).\n"),
            std::string::npos)
      << Logged();
  ASSERT_EQ(driver.LoadLib(), 1);
  ASSERT_NE(driver.MccsCache(), nullptr);
  EXPECT_EQ(driver.MccsCache()[0], 1);
  uint32_t handle = 0, again = 0;
  ASSERT_EQ(driver.OpenMccs(1, &handle), 1);
  ASSERT_EQ(driver.OpenMccs(1, &again), 1);
  EXPECT_EQ(again, handle);
  EXPECT_EQ(static_cast<uint32_t>(driver.MccsCache()[2]), handle);
  EXPECT_EQ(Trace("OpenMccs").size(), 1u);
  // CloseMccs returns 0 because the cached handle stays open.
  EXPECT_EQ(driver.CloseMccs(1, handle, 0), 0) << "kept open";
  EXPECT_NE(Logged().find("[IntelDDCDriver::OpenMccs] return cached mccs handle: " +
                          std::to_string(handle) + "\n"),
            std::string::npos);
  uint32_t none = 0;
  // The one-monitor lab has no display number 2, so opening it fails and is logged.
  EXPECT_EQ(driver.OpenMccs(2, &none), 0);
  EXPECT_NE(Logged().find("[IntelDDCDriver::OpenMccs] Invalid Monitor ID(invalid vector<T> "
                          "subscript): 2\n"),
            std::string::npos);
}

// Display number n uses cache word n+1, so display 8 fills word 9, and display 9's handle has no
// cached word: it is opened and closed on each round, and CloseMccs returns 1 for it.
TEST_F(IntelLabTest, DisplayNumberNineIsOpenedAndClosedEachTime) {
  UseLabText(IntelLabWithMonitors(9));
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  ASSERT_EQ(Keys().size(), 9u);
  // The ninth monitor of adapter 1 has key 0x90001.
  EXPECT_EQ(Keys().back(), 0x90001);
  for (uint32_t number : {8u, 9u}) {
    SCOPED_TRACE(number);
    // The decimal 100+n-1 written after "0x" matches the hex monitor id 0x100+n-1 only while n-1
    // stays below 10; here n is 8 or 9.
    const std::string monitor = "monitor=0x" + std::to_string(100 + number - 1) + " ";
    for (int round = 0; round < 2; ++round) {
      uint32_t handle = 0;
      ASSERT_EQ(driver.OpenMccs(number, &handle), 1);
      EXPECT_EQ(driver.CloseMccs(number, handle, 0), number == 9 ? 1 : 0);
    }
    EXPECT_EQ(TraceWith("OpenMccs", monitor).size(), number == 9 ? 2u : 1u);
  }
  for (size_t slot = 1; slot < CIntelEnumDriver::kMccsCacheWords; ++slot)
    EXPECT_EQ(driver.MccsCache()[slot] != 0, slot == 9) << slot << ": only display 8's handle";
}

// The walk asks for at most 16 monitors of one adapter. The sixteenth has key 0x100001, index 15
// plus one in the upper half, and index 16 is never asked for.
TEST_F(IntelLabTest, TheMonitorWalkOfAnAdapterStopsAfterSixteenMonitors) {
  UseLabText(IntelLabWithMonitors(17));
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  EXPECT_EQ(Keys().size(), 16u);
  EXPECT_EQ(Keys().back(), 0x100001);
  EXPECT_EQ(Trace("GetMonitorOfAdapter").size(), 16u);
  EXPECT_TRUE(TraceWith("GetMonitorOfAdapter", "index=16 ").empty());
}

// A caller's EDID length beyond the display's two-block buffer is cut to it before the
// back-end fills the buffer: a third block is never read into it.
TEST_F(IntelLabTest, TheDisplayAsksTheBackEndForNoMoreThanItsBufferHolds) {
  // Two extension blocks give three blocks, which is 384 bytes.
  UseLabText(Replaced(LabText("intel.json"), R"("pnp_id": "EIZ")",
                      R"("extension_blocks": 2, "pnp_id": "EIZ")"));
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CIntelDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  std::vector<uint8_t> edid(512, 0xEE);
  int length = 512;
  EXPECT_EQ(display->GetEdid(edid.data(), &length), 1);
  EXPECT_EQ(length, 256);
  // Byte 256 keeps its 0xEE fill because the display cut the request to its 256-byte buffer.
  EXPECT_EQ(edid[256], 0xEE);
  EXPECT_TRUE(TraceWith("ReadBlock", "edid monitor=0x100 block=2 ").empty());
  std::vector<uint8_t> all(384);
  length = 384;
  // The back-end's own call is not capped by the display and reads all three blocks.
  EXPECT_EQ(driver.GetEdidData(1, all.data(), &length), 1);
  EXPECT_EQ(length, 384) << "the back-end itself reads every block that fits";
}

// The display's read goes to the address 0x6F with the length asked for and reports 1 whatever
// the back-end gave; its length says what the reply delivered: the whole reply, the bytes of a
// short read, nothing of a failed one. The caller's bytes past those stay as they were.
TEST_F(IntelLabTest, TheDisplaysReadReportsTheBytesTheReplyDelivered) {
  struct Case {
    const char* what;
    const char* failures;
    int length;
    const char* line;  // null: none
  };
  const std::vector<Case> cases = {
      {"a whole reply", "[]", 12, nullptr},
      {"a read that delivers 5 bytes",
       R"([{"method": 43, "record": "i2c", "hresult": 0, "delivered": 5}])", 5, nullptr},
      {"a positive HRESULT", R"([{"method": 43, "record": "i2c", "hresult": 1}])", 0, nullptr},
      {"a COM failure", R"([{"method": 43, "record": "i2c", "error": 4}])", 0,
       "[IntelDDCDriver::GetData] GetData Failed with error 4.\n"},
  };
  // The reply fills ten bytes. For a whole reply, bytes 10 and 11 are accepted whatever they hold,
  // and bytes past the delivered length must keep their 0x55 fill.
  const Bytes reply = {0x6E, 0x88, 0x02, 0x00, 0x10, 0x00, 0x00, 0x64, 0x00, 0x50};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CIntelDriver driver;
    CIntelDisplay* display = LoadedFailing(&driver, c.failures);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(Send(&CIntelDisplay::SendCommand, display, {0x51, 0x82, 0x01, 0x10}), 1);
    uint8_t read[16];
    std::memset(read, 0x55, sizeof(read));
    int length = 12;
    // GetData returns 1 in every case, so only the returned length tells a failed read from a good
    // one.
    EXPECT_EQ(display->GetData(read, &length), 1);
    EXPECT_EQ(length, c.length);
    // When nothing was delivered, the first byte holds the read address 0x6F.
    EXPECT_EQ(read[0], c.length > 0 ? 0x6E : 0x6F) << "the reply, else the read address";
    for (int i = 1; i < 16; ++i) {
      const uint8_t expected =
          i < c.length ? (i < 10 ? reply[static_cast<size_t>(i)] : read[i]) : 0x55;
      ASSERT_EQ(read[i], expected) << "byte " << i;
    }
    const std::vector<std::string> reads = TraceWith("ReadBlock", "i2c");
    ASSERT_FALSE(reads.empty());
    EXPECT_NE(reads.back().find("direction=1 length=12 address=0x6F register=0x0 constants=1,2"),
              std::string::npos)
        << reads.back();
    if (c.line != nullptr) {
      EXPECT_NE(Logged().find(c.line), std::string::npos) << Logged();
    }
  }
}

// The driver's object of each connection goes when it is no longer used: a second LoadLib
// revokes the interface-table registration of the first before it registers the new object,
// and every class of the back-end releases its object and revokes its registration when it is
// destroyed (the stand-in traces each object it makes and each that goes).
TEST_F(IntelLabTest, EveryObjectALoadLibMadeGoesWithTheNextLoadLibOrTheBackEnd) {
  struct Case {
    const char* what;
    CIntelEnumDriver* (*make)();
    int loads;
  };
  // Each class is loaded once or twice to show that a second LoadLib replaces the first
  // connection's object.
  const std::vector<Case> cases = {
      {"intel, loaded once", [] { return static_cast<CIntelEnumDriver*>(new CIntelDriver); }, 1},
      {"intel, loaded twice", [] { return static_cast<CIntelEnumDriver*>(new CIntelDriver); }, 2},
      {"intel_noddcci, loaded once",
       [] { return static_cast<CIntelEnumDriver*>(new CIntelNODDCDriver); }, 1},
      {"intel_noddcci, loaded twice",
       [] { return static_cast<CIntelEnumDriver*>(new CIntelNODDCDriver); }, 2},
      {"intel_ddcci, loaded twice",
       [] { return static_cast<CIntelEnumDriver*>(new CIntelDDCDriver); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t created = Trace("Create").size();
    const size_t destroyed = Trace("Destroy").size();
    std::unique_ptr<CIntelEnumDriver> driver(c.make());
    for (int load = 0; load < c.loads; ++load) {
      ASSERT_EQ(driver->LoadLib(), 1);
      EXPECT_NE(driver->InterfaceTableCookie(), 0u) << "registered";
      // Before load k (counting from 0), k objects are gone, so each LoadLib after the first
      // destroys the object of the one before.
      EXPECT_EQ(Trace("Destroy").size() - destroyed, static_cast<size_t>(load))
          << "the object of the LoadLib before is gone";
    }
    driver.reset();
    EXPECT_EQ(Trace("Create").size() - created, static_cast<size_t>(c.loads));
    EXPECT_EQ(Trace("Destroy").size() - destroyed, static_cast<size_t>(c.loads))
        << "no object is left behind";
  }
}

// Windows shows one attached Intel adapter whose name fills its 32-byte field without a
// terminator, the adapter's text right after the field.
constexpr char kFullName[] = "\\\\.\\DISPLAY000000000000000000001";
// Thirty-two characters plus the terminator fill 33 bytes.
static_assert(sizeof(kFullName) == 33, "32 characters");

// Only top-level adapter index 0 is answered; a device name, a higher index or a null record
// returns FALSE and ends the walk.
BOOL WINAPI OneAdapterWithAFullName(LPCSTR device, DWORD index, PDISPLAY_DEVICEA record, DWORD) {
  if (device != nullptr || index > 0 || record == nullptr) return FALSE;
  // Exactly 32 bytes are copied, so DeviceName has no terminator, and DeviceString directly
  // follows it in DISPLAY_DEVICEA.
  std::memcpy(record->DeviceName, kFullName, sizeof(record->DeviceName));
  std::strcpy(record->DeviceString, "Intel(R) UHD Graphics 630");
  std::strcpy(record->DeviceID, "PCI\\VEN_8086&DEV_5912");
  // The adapter is attached and primary, so the walk takes it.
  record->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
  return TRUE;
}

// Such a name is cut at its field: the port record and the enumeration's line hold those 32
// characters, never the adapter text that follows.
TEST_F(IntelLabTest, AnAdapterNameThatFillsItsFieldIsCutThereInThePortRecordAndTheLog) {
  // Only enumDisplayDevicesA is replaced; every other system query stays real.
  SystemQueries queries = SystemQueriesSeam().Real();
  queries.enumDisplayDevicesA = &OneAdapterWithAFullName;
  ScopedReplacement<SystemQueries> oneAdapter(SystemQueriesSeam(), queries);
  const std::string name(kFullName, 32);
  {
    CIntelDriver driver;
    ASSERT_EQ(driver.LoadLib(), 1);
    CIntelDisplay* display = Display(0x10001);
    ASSERT_NE(display, nullptr);
    const IntelPortInfo port = PortOf(display);
    EXPECT_EQ(std::string(port.adapterDeviceName), name);
    // The monitor query is also made with exactly the 32 characters.
    EXPECT_FALSE(TraceWith("GetMonitorOfAdapter", "adapter=" + name + " index=0").empty());
  }
  // The second half fails the EDID read, so the enumeration's failure line has to print the cut
  // name.
  UseLabFailing("intel.json", R"([{"method": 43, "record": "edid", "error": 9}])");
  Forget();
  CIntelDriver driver;
  EXPECT_EQ(driver.LoadLib(), 0);
  EXPECT_NE(Logged().find("Failed to get edid for " + name + " enumIndex:1 MonitorId:0x100\n"),
            std::string::npos)
      << Logged();
}

// The walk takes only attached adapters with Intel's vendor number: a detached Intel adapter
// and another vendor's adapter met before the Intel one are not asked for monitors, not listed
// as cards and not counted in the adapter number of the port keys.
TEST_F(IntelLabTest, TheWalkSkipsDetachedAdaptersAndThoseOfOtherVendors) {
  struct Case {
    const char* what;
    const char* id;
    DWORD flags;
  };
  // The detached case clears only the attached flag from the active flags.
  const std::vector<Case> cases = {
      {"a detached Intel adapter", "PCI\\VEN_8086&DEV_5912",
       enumeration_fixture::kActive & ~static_cast<DWORD>(DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)},
      {"an attached adapter of another vendor", "PCI\\VEN_10DE&DEV_1C03",
       enumeration_fixture::kActive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake machine is reset at the start of each case and again after the loop, so no adapter
    // list outlives this test.
    enumeration_fixture::Machine() = enumeration_fixture::FakeMachine();
    enumeration_fixture::FakeDevice first;
    first.name = "\\\\.\\DISPLAY1";
    first.id = c.id;
    first.flags = c.flags;
    enumeration_fixture::FakeDevice intel;
    intel.name = "\\\\.\\DISPLAY2";
    intel.id = "PCI\\VEN_8086&DEV_5912";
    // The adapter to be skipped comes before the Intel one in the walk.
    enumeration_fixture::Machine().adapters = {first, intel};
    SystemQueries queries = SystemQueriesSeam().Real();
    queries.enumDisplayDevicesA = &enumeration_fixture::FakeEnumDisplayDevices;
    ScopedReplacement<SystemQueries> shown(SystemQueriesSeam(), queries);
    // The stand-in plays both outputs as Intel adapters: only the walk can skip the first.
    UseLab(kTwoMonitors);
    const size_t asked = Trace("GetMonitorOfAdapter").size();
    CIntelDriver driver;
    ASSERT_EQ(driver.LoadLib(), 1);
    // The taken adapter is \\.\DISPLAY2 but gets adapter number 1, and its monitor id 0x101 is the
    // second output's.
    EXPECT_EQ(Keys(), std::vector<int>{0x10001}) << "adapter number 1";
    EXPECT_EQ(driver.MonitorIds(), std::vector<uint32_t>{0x101});
    CIntelDisplay* display = Display(0x10001);
    ASSERT_NE(display, nullptr);
    EXPECT_STREQ(PortOf(display).adapterDeviceName, "\\\\.\\DISPLAY2");
    CardInfo card{};
    EXPECT_EQ(driver.GetCardInfo(0, &card), 1);
    EXPECT_EQ(card.CardCount, 1);
    // Index 2 reaches card subscript 1, past the single card.
    EXPECT_EQ(driver.GetCardInfo(2, &card), 0) << "one card";
    const std::vector<std::string> lines = Trace("GetMonitorOfAdapter");
    ASSERT_GT(lines.size(), asked);
    // Every monitor query made during this case names \\.\DISPLAY2.
    for (size_t i = asked; i < lines.size(); ++i)
      EXPECT_NE(lines[i].find("adapter=\\\\.\\DISPLAY2 "), std::string::npos) << lines[i];
  }
  enumeration_fixture::Machine() = enumeration_fixture::FakeMachine();
}

// The same lab with the driver's server built without the free-threaded marshaler: the
// interface table refuses the object, and the connection fails.
class IntelNoFtmLabTest : public IntelLabTest {};

TEST_F(IntelNoFtmLabTest, AServerWithoutTheFreeThreadedMarshalerCannotBeConnected) {
  // This test only runs in a session started with this lab.
  if (SessionLab() != "intel-no-ftm.json")
    GTEST_SKIP() << "needs a session with --lab sim/labs/intel-no-ftm.json";
  CIntelDriver driver;
  EXPECT_EQ(driver.LoadLib(), 0);
  EXPECT_TRUE(Keys().empty());
  // The object is created, but connecting it fails, so LoadLib returns 0 before any adapter is
  // asked for monitors.
  EXPECT_FALSE(Trace("Create").empty()) << "the object was created";
  EXPECT_TRUE(Trace("GetMonitorOfAdapter").empty()) << "no enumeration ran";
}

}  // namespace
