// The NVIDIA back-end against the NVAPI stand-in and its lab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "backends/nvidia/nv_driver.h"
#include "backends/nvidia/nvapi_library.h"
#include "platform/nvapi/nvapi_interface.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/sdk_log.h"
#include "tests/backends/nv_test_lab_win.h"
#include "tests/lab/lab_test_paths.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Tests the NVIDIA back-end, CNVDriver with its CNVDisplay objects, against the lab's NVAPI, which
// records each call as a text line that Trace returns by function name. Each test picks a lab with
// UseLab, or keeps the fixture's, loads a driver, and checks what reaches system_, the port
// records, the sleeps list and the traced I2C and EDID calls. Trace lines build up within a test,
// so several tests take a count first and compare later counts with it. StartedNvapi opens the
// library directly for the tests of record version words.
bool Contains(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// The writes from `first` on: those before `firstAlternate` in the display's version-3 record
// at the default speed, the others in the version-1 record at the port record's write speed, 28.
void ExpectRequestKinds(const std::vector<std::string>& writes, size_t first,
                        size_t firstAlternate) {
  // Writes before `firstAlternate` must lack both the version-1 word and the 28 speed, and later
  // ones must carry both. For example, (writes, 0, 3) on five writes expects writes 0 to 2 in
  // version 3 and writes 3 and 4 in version 1.
  for (size_t i = first; i < writes.size(); ++i) {
    SCOPED_TRACE(writes[i]);
    const bool alternate = i >= firstAlternate;
    // The trailing space makes the match stop at the end of the word.
    EXPECT_EQ(Contains(writes[i], "version=" + TraceWord(nvapi::kI2cVersion1) + " "), alternate);
    // 0x1C is 28, the write speed named above.
    EXPECT_EQ(Contains(writes[i], "speed=0x0000001C"), alternate);
  }
}

// Takes the bytes by value so SendCommand gets a writable buffer and length, and returns its
// result unchanged.
int SendBytes(CNVDisplay* display, Bytes bytes) {
  int length = static_cast<int>(bytes.size());
  return display->SendCommand(bytes.data(), &length);
}

// A key holds the GPU's number in its low half and the display's number on that GPU in its high
// half. Outputs are numbered in bit order, so bits 0 and 3 on one GPU give 0x10001 and 0x20001,
// while two GPUs with bit 0 each give 0x10001 and 0x10002.
TEST_F(NvLabTest, KeysCountDisplaysPerGpuInOutputBitOrder) {
  struct Case {
    const char* lab;
    std::vector<int> keys;
    std::vector<int> numbers;
    std::vector<uint32_t> masks;
    int gpus;
  };
  // Each case lists the expected keys, display numbers and output masks in the order system_
  // returns them, and then the GPU count.
  const std::vector<Case> cases = {
      {"default.json", {0x10001}, {1}, {0x1}, 1},
      {"nvidia-two-gpus.json", {0x10001, 0x10002}, {1, 1}, {0x1, 0x1}, 2},
      {"nvidia-bits-0-3.json", {0x10001, 0x20001}, {1, 2}, {0x1, 0x8}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lab);
    UseLab(c.lab);
    CNVDriver driver;
    ASSERT_EQ(driver.LoadLib(), 1);
    std::vector<int> keys, numbers;
    std::vector<uint32_t> masks;
    for (const auto& entry : system_.Displays()) {
      keys.push_back(entry.first);
      // Every registered display must be a CNVDisplay that belongs to this driver and has its key
      // as its port number.
      auto* display = dynamic_cast<CNVDisplay*>(entry.second.get());
      ASSERT_NE(display, nullptr);
      EXPECT_EQ(display->GetPortNo(), entry.first);
      EXPECT_EQ(display->GetDriver(), static_cast<CDriver*>(&driver));
      numbers.push_back(display->GetDisplayNumber());
      masks.push_back(PortOf(display).outputMask);
      // The display's own port record and the driver's PortMap must hold the same mask.
      EXPECT_EQ(driver.PortMap().at(entry.first).outputMask, masks.back());
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(masks, c.masks);
    // CardCount reports the number of GPUs, and the IDs are the ones the lab reports.
    CardInfo card{};
    EXPECT_EQ(driver.GetCardInfo(0, &card), 1);
    EXPECT_EQ(card.CardCount, c.gpus);
    EXPECT_EQ(card.PciID, 0x10DE);
    EXPECT_EQ(card.ChipID, 0xFACE);
  }
}

// Points at a local of the test below, because KeepDefaultMonitor-style sources are plain function
// pointers that cannot capture. The pointer must be set before the driver calls the source.
const Bytes* g_knownEdid = nullptr;
// Copies block.size() bytes, so g_knownEdid must hold at least that many.
NvEdidMap KnownDefaultMonitor() {
  NvEdidBlock block;
  std::memcpy(block.data(), g_knownEdid->data(), block.size());
  return {{"EIZ2347", block}};
}
NvEdidMap NoMonitors() { return {}; }

// The driver queries output bit 31 once only when the lab has a monitor that the Windows EDID
// source does not know. If Windows knows the monitor, or the lab has none, bit 31 is never asked
// for.
TEST_F(NvLabTest, OutputBit31IsQueriedOnlyWhileADisplayIsUnknownToWindows) {
  const Bytes edid = LabEdid("default.json", 0);
  g_knownEdid = &edid;
  struct Case {
    const char* lab;
    NvSystemEdidSource system;
    bool queried;
  };
  for (const Case& c :
       {Case{"default.json", NoMonitors, true}, Case{"default.json", KnownDefaultMonitor, false},
        Case{"nvidia-no-monitor.json", NoMonitors, false}}) {
    SCOPED_TRACE(c.lab + std::string(c.queried ? " queried" : " not queried"));
    UseLab(c.lab);
    // Lines from the earlier cases stay in the trace, so this count marks where this case begins.
    const size_t before = Trace("GPU_GetEDID").size();
    {
      // The seam returns c.system only inside this block, and the driver is both loaded and
      // destroyed within it.
      ScopedReplacement<NvSystemEdidSource> system(NvSystemEdidSourceSeam(), c.system);
      CNVDriver driver;
      driver.LoadLib();
    }
    const std::vector<std::string> lines = Trace("GPU_GetEDID");
    // One load makes at least 31 EDID queries. Only the query with mask 0x80000000, which is bit
    // 31, is counted.
    ASSERT_GE(lines.size(), before + 31);
    size_t bit31 = 0;
    for (size_t i = before; i < lines.size(); ++i) bit31 += Contains(lines[i], "mask=0x80000000");
    EXPECT_EQ(bit31, c.queried ? 1u : 0u);
  }
}

// NVAPI loads, so LoadLib returns 1, but with no NVIDIA GPU there is no display and GetCardInfo
// answers 0.
TEST_F(NvLabTest, NoNvidiaGpuGivesNoDisplayAndNoCard) {
  UseLab("amd.json");
  CNVDriver driver;
  EXPECT_EQ(driver.LoadLib(), 1) << "NVAPI is there, it only finds no GPU";
  EXPECT_TRUE(system_.Displays().empty());
  CardInfo card{};
  EXPECT_EQ(driver.GetCardInfo(0, &card), 0);
  EXPECT_EQ(card.CardCount, 0);
}

TEST_F(NvLabTest, IdentityComesFromTheEdid) {
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  char pnpId[60];
  // The 'x' fill shows exactly which bytes GetPnPID wrote.
  std::memset(pnpId, 'x', sizeof(pnpId));
  EXPECT_EQ(display->GetPnPID(pnpId), 1);
  EXPECT_STREQ(pnpId, "EIZ2347");
  // "EIZ2347" is 7 characters, so the 50 bytes written hold 50 - 7 = 43 NULs, and byte 50 stays
  // 'x'. The caller's buffer therefore needs at least 50 bytes.
  EXPECT_EQ(std::count(pnpId, pnpId + 50, '\0'), 43) << "zero-padded to 50 bytes";
  EXPECT_EQ(pnpId[50], 'x');
  char serial[100] = {};
  EXPECT_EQ(display->GetSerialNumber(serial), 1);
  EXPECT_STREQ(serial, "25571084");

  const Bytes lab = LabEdid("default.json", 0);
  uint8_t edid[300];
  // The 0xAA fill shows where the copy stopped. The length comes back as 256 even though 300 was
  // offered.
  std::memset(edid, 0xAA, sizeof(edid));
  int length = 300;
  EXPECT_EQ(display->GetEdid(edid, &length), 1);
  EXPECT_EQ(length, 256);
  EXPECT_EQ(Bytes(edid, edid + 128), lab);
  EXPECT_EQ(edid[256], 0xAA);
  uint8_t descriptor[8] = {};
  EXPECT_EQ(display->GetEdidDescriptorBytes(descriptor), 1);
  // The descriptor is lab EDID bytes 95 to 99, followed by a zero byte.
  EXPECT_EQ(Bytes(descriptor, descriptor + 5), Bytes(lab.begin() + 95, lab.begin() + 100));
  EXPECT_EQ(descriptor[5], 0);
}

// The lab's EDID has 0x00 at byte 1. The driver keeps its stored copy as it is and reports 0xFF
// there, and the identity decoded from it stays the same.
TEST_F(NvLabTest, DamagedHeaderIsMendedInWhatTheDisplayReports) {
  UseLab("nvidia-damaged-header.json");
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(PortOf(display).edid.edid[1], 0x00) << "the stored record stays as NVAPI gave it";
  Bytes expected = LabEdid("nvidia-damaged-header.json", 0);
  ASSERT_EQ(expected[1], 0x00);
  expected[1] = 0xFF;
  uint8_t edid[128] = {};
  int length = 128;
  EXPECT_EQ(display->GetEdid(edid, &length), 1);
  EXPECT_EQ(Bytes(edid, edid + 128), expected);
  char pnpId[50] = {};
  display->GetPnPID(pnpId);
  EXPECT_STREQ(pnpId, "EIZ2347");
}

TEST_F(NvLabTest, GetVcpRequestReachesTheMonitorAndItsReplyComesBack) {
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  sleeps.clear();
  // SendCommand waits once, for 100, before it returns.
  EXPECT_EQ(SendBytes(display, {0x51, 0x82, 0x01, 0x10}), 1);
  EXPECT_EQ(sleeps, std::vector<uint32_t>{100});
  uint8_t reply[11] = {};
  int length = 11;
  EXPECT_EQ(display->GetData(reply, &length), 1);
  EXPECT_EQ(length, 11);
  EXPECT_EQ(Bytes(reply, reply + 5), (Bytes{0x6E, 0x88, 0x02, 0x00, 0x10}));
  // Each value is a big-endian pair: bytes 6 and 7 hold the maximum, bytes 8 and 9 the current
  // value.
  EXPECT_EQ(reply[6] << 8 | reply[7], 100) << "maximum";
  EXPECT_EQ(reply[8] << 8 | reply[9], 80) << "current value";

  const std::vector<std::string> writes = Trace("I2CWrite");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_TRUE(Contains(writes[0], "version=" + TraceWord(nvapi::kI2cVersion3))) << writes[0];
  EXPECT_TRUE(Contains(writes[0], "dev=0x6E")) << writes[0];
  EXPECT_TRUE(Contains(writes[0], "speed=0x0000FFFF speed_code=4")) << writes[0];
  // The driver sends 0x51 as the register, then the data and a checksum AC, which is the XOR of 6E
  // 51 82 01 10: 6E^51=3F, ^82=BD, ^01=BC, ^10=AC.
  EXPECT_TRUE(Contains(writes[0], "reg=51 data=82 01 10 AC status=0")) << writes[0];
  const std::vector<std::string> reads = Trace("I2CRead");
  ASSERT_EQ(reads.size(), 1u);
  // The read uses 0x6F, the write address 0x6E with its low bit set.
  EXPECT_TRUE(Contains(reads[0], "dev=0x6F")) << reads[0];
  EXPECT_TRUE(Contains(reads[0], "size=11 data=6E 88 02 00 10")) << reads[0];
}

TEST_F(NvLabTest, GetVcpThroughTheMessageLayerAfterTheProbeReadsTheMonitorsValue) {
  CCaching cache;  // the probe marks the display's slot; the message layer reads the mark
  // g_cache points at this test's cache only while `global` lives.
  ScopedReplacement<CCaching*> global(g_cache, &cache);
  CNVDriver driver;
  ExpectProbedGetVcpReachesTheLabMonitor(LoadFirstDisplay(&driver));
}

TEST_F(NvLabTest, ProbeFindsAnsweringMonitorInTheFirstPhase) {
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  sleeps.clear();
  EXPECT_EQ(display->IsDdcCiSupported(), 1);
  // The first phase answers after two waits of 100. alternateI2C stays 0, so later requests keep
  // the version-3 record at the default speed.
  EXPECT_EQ(sleeps, (std::vector<uint32_t>{100, 100}));
  EXPECT_EQ(PortOf(display).alternateI2C, 0);
  const size_t writes = Trace("I2CWrite").size();
  EXPECT_EQ(display->IsDdcCiSupported(), 1);
  // The first call marked the display, so the second call answers 1 without any I2C write.
  EXPECT_EQ(Trace("I2CWrite").size(), writes) << "a marked display is not probed again";
}

TEST_F(NvLabTest, LateMonitorIsFoundInTheSecondPhaseAndKeepsTheVersion1Request) {
  UseLab("nvidia-slow-ddcci.json");
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  sleeps.clear();
  EXPECT_EQ(driver.ProbeDdcCi(display), 1);
  // Ten waits of 100 in the first phase, then one of 5000 before the answer in the second phase.
  EXPECT_EQ(sleeps,
            (std::vector<uint32_t>{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 5000}));
  // alternateI2C set to 1 means requests from now on use the version-1 record at speed 28.
  EXPECT_EQ(PortOf(display).alternateI2C, 1);
  EXPECT_EQ(display->IsDdcCiSupported(), 1);

  EXPECT_EQ(SendBytes(display, {0x51, 0x82, 0x01, 0x10}), 1);
  const std::vector<std::string> writes = Trace("I2CWrite");
  ASSERT_EQ(writes.size(), 5u);
  // Writes 0 to 2 come from the probe's version-3 attempts. Writes 3 and 4 use version 1, and the
  // last of them is this SendBytes.
  ExpectRequestKinds(writes, 0, 3);
  const std::vector<std::string> reads = Trace("I2CRead");
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_TRUE(Contains(reads[3], "version=" + TraceWord(nvapi::kI2cVersion1) + " ")) << reads[3];
}

// A monitor that answered in neither phase gets back the request it had: the next probe
// starts again with the version-3 record at the default speed.
TEST_F(NvLabTest, SilentMonitorFailsBothPhasesAndIsProbedAgainFromTheStart) {
  UseLab("no-ddcci.json");
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  const NVPortInfo before = PortOf(display);
  sleeps.clear();
  EXPECT_EQ(display->IsDdcCiSupported(), 0);
  // 27 waits that add up to 9 × 100 + 6 × 5200 = 32100.
  EXPECT_EQ(sleeps.size(), 27u);
  EXPECT_EQ(std::accumulate(sleeps.begin(), sleeps.end(), 0u), 9u * 100 + 6u * 5200);
  const NVPortInfo after = PortOf(display);
  EXPECT_EQ(after.alternateI2C, 0);
  // The failed probe restores the port record byte for byte, alternateI2C included.
  EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0) << "the whole record as it was";
  EXPECT_EQ(Trace("I2CWrite").size(), 9u);
  display->IsDdcCiSupported();
  const std::vector<std::string> writes = Trace("I2CWrite");
  ASSERT_EQ(writes.size(), 18u);
  // The second probe's nine writes, indices 9 to 17, start over: 9 to 11 use version 3 and 12 to
  // 17 use version 1.
  ExpectRequestKinds(writes, 9, 12);
}

// The display hands on what the back-end said of a write, so a Set VCP whose I2C write failed
// reports 0; a read answers 1 and the message layer judges the bytes.
TEST_F(NvLabTest, DisplayWritesReportTheBackEndsResult) {
  CCaching cache;
  ScopedReplacement<CCaching*> global(g_cache, &cache);
  for (const char* lab : {"default.json", "no-ddcci.json"}) {
    SCOPED_TRACE(lab);
    UseLab(lab);
    CNVDriver driver;
    CNVDisplay* display = LoadFirstDisplay(&driver);
    ASSERT_NE(display, nullptr);
    // Only the default lab's monitor accepts writes. In no-ddcci.json every write variant reports
    // 0.
    const int written = std::string(lab) == "default.json" ? 1 : 0;
    using Send = int (CNVDisplay::*)(uint8_t*, int*);
    for (Send send :
         {&CNVDisplay::SendCommand, &CNVDisplay::SendCommandNoCrc, &CNVDisplay::SendCommandRaw}) {
      Bytes bytes = {0x6E, 0x51, 0x84, 0x03, 0x10, 0x00, 0x32};
      int length = static_cast<int>(bytes.size());
      EXPECT_EQ((display->*send)(bytes.data(), &length), written);
    }
    uint8_t reply[16] = {};
    int length = 11;
    // The read reports 1 in both labs. Judging the reply bytes is left to the message layer.
    EXPECT_EQ(display->GetData(reply, &length), 1);
    // With the slot's DDC/CI flag set, SetVCP's result must follow the lab's write result just as
    // the three sends did.
    CacheSlot(display->GetCacheIndex())[cache_layout::kDdcCiFlag] = 1;
    uint8_t buffer[8] = {};
    length = 0;
    EXPECT_EQ(display->SetVCP(0x10, 0x32, buffer, &length), written);
  }
}

TEST_F(NvLabTest, NoCrcWritesRawBytesAndTakesTheMaskFromTheValueUnderTheFlag) {
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  std::string raw = {'\x6E', '\x51', '\x82', '\x01', '\x10', '\xAC'};
  EXPECT_EQ(driver.SendCommandNoCrc(display, &raw), 1);
  // Stores 8, which is output bit 3, as the display's value.
  EXPECT_EQ(driver.SetDisplayValue(display, 0x8, 0), 1);
  EXPECT_EQ(driver.SendCommandNoCrc(display, &raw), 1) << "without the flag the value is not used";
  // With flag 5 set, the stored value replaces the display's mask. No monitor hangs on output bit
  // 3, so the third write fails.
  EXPECT_EQ(driver.SetDriverFlag(5), 1);
  EXPECT_EQ(driver.SendCommandNoCrc(display, &raw), 0) << "no monitor hangs on output bit 3";
  const std::vector<std::string> writes = Trace("I2CWrite");
  ASSERT_EQ(writes.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(writes[i]);
    // The first two writes go to mask 0x1, the display's own output, and the third goes to 0x8.
    EXPECT_TRUE(Contains(writes[i], i < 2 ? "mask=0x00000001" : "mask=0x00000008"));
    EXPECT_TRUE(Contains(writes[i], "dev=0x6E"));
    EXPECT_TRUE(Contains(writes[i], "speed_code=4"));
    if (i < 2) {
      // The leading 0x6E becomes the device address, no register byte is sent, and the remaining
      // bytes go out as they are with no checksum added.
      EXPECT_TRUE(Contains(writes[i], "reg= data=51 82 01 10 AC status=0"));
    }
  }
}

TEST_F(NvLabTest, ValuesOptionsAndNamesChangeOnlyTheBackEndsCopy) {
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  int value = -1;
  EXPECT_EQ(driver.GetDisplayValue(display, &value, 0), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(driver.SetDisplayValue(display, 42, 0), 1);
  EXPECT_EQ(driver.GetDisplayValue(display, &value, 0), 1);
  EXPECT_EQ(value, 42);
  // Option 1 sets readSpeed and option 2 sets writeSpeed, but only in the driver's PortMap. The
  // display's own record keeps 28 for both.
  EXPECT_EQ(driver.SetPortOption1(display, 7), 1);
  EXPECT_EQ(driver.SetPortOption2(display, 9), 1);
  EXPECT_EQ(driver.PortMap().at(0x10001).readSpeed, 7);
  EXPECT_EQ(driver.PortMap().at(0x10001).writeSpeed, 9);
  EXPECT_EQ(PortOf(display).readSpeed, 28);
  EXPECT_EQ(PortOf(display).writeSpeed, 28);
  EXPECT_EQ(driver.AssignDisplayName(display, std::string(70, 'n')), 1);
  // A 70-character name is cut to 63 characters and then terminated.
  EXPECT_EQ(std::string(driver.PortMap().at(0x10001).name), std::string(63, 'n'))
      << "cut and terminated";

  // A display the driver never enumerated: 0x50005 is not a key in PortMap.
  CNVDisplay stranger;
  NVPortInfo port{};
  port.portNo = 0x50005;
  PortInfoHolder holder{&port};
  stranger.SetPortInfo(&holder);
  value = -1;
  // Setters on the unknown port answer 0. The getter answers 1 but leaves `value` at -1.
  EXPECT_EQ(driver.SetDisplayValue(&stranger, 1, 0), 0);
  EXPECT_EQ(driver.GetDisplayValue(&stranger, &value, 0), 1);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(driver.SetPortOption1(&stranger, 1), 0);
  EXPECT_EQ(driver.SetPortOption2(&stranger, 1), 0);
  EXPECT_EQ(driver.AssignDisplayName(&stranger, "x"), 0);
}

TEST_F(NvLabTest, TransfersThatDoNotFitAreRefusedBeforeNvapi) {
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  // Each of these sizes is refused with 0 before any I2C call, and the reply string keeps its 1023
  // bytes.
  std::string message(1024, '\x01');
  EXPECT_EQ(driver.SendCommand(display, &message), 0);
  std::string raw(1025, '\x6E');
  EXPECT_EQ(driver.SendCommandNoCrc(display, &raw), 0);
  std::string reply(1023, '\0');
  EXPECT_EQ(driver.GetData(display, &reply), 0);
  EXPECT_EQ(reply.size(), 1023u);
  EXPECT_TRUE(Trace("I2CWrite").empty());
  EXPECT_TRUE(Trace("I2CRead").empty());
}

TEST_F(NvLabTest, DisplayCopiesBackNoMoreThanTheCallerAskedFor) {
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(SendBytes(display, {0x51, 0x82, 0x01, 0x10}), 1);
  uint8_t reply[11];
  // The 0xEE fill shows that bytes 4 to 10 stay untouched when only 4 bytes are asked for.
  std::memset(reply, 0xEE, sizeof(reply));
  int length = 4;  // the driver's reply is 4 + 3 bytes long
  EXPECT_EQ(display->GetData(reply, &length), 1);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(Bytes(reply, reply + 4), (Bytes{0x6E, 0x88, 0x02, 0x00}));
  EXPECT_EQ(Bytes(reply + 4, reply + 11), Bytes(7, 0xEE));

  // Asked for more than the reply holds, the length reports the reply's 11 bytes.
  ASSERT_EQ(SendBytes(display, {0x51, 0x82, 0x01, 0x10}), 1);
  uint8_t longer[20] = {};
  length = 20;
  EXPECT_EQ(display->GetData(longer, &length), 1);
  EXPECT_EQ(length, 11);
  EXPECT_EQ(Bytes(longer, longer + 3), (Bytes{0x6E, 0x88, 0x02}));
}

// NVAPI reached directly, started on the lab chosen last, with its GPUs enumerated.
struct StartedNvapi {
  // Unloads whether or not Start succeeded.
  ~StartedNvapi() { nvapi.Unload(); }
  // Stops at the first failing step. gpus and count are filled only by the last step.
  bool Start() {
    return nvapi.Open() && nvapi.Initialize() == nvapi::kOk &&
           nvapi.EnumPhysicalGPUs(gpus, &count) == nvapi::kOk;
  }
  CNvapiLibrary nvapi;
  nvapi::PhysicalGpuHandle gpus[nvapi::kMaxPhysicalGpus] = {};
  uint32_t count = 0;
};

TEST_F(NvLabTest, StandInRefusesRecordsWithAWrongVersionWordLoudly) {
  StartedNvapi started;
  ASSERT_TRUE(started.Start());
  CNvapiLibrary& nvapi = started.nvapi;
  nvapi::PhysicalGpuHandle* gpus = started.gpus;
  nvapi::EdidV3 edid{};
  // The size is right but the version number is not, so the call is refused.
  edid.version = nvapi::MakeVersion(sizeof(edid), 2);
  EXPECT_EQ(nvapi.GpuGetEdid(gpus[0], 0x1, &edid), nvapi::kIncompatibleStructVersion);
  uint8_t data[4] = {0x82, 0x01, 0x10, 0xAC};
  uint8_t reg = 0x51;
  nvapi::I2cInfoV3 request{};
  // The version number is right but the size is four bytes too large.
  request.version = nvapi::MakeVersion(sizeof(request) + 4, 3);
  request.displayMask = 0x1;
  request.isDdcPort = 1;
  request.deviceAddress = 0x6E;
  request.registerAddress = &reg;
  request.registerAddressSize = 1;
  request.data = data;
  request.dataSize = sizeof(data);
  EXPECT_EQ(nvapi.I2CWrite(gpus[0], &request), nvapi::kIncompatibleStructVersion);
  request.version = nvapi::kI2cVersion3;
  EXPECT_EQ(nvapi.I2CWrite(gpus[0], &request), nvapi::kOk);
  // Any handle that did not come from the enumeration is refused with kInvalidHandle.
  EXPECT_EQ(nvapi.I2CWrite(reinterpret_cast<nvapi::PhysicalGpuHandle>(&request), &request),
            nvapi::kInvalidHandle);
  const std::vector<std::string> edids = Trace("GPU_GetEDID");
  ASSERT_EQ(edids.size(), 1u);
  // Each refusal is traced with REFUSED and the reason. The accepted write carries no such mark.
  EXPECT_TRUE(Contains(edids[0], "REFUSED")) << edids[0];
  const std::vector<std::string> writes = Trace("I2CWrite");
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_TRUE(Contains(writes[0], "REFUSED version word")) << writes[0];
  EXPECT_FALSE(Contains(writes[1], "REFUSED")) << writes[1];
  EXPECT_TRUE(Contains(writes[2], "REFUSED unknown GPU handle")) << writes[2];
}

}  // namespace

namespace {

// Answers false on an empty trace instead of reading back().
bool LastTraceHas(const std::vector<std::string>& lines, const std::string& part) {
  return !lines.empty() && Contains(lines.back(), part);
}

// The stand-in's records of the colour and view side with a version word that is not the
// build's are refused, traced as such and left as they were; the 32-bit words are wrong in the
// 64-bit build and the other way round.
TEST_F(NvLabTest, StandInRefusesColourAndConfigurationRecordsWithAWrongVersionWordLoudly) {
  UseLab("nvidia-clone.json");
  StartedNvapi started;
  ASSERT_TRUE(started.Start());
  CNvapiLibrary& nvapi = started.nvapi;
  uint32_t count = 0;
  nvapi::DisplayId id = 0;
  ASSERT_EQ(nvapi.GetDisplayIdFromGpuAndOutputId(started.gpus[0], 0x1, &id), nvapi::kOk);
  // The colour record's size in the build of the other pointer width, so the matching version word
  // belongs to the other build.
  const uint32_t otherWidth = sizeof(void*) == 8 ? 140 : 152;
  // Three wrong words: zero, the other build's size with version 2, and this build's size with
  // version 1.
  const uint32_t wrongColorWords[] = {0, nvapi::MakeVersion(otherWidth, 2),
                                      nvapi::MakeVersion(sizeof(nvapi::ColorRecord), 1)};
  for (uint32_t version : wrongColorWords) {
    SCOPED_TRACE(TraceWord(version));
    nvapi::ColorRecord record{};
    record.version = version;
    record.vendorWord1 = 0x5A5A;
    EXPECT_EQ(nvapi.SetColorRecord(id, &record), nvapi::kIncompatibleStructVersion);
    EXPECT_TRUE(LastTraceHas(Trace("SetColorRecord"), "REFUSED")) << Trace("SetColorRecord").back();
    EXPECT_EQ(nvapi.GetColorRecord(id, &record), nvapi::kIncompatibleStructVersion);
    EXPECT_TRUE(LastTraceHas(Trace("GetColorRecord"), "REFUSED")) << Trace("GetColorRecord").back();
    // vendorWord1 keeps 0x5A5A, which shows that the refused Get copied nothing into the record.
    EXPECT_EQ(record.vendorWord1, 0x5A5Au) << "a refused read writes nothing";
  }
  nvapi::ColorRecord record{};
  record.version = nvapi::kColorRecordVersion;
  EXPECT_EQ(nvapi.SetColorRecord(id, &record), nvapi::kOk);

  // The configuration: the path count, then one path of two targets.
  ASSERT_EQ(nvapi.GetDisplayConfig(&count, nullptr), nvapi::kOk);
  ASSERT_EQ(count, 1u);
  // The path record's size in the other build: 28 on 64-bit and 40 on 32-bit.
  const uint32_t otherPath = sizeof(void*) == 8 ? 28 : 40;
  for (uint32_t version : {0u, nvapi::MakeVersion(otherPath, 2),
                           nvapi::MakeVersion(sizeof(nvapi::DisplayConfigPath), 1)}) {
    SCOPED_TRACE(TraceWord(version));
    nvapi::DisplayConfigPath path{};
    path.version = version;
    EXPECT_EQ(nvapi.GetDisplayConfig(&count, &path), nvapi::kIncompatibleStructVersion);
    // A refused path keeps targetCount at 0.
    EXPECT_EQ(path.targetCount, 0u);
    EXPECT_TRUE(LastTraceHas(Trace("GetDisplayConfig"), "REFUSED path 0 version word"))
        << Trace("GetDisplayConfig").back();
  }
  nvapi::DisplayConfigPath path{};
  path.version = nvapi::kDisplayConfigPathVersion;
  ASSERT_EQ(nvapi.GetDisplayConfig(&count, &path), nvapi::kOk);
  // The clone lab has one path with two targets.
  ASSERT_EQ(path.targetCount, 2u);
  nvapi::DisplayConfigTargetDetails details[2] = {};
  nvapi::DisplayConfigTarget targets[2] = {};
  nvapi::DisplayConfigSourceMode source{};
  path.targets = targets;
  path.sourceMode = &source;
  targets[0].details = &details[0];
  targets[1].details = &details[1];
  details[0].version = nvapi::kTargetDetailsVersion;
  // Target 1's details carry version 2, so the whole call is refused and the trace names that
  // target.
  details[1].version = nvapi::MakeVersion(sizeof(details[1]), 2);
  EXPECT_EQ(nvapi.GetDisplayConfig(&count, &path), nvapi::kIncompatibleStructVersion);
  EXPECT_TRUE(LastTraceHas(Trace("GetDisplayConfig"), "REFUSED path 0 target 1 has no details"))
      << Trace("GetDisplayConfig").back();
  details[1].version = nvapi::kTargetDetailsVersion;
  EXPECT_EQ(nvapi.GetDisplayConfig(&count, &path), nvapi::kOk);
  // Once both details are valid, the second target's display ID is filled in.
  EXPECT_EQ(targets[1].displayId, 0x80000103u);
}

// Collects each SDK log line through KeepSdkLine, a plain function that can serve as the sink.
// Each case clears it.
std::vector<std::string> g_sdkLines;
void KeepSdkLine(const char* line) { g_sdkLines.push_back(line); }

// The default GPU and `extra` more without monitors. With 64 extra, NVAPI reports 65 GPUs and
// fills the 64 handles its array holds: the back-end refuses the enumeration with a log line,
// counts no GPU and queries no output. With 63 extra, all 64 are enumerated.
TEST_F(NvLabTest, MoreThan64GpusAreRefused) {
  // Extra GPU objects are inserted before the last ']' that comes before "meters" in the default
  // lab, which closes the GPU list there.
  const std::string lab = ReadWholeFile(SourcePath("sim/labs/default.json"));
  const size_t meters = lab.find("\"meters\"");
  ASSERT_NE(meters, std::string::npos);
  const size_t gpusEnd = lab.rfind(']', meters);
  ASSERT_NE(gpusEnd, std::string::npos);
  TempDir logDir;
  // PRINTD points at a file in a temporary directory so the SDK logs, and the sink seam passes
  // each line to KeepSdkLine.
  ScopedEnvironmentVariable printd("PRINTD", logDir.File("sdk.log").c_str());
  ScopedReplacement<SdkLogSink> sink(SdkLogSinkSeam(), "PRINTD", &KeepSdkLine);
  const std::string refused =
      "[CNVEnumDriver::EnumerateDisplays] NVAPI reported 65 GPUs, more than 64; enumeration "
      "refused\n";
  struct Case {
    int extra;
    uint32_t gpus;
    const char* traced;
  };
  // 63 extra GPUs make 64, all enumerated. 64 extra make 65, of which NVAPI fills 64 handles, and
  // the driver counts none.
  for (const Case& c : {Case{63, 64, "count=64 status=0"}, Case{64, 0, "count=65 handles=64"}}) {
    SCOPED_TRACE(c.extra);
    std::string text = lab;
    std::string more;
    for (int i = 0; i < c.extra; ++i) more += ", {\"vendor\": \"nvidia\", \"name\": \"GeForce\"}";
    text.insert(gpusEnd, more);
    UseLabText(text);
    g_sdkLines.clear();
    const size_t queries = Trace("GPU_GetEDID").size();
    CNVDriver driver;
    EXPECT_EQ(driver.LoadLib(), 1) << "NVAPI is there";
    const std::vector<std::string> enumerations = Trace("EnumPhysicalGPUs");
    ASSERT_FALSE(enumerations.empty());
    EXPECT_TRUE(Contains(enumerations.back(), c.traced)) << enumerations.back();
    EXPECT_EQ(driver.GpuCount(), c.gpus);
    CardInfo card{};
    EXPECT_EQ(driver.GetCardInfo(0, &card), c.gpus != 0 ? 1 : 0);
    EXPECT_EQ(card.CardCount, static_cast<int32_t>(c.gpus));
    // Only the default GPU has a monitor, so at most one display appears.
    EXPECT_EQ(system_.Displays().size(), c.gpus != 0 ? 1u : 0u);
    // EDID queries happen only when some GPU was counted.
    EXPECT_EQ(Trace("GPU_GetEDID").size() > queries, c.gpus != 0);
    EXPECT_EQ(std::find(g_sdkLines.begin(), g_sdkLines.end(), refused) != g_sdkLines.end(),
              c.gpus == 0);
  }
}

}  // namespace
