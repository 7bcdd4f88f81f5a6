// The AMD back-end against the ADL stand-in and its labs: enumeration (keys, display numbers,
// cards, the logical-adapter rule, repeated EDIDs), EDID reads, DDC/CI framing, the probe,
// hardware I2C and the unloaded library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "backends/amd/amd_driver.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/driver_info.h"
#include "sim/lab/trace.h"
#include "tests/backends/amd_test_lab_win.h"
#include "tests/lab/lab_test_paths.h"
#include "tests/support/standard_output_win.h"

namespace {

using Bytes = std::vector<uint8_t>;

const char* const kTwoAdapters = "amd-two-adapters.json";

bool Contains(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

int Send(int (CAMDDisplay::*operation)(uint8_t*, int*), CAMDDisplay* display, Bytes bytes) {
  int length = static_cast<int>(bytes.size());
  return (display->*operation)(bytes.data(), &length);
}

TEST_F(AmdLabTest, KeysCountDisplaysByLogicalIndexAndAdapterAmongThoseWhoseQuerySucceeded) {
  struct Case {
    const char* what;
    const char* lab;
    std::string failures;  // empty: none
    std::vector<int> keys;
    std::vector<int> numbers;
    int cards;
  };
  const std::vector<Case> cases = {
      {"one adapter", "amd.json", "", {0x10001}, {1}, 1},
      {"two adapters", kTwoAdapters, "", {0x10002, 0x30002}, {1, 2}, 2},
      {"the first adapter's query failing",
       kTwoAdapters,
       R"([{"entry": "ADL_Display_DisplayInfo_Get", "adapter": 0}])",
       {0x10001, 0x30001},
       {1, 2},
       1},
      // The count is held against the array the library allocated, never read past it.
      {"a display count beyond the library's array",
       "amd.json",
       R"([{"entry": "ADL_Display_DisplayInfo_Get", "overcount": 100000}])",
       {0x10001},
       {1},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.failures.empty()) {
      UseLab(c.lab);
    } else {
      UseLabFailing(c.lab, c.failures);
    }
    CAMDDriver driver;
    ASSERT_EQ(driver.LoadLib(), 1);
    EXPECT_EQ(Keys(), c.keys);
    std::vector<int> numbers;
    for (int key : Keys()) {
      CAMDDisplay* display = Display(key);
      ASSERT_NE(display, nullptr);
      EXPECT_EQ(display->GetPortNo(), key);
      EXPECT_EQ(display->GetDriver(), static_cast<CDriver*>(static_cast<CAMDEnumDriver*>(&driver)));
      numbers.push_back(display->GetDisplayNumber());
      const AMDPortInfo port = PortOf(display);
      EXPECT_EQ(port.displayIndex, (key >> 16) - 1);
      EXPECT_EQ(port.readSpeed, 100);
      EXPECT_EQ(port.writeSpeed, 100);
      EXPECT_EQ(std::memcmp(driver.PortMap().at(key).edid, port.edid, sizeof(port.edid)), 0);
    }
    EXPECT_EQ(numbers, c.numbers);
    for (int index : {0, 1}) {
      CardInfo card{};
      EXPECT_EQ(driver.GetCardInfo(index, &card), 1);
      EXPECT_EQ(card.CardCount, c.cards);
      EXPECT_EQ(card.PciID, 0x1002);
      EXPECT_EQ(card.ChipID, 0xFACE);
    }
    CardInfo card{};
    EXPECT_EQ(driver.GetCardInfo(c.cards + 1, &card), 0);
    EXPECT_EQ(card.CardCount, c.cards);
  }
}

// A library that cannot start, or cannot count its adapters: no display, no card, and the line
// of the standard output that says which.
TEST_F(AmdLabTest, ALibraryThatFailsToStartOrToCountAdaptersGivesNoDisplay) {
  const struct {
    const char* entry;
    const char* line;
  } cases[] = {
      {"ADL_Main_Control_Create", "[CAti3Driver::EnumerateDisplays] ADL Initialization Error!\n"},
      {"ADL_Adapter_NumberOfAdapters_Get",
       "[CAti3Driver::EnumerateDisplays] Cannot get the number of adapters!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    UseLabFailing("amd.json", std::string(R"([{"entry": ")") + c.entry + "\"}]");
    CAMDDriver driver;
    int loaded = -1;
    const std::string out = StandardOutputOf([&] { loaded = driver.LoadLib(); });
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(out, c.line);
    EXPECT_TRUE(Contains(Trace(c.entry).back(), "FAILED"));
    EXPECT_TRUE(system_.Displays().empty());
    EXPECT_TRUE(Trace("ADL_Adapter_AdapterInfo_Get").empty()) << "no adapter is read";
    CardInfo card{};
    EXPECT_EQ(driver.GetCardInfo(0, &card), 0);
    EXPECT_EQ(card.CardCount, 0);
    driver.UnloadLib();
  }
}

TEST_F(AmdLabTest, WithoutAnAmdDisplayThereIsNoCard) {
  UseLab("default.json");
  CAMDDriver driver;
  EXPECT_EQ(driver.LoadLib(), 0) << "the library is there; it finds no AMD adapter";
  EXPECT_TRUE(system_.Displays().empty());
  for (int index : {0, 1}) {
    CardInfo card{};
    card.CardCount = 7;
    EXPECT_EQ(driver.GetCardInfo(index, &card), 0);
    EXPECT_EQ(card.CardCount, 0);
  }
}

// A library that reports more adapters than any machine has: the first 64 are read.
TEST_F(AmdLabTest, AtMost64AdaptersAreRead) {
  std::string gpus;
  for (int i = 0; i < 65; ++i) {
    if (i > 0) gpus += ",";
    gpus += R"({"vendor": "amd", "outputs": [{"id": 0, "monitor": {"edid": {"pnp_id": "EIZ",
              "serial_number": )" +
            std::to_string(i + 1) + "}}}]}";
  }
  UseLabText(R"({"name": "many", "gpus": [)" + gpus + "]}");
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  EXPECT_EQ(driver.AdapterCount(), 64);
  EXPECT_EQ(system_.Displays().size(), 64u);
  EXPECT_EQ(system_.Displays().rbegin()->first, 0x10040);
  EXPECT_FALSE(TraceWith("ADL_Adapter_AdapterInfo_Get", "size=100608 count=64").empty())
      << "64 records";
  CardInfo card{};
  EXPECT_EQ(driver.GetCardInfo(64, &card), 1);
  EXPECT_EQ(card.CardCount, 64);
}

// The first adapter's only display names the second adapter: it is not the first adapter's,
// and the second adapter's query does not list it, so its EDID is never asked for. The
// display on the second adapter's index 1 repeats index 0's EDID and is dropped.
TEST_F(AmdLabTest, ADisplayOfAnotherAdapterIsSkippedAndARepeatedEdidDropped) {
  UseLab(kTwoAdapters);
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  EXPECT_TRUE(TraceWith("ADL_Display_EdidData_Get", "adapter=0 ").empty());
  EXPECT_FALSE(TraceWith("ADL_Display_EdidData_Get", "adapter=1 display=1 block=0").empty())
      << "the repeat is read before it is dropped";
  EXPECT_EQ(PortOf(Display(0x10002)).adapterIndex, 1);
  EXPECT_EQ(PortOf(Display(0x30002)).adapterIndex, 1);
}

// Kept as the library's behaviour: each port record handed to a display sets its colour
// temperature source 0x40, twice for an accepted display and once for a dropped one.
TEST_F(AmdLabTest, EnumerationSetsTheColourTemperatureSourceWithEachPortRecord) {
  UseLab(kTwoAdapters);
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  const std::vector<std::string> sets = Trace("ADL_Display_ColorTemperatureSource_Set");
  ASSERT_EQ(sets.size(), 5u);
  for (const std::string& line : sets) EXPECT_TRUE(Contains(line, "value=0x40 status=0")) << line;
  EXPECT_EQ(TraceWith("ADL_Display_ColorTemperatureSource_Set", "display=0 ").size(), 2u);
  EXPECT_EQ(TraceWith("ADL_Display_ColorTemperatureSource_Set", "display=1 ").size(), 1u);
  EXPECT_EQ(TraceWith("ADL_Display_ColorTemperatureSource_Set", "display=2 ").size(), 2u);
  int source = 0;
  EXPECT_EQ(Display(0x30002)->GetColorTemperatureSource(0, &source), 1);
  EXPECT_EQ(source, 0x40);
}

// The reads stop at the caller's room and at the first block that fails. The extension count
// is EDID byte 126, and at most 3 extension blocks are read: every count of 3 and above (0x80
// to 0xFF among them, negative as a signed byte) reads 3 as far as the caller has room. The
// display reads through its 256-byte buffer.
TEST_F(AmdLabTest, EdidReadsStopAtTheCallersRoomAtTheFirstBlockThatFailsAndAtThreeExtensions) {
  struct Case {
    const char* what;
    int count;             // -1: the two-adapter lab's display 0x00030002 as it is
    std::string failures;  // of the two-adapter lab
    int length;
    int expected;
    int throughDisplay;  // what the display's GetEdid of 640 bytes gives
  };
  const std::vector<Case> cases = {
      {"base and extension", -1, "", 256, 256, 256},
      {"no room for the extension", -1, "", 200, 128, 256},
      {"a shorter buffer", -1, "", 100, 100, 256},
      {"more room than blocks", -1, "", 640, 256, 256},
      {"the extension fails", -1,
       R"([{"entry": "ADL_Display_EdidData_Get", "display": 2, "block": 1}])", 256, 128, 128},
      {"no extension", 0, "", 640, 128, 128},
      {"two extensions", 2, "", 640, 384, 256},
      {"three", 3, "", 640, 512, 256},
      {"four", 4, "", 640, 512, 256},
      {"five into 640", 5, "", 640, 512, 256},
      {"five into 256", 5, "", 256, 256, 256},
      {"0x7F", 0x7F, "", 640, 512, 256},
      {"0x80", 0x80, "", 640, 512, 256},
      {"0xFF", 0xFF, "", 640, 512, 256},
      {"0xFF into 511", 0xFF, "", 511, 384, 256},
  };
  // Base block and five extensions, extension i filled with i.
  Bytes sixBlocks = LabEdid("amd.json", 0);
  for (uint8_t block = 1; block <= 5; ++block) sixBlocks.insert(sixBlocks.end(), 128, block);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes source = LabEdid(kTwoAdapters, 1);  // its base block
    int key = 0x30002;
    if (c.count >= 0) {
      source = sixBlocks;
      source[126] = static_cast<uint8_t>(c.count);
      UseLabText(R"({"name": "extensions", "gpus": [{"vendor": "amd", "outputs": [{"id": 0,
                 "monitor": {"edid_bytes": ")" +
                 TraceHex(source.data(), source.size(), source.size()) + R"("}}]}]})");
      key = 0x10001;
    } else if (c.failures.empty()) {
      UseLab(kTwoAdapters);
    } else {
      UseLabFailing(kTwoAdapters, c.failures);
    }
    CAMDDriver driver;
    ASSERT_EQ(driver.LoadLib(), 1);
    CAMDDisplay* display = Display(key);
    ASSERT_NE(display, nullptr);
    Bytes buffer(700, 0xEE);
    int length = c.length;
    EXPECT_EQ(driver.GetEdid(display, buffer.data(), &length), 1);
    EXPECT_EQ(length, c.expected);
    EXPECT_EQ(buffer[static_cast<size_t>(c.expected)], 0xEE) << "nothing past what was read";
    const size_t compared = std::min(static_cast<size_t>(c.expected), source.size());
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + compared),
              Bytes(source.begin(), source.begin() + compared));
    EXPECT_TRUE(TraceWith("ADL_Display_EdidData_Get", "block=4").empty()) << "never a 4th";
    length = 640;
    Bytes through(640, 0xEE);
    EXPECT_EQ(display->GetEdid(through.data(), &length), 1);
    EXPECT_EQ(length, c.throughDisplay);
    EXPECT_EQ(through[static_cast<size_t>(length)], 0xEE);
    driver.UnloadLib();
  }
}

TEST_F(AmdLabTest, ADisplayWhoseBaseBlockFailsIsLeftOutWithoutDisturbingTheNext) {
  UseLabFailing(kTwoAdapters, R"([{"entry": "ADL_Display_EdidData_Get", "display": 0}])");
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  EXPECT_EQ(Keys(), (std::vector<int>{0x20002, 0x30002}))
      << "index 1 repeats an EDID no display was accepted with";
  EXPECT_EQ(Display(0x30002)->GetDisplayNumber(), 2);
}

TEST_F(AmdLabTest, IdentityComesFromThePortRecordsEdid) {
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  char pnpId[50];
  std::memset(pnpId, 'x', sizeof(pnpId));
  EXPECT_EQ(display->GetPnPID(pnpId), 1);
  EXPECT_EQ(std::string(pnpId), "EIZ2347");
  EXPECT_EQ(pnpId[49], '\0') << "padded with zeros";
  char serial[100] = {};
  EXPECT_EQ(display->GetSerialNumber(serial), 1);
  EXPECT_EQ(std::string(serial), "25571084");
  const Bytes lab = LabEdid("amd.json", 0);
  int32_t words[2] = {};
  EXPECT_EQ(display->GetEdidDescriptorBytes(words), 1);
  EXPECT_EQ(words[0], int32_t(lab[95] | lab[96] << 8 | lab[97] << 16 | uint32_t(lab[98]) << 24));
  EXPECT_EQ(words[1], lab[99]);
  const AMDPortInfo port = PortOf(display);
  EXPECT_EQ(Bytes(port.edid, port.edid + 128), lab);
  EXPECT_EQ(display->Reserved5(nullptr, nullptr), 1);
}

// 6E 51 82 01 DF and the checksum 0x63 (the XOR of all five), whichever addresses the caller
// put in front.
TEST_F(AmdLabTest, TheThreePrefixFormsSendTheSameFrame) {
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  for (const Bytes& message : {Bytes{0x51, 0x82, 0x01, 0xDF}, Bytes{0x82, 0x01, 0xDF},
                               Bytes{0x6E, 0x51, 0x82, 0x01, 0xDF}}) {
    const size_t before = Trace("ADL_Display_DDCBlockAccess_Get").size();
    EXPECT_EQ(Send(&CAMDDisplay::SendCommand, display, message), 1);
    const std::vector<std::string> lines = Trace("ADL_Display_DDCBlockAccess_Get");
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_TRUE(
        Contains(lines.back(), "option=0 command=0 send=6E 51 82 01 DF 63 receive=0 status=0"))
        << lines.back();
  }
  const size_t before = Trace("ADL_Display_DDCBlockAccess_Get").size();
  EXPECT_EQ(Send(&CAMDDisplay::SendCommandNoCrc, display, {0x82, 0x01, 0xDF}), 1);
  ASSERT_EQ(Trace("ADL_Display_DDCBlockAccess_Get").size(), before + 1);
  EXPECT_TRUE(
      Contains(Trace("ADL_Display_DDCBlockAccess_Get").back(), "send=6E 51 82 01 DF receive=0"));
}

// A write the library refuses is no success, through the back-end and through the display; its
// line names adapter, display and status (SendCommand's on the standard output).
TEST_F(AmdLabTest, RefusedWritesReportFailure) {
  UseLabFailing("amd.json",
                R"([{"entry": "ADL_Display_DDCBlockAccess_Get", "writes_only": true}])");
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  const Bytes request = {0x51, 0x82, 0x01, 0x10};
  for (auto operation :
       {&CAMDDisplay::SendCommand, &CAMDDisplay::SendCommandNoCrc, &CAMDDisplay::SendCommandRaw}) {
    EXPECT_EQ(Send(operation, display, request), 0);
  }
  std::string message(request.begin(), request.end());
  int sent = -1;
  const std::string out = StandardOutputOf([&] { sent = driver.SendCommand(display, &message); });
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(out, "[CAti3Driver::SendCommand] DrvID= 0, DispIndex= 0, result= -1.\n");
  Forget();
  EXPECT_EQ(driver.SendCommandNoCrc(display, &message), 0);
  EXPECT_EQ(Logged(), "[CAMDDDCDriver::SendCommandNoCrc] DrvID= 0, DispIndex= 0, result= -1.\n");
}

// A DDC/CI read and a hardware-I2C read or write that the library refuses: 0, the caller's
// reply left as it was, and the refusal's line (for hardware I2C after the entry line and the
// dump of the caller's bytes).
TEST_F(AmdLabTest, RefusedReadsAndHardwareTransfersGiveZeroAndAreLogged) {
  enum class Call { kGetData, kReadHWI2C, kWriteHWI2C };
  const struct {
    Call call;
    const char* entry;
    const char* where;
  } cases[] = {
      {Call::kGetData, "ADL_Display_DDCBlockAccess_Get", "CAMDDDCDriver::GetData"},
      {Call::kReadHWI2C, "ADL_Display_WriteAndReadI2CLargePayload", "CAti3Driver::ReadHWI2C"},
      {Call::kWriteHWI2C, "ADL_Display_WriteAndReadI2CLargePayload", "CAti3Driver::WriteHWI2C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    UseLabFailing("amd.json", std::string(R"([{"entry": ")") + c.entry + "\"}]");
    CAMDDriver driver;
    ASSERT_EQ(driver.LoadLib(), 1);
    CAMDDisplay* display = Display(0x10001);
    ASSERT_NE(display, nullptr);
    const std::string where = c.where;
    const std::string refusal = "[" + where + "] DrvID= 0, DispIndex= 0, result= -1.\n";
    Forget();
    if (c.call == Call::kGetData) {
      std::string reply(8, '\x5A');
      EXPECT_EQ(driver.GetData(display, &reply), 0);
      EXPECT_EQ(reply, std::string(8, '\x5A'));
      EXPECT_EQ(Logged(), refusal);
    } else {
      Bytes bytes = {0x51, 0x82, 0x01, 0x10, 0xAC};
      int length = static_cast<int>(bytes.size());
      EXPECT_EQ(c.call == Call::kWriteHWI2C
                    ? driver.WriteHWI2C(display, bytes.data(), &length, 1, 0)
                    : driver.ReadHWI2C(display, bytes.data(), &length, 1),
                0);
      const size_t at = Logged().find("[" + where + "] DrvID= 0, DispIndex= 0 :\n");
      EXPECT_NE(at, std::string::npos) << Logged();
      EXPECT_NE(Logged().find(refusal, at), std::string::npos) << Logged();
    }
    EXPECT_TRUE(Contains(Trace(c.entry).back(), "FAILED"));
  }
}

// The largest sizes each transfer takes reach the library; one more is refused before it
// (OversizedMessagesAndReadsAreRefusedBeforeTheLibrary): a read of 4094 bytes, hardware-I2C
// lengths from 0 to 4200.
TEST_F(AmdLabTest, TheLargestSizesEachTransferTakesReachTheLibrary) {
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  std::string read(4094, '\0');
  driver.GetData(display, &read);
  EXPECT_EQ(TraceWith("ADL_Display_DDCBlockAccess_Get", "send=6F receive=4094").size(), 1u);
  Bytes bytes(4200, 0);
  for (int size : {0, 4200}) {
    for (bool write : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (write ? " written" : " read"));
      int length = size;
      const size_t before = Trace("ADL_Display_WriteAndReadI2CLargePayload").size();
      if (write) {
        driver.WriteHWI2C(display, bytes.data(), &length, 1, 0);
      } else {
        driver.ReadHWI2C(display, bytes.data(), &length, 1);
      }
      const std::vector<std::string> lines = Trace("ADL_Display_WriteAndReadI2CLargePayload");
      ASSERT_EQ(lines.size(), before + 1);
      EXPECT_TRUE(Contains(lines.back(), std::string(" action=") + (write ? "2" : "1") +
                                             " speed=100 size=" + std::to_string(size)))
          << lines.back().substr(0, 120);
    }
  }
}

TEST_F(AmdLabTest, OversizedMessagesAndReadsAreRefusedBeforeTheLibrary) {
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  const size_t before = Trace("ADL_Display_DDCBlockAccess_Get").size();
  std::string fits(4197, '\x01');  // 6E 51, 4197 bytes and the checksum: 4200
  EXPECT_EQ(driver.SendCommand(display, &fits), 1);
  EXPECT_EQ(Trace("ADL_Display_DDCBlockAccess_Get").size(), before + 1);
  std::string tooLong(4198, '\x01');
  EXPECT_EQ(driver.SendCommand(display, &tooLong), 0);
  EXPECT_EQ(driver.SendCommandNoCrc(display, &tooLong), 1) << "no checksum: 4200 bytes";
  std::string noCrcTooLong(4199, '\x01');
  EXPECT_EQ(driver.SendCommandNoCrc(display, &noCrcTooLong), 0);
  std::string read(4095, '\0');
  EXPECT_EQ(driver.GetData(display, &read), 0);
  EXPECT_EQ(read.size(), 4095u);
  EXPECT_EQ(Trace("ADL_Display_DDCBlockAccess_Get").size(), before + 2);
  uint8_t bytes[8] = {};
  for (int length : {-1, 4201}) {
    int n = length;
    EXPECT_EQ(driver.ReadHWI2C(display, bytes, &n, 1), 0);
    EXPECT_EQ(driver.WriteHWI2C(display, bytes, &n, 1, 0), 0);
  }
  EXPECT_TRUE(Trace("ADL_Display_WriteAndReadI2CLargePayload").empty());
}

// A Get VCP of 0x10 and its reply: 6E 88 02 00 10 00 00 64 00 50 and the checksum; the
// reply's length byte 0x88 gives 8 + 1 + 2 bytes of the 16 asked for.
TEST_F(AmdLabTest, GetDataFollowsTheLengthByteAndTheDisplayCopiesOnlyWhatItsCallerAsked) {
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  std::string request = {'\x51', '\x82', '\x01', '\x10'};
  ASSERT_EQ(driver.SendCommand(display, &request), 1);
  sleeps.clear();
  std::string reply(16, '\0');
  ASSERT_EQ(driver.GetData(display, &reply), 1);
  EXPECT_EQ(sleeps, std::vector<uint32_t>{100});
  ASSERT_EQ(reply.size(), 11u);
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 10),
            (Bytes{0x6E, 0x88, 0x02, 0x00, 0x10, 0x00, 0x00, 0x64, 0x00, 0x50}));
  EXPECT_TRUE(Contains(Trace("ADL_Display_DDCBlockAccess_Get").back(), "send=6F receive=16"));

  ASSERT_EQ(driver.SendCommand(display, &request), 1);
  uint8_t buffer[8];
  std::memset(buffer, 0xEE, sizeof(buffer));
  int length = 4;
  EXPECT_EQ(display->GetData(buffer, &length), 1);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(Bytes(buffer, buffer + 8), (Bytes{0x6E, 0x88, 0x02, 0x00, 0xEE, 0xEE, 0xEE, 0xEE}))
      << "the reply is 7 bytes; the caller asked for 4";
}

// The first request is refused: its read finds nothing pending and gets the null message, 3
// bytes. The next attempt still asks for 10 bytes and finds the version.
TEST_F(AmdLabTest, EachProbeAttemptAsksForAWholeReply) {
  UseLabFailing(
      "amd.json",
      R"([{"entry": "ADL_Display_DDCBlockAccess_Get", "writes_only": true, "times": 1}])");
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(driver.ProbeDdcCi(display), 1);
  const std::vector<std::string> reads = TraceWith("ADL_Display_DDCBlockAccess_Get", "send=6F ");
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_TRUE(Contains(reads[0], "receive=10 data=6E 80 BE")) << reads[0];
  EXPECT_TRUE(Contains(reads[1], "receive=10 data=6E 88 02 00 DF")) << reads[1];
}

TEST_F(AmdLabTest, ProbeOfAMonitorWhoseReadsFailGivesUpAfterThreeAttempts) {
  UseLabFailing("amd.json", R"([{"entry": "ADL_Display_DDCBlockAccess_Get"}])");
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  sleeps.clear();
  EXPECT_EQ(driver.ProbeDdcCi(display), 0);
  EXPECT_EQ(sleeps, (std::vector<uint32_t>{20, 100, 20, 100, 20, 100}));
  EXPECT_EQ(TraceWith("ADL_Display_DDCBlockAccess_Get", "send=6F ").size(), 3u);
}

TEST_F(AmdLabTest, HardwareI2CWritesTheFrameAfterTheAddressAndReadsTheReply) {
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  Bytes request = {0x82, 0x01, 0x10};
  int length = static_cast<int>(request.size());
  EXPECT_EQ(display->WriteHWI2C(request.data(), &length), 1);
  const std::vector<std::string> writes =
      TraceWith("ADL_Display_WriteAndReadI2CLargePayload", "action=2");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_TRUE(Contains(
      writes[0], "line=1 address=0x6E action=2 speed=100 size=5 data=51 82 01 10 AC status=0"))
      << writes[0];
  Bytes reply(11, 0);
  length = 11;
  EXPECT_EQ(display->ReadHWI2C(reply.data(), &length), 1);
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 5), (Bytes{0x6E, 0x88, 0x02, 0x00, 0x10}));
  const std::vector<std::string> reads =
      TraceWith("ADL_Display_WriteAndReadI2CLargePayload", "action=1");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_TRUE(Contains(reads[0], "line=1 address=0x6F action=1 speed=100 size=11")) << reads[0];
  Bytes raw = {0x51, 0x82, 0x01, 0x10, 0xAC};
  length = static_cast<int>(raw.size());
  EXPECT_EQ(driver.WriteHWI2C(display, raw.data(), &length, 1, 0), 1);
  EXPECT_TRUE(Contains(Trace("ADL_Display_WriteAndReadI2CLargePayload").back(),
                       "size=5 data=51 82 01 10 AC status=0"));
}

// The older library has neither the large I2C payload nor the colour temperature source:
// enumeration works, those operations give 0 without a call.
TEST_F(AmdLabTest, TheOlderLibraryLacksHardwareI2CAndTheColourTemperatureSource) {
  const std::string partial = BuildPath("sim/adl/partial/atiadlxx.dll");
  AdlLibraryNames names;
  names.native = partial.c_str();
  ScopedReplacement<AdlLibraryNames> replaced(AdlLibraryNamesSeam(), names);
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  uint8_t bytes[4] = {0x82, 0x01, 0x10, 0};
  int length = 3;
  EXPECT_EQ(display->WriteHWI2C(bytes, &length), 0);
  EXPECT_EQ(display->ReadHWI2C(bytes, &length), 0);
  int source = 0x40;
  EXPECT_EQ(display->SetColorTemperatureSource(0, &source), 0);
  EXPECT_EQ(display->GetColorTemperatureSource(0, &source), 0);
  EXPECT_TRUE(Trace("ADL_Display_ColorTemperatureSource_Set").empty());
}

TEST_F(AmdLabTest, AfterUnloadNothingCallsIntoTheLibrary) {
  CAMDDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  auto kept = system_.Displays().at(0x10001);  // the display outlives the enumeration's map
  driver.UnloadLib();
  EXPECT_EQ(g_adlTable.module, nullptr);
  for (void* entry : g_adlTable.entries) EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(Trace("ADL_Main_Control_Destroy").size(), 1u);
  const size_t lines = ReadTraceLines(TraceFile()).size();
  std::string message = {'\x51', '\x82', '\x01', '\x10'};
  EXPECT_EQ(driver.SendCommand(display, &message), 0);
  EXPECT_EQ(driver.SendCommandNoCrc(display, &message), 0);
  EXPECT_EQ(driver.GetData(display, &message), 0);
  uint8_t bytes[8] = {};
  int length = 8;
  EXPECT_EQ(driver.GetEdid(display, bytes, &length), 0);
  EXPECT_EQ(driver.ReadHWI2C(display, bytes, &length, 1), 0);
  EXPECT_EQ(driver.WriteHWI2C(display, bytes, &length, 1, 1), 0);
  int source = 0;
  EXPECT_EQ(driver.GetColorTemperatureSource(display, 0, &source), 0);
  EXPECT_EQ(driver.EnumerateDisplays(), 0);
  EXPECT_EQ(ReadTraceLines(TraceFile()).size(), lines);
}

}  // namespace
