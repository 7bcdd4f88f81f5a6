// The display object's capability-string group over a simulated monitor: parsing into the
// slot, the support query, the reads the group makes, the registry round trip and the
// display-information code that parses.
#include <windows.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "sdk/cache/cache_fields.h"
#include "sdk/capstring/cap_slot.h"
#include "sdk/capstring/capstring.h"
#include "sdk/display_info_codes.h"
#include "sim/lab/sim_monitor.h"
#include "tests/sdk/ddcci_test_fixture.h"
#include "tests/sdk/test_registry_key.h"

namespace {

namespace layout = cache_layout;

// The vcp list names seven codes without values and 0x14 with four. The parse counts six
// continuous codes because 00 goes to the per-slot code-zero table instead. Index order follows
// the string, so index 2 of the continuous table is 0x10.
constexpr const char* kCaps =
    "(prot(monitor)type(lcd)model(EV2456)cmds(01 02 03 07 0C)mccs_ver(2.2)"
    "vcp(02 04 10 12 14(05 06 08 0B) 16 18 00))";
// Lists no 00, so a parse of it leaves the slot's code-zero flag 0, where a parse of kCaps sets it
// to 1.
constexpr const char* kCapsWithoutCodeZero = "(vcp(10 12))";

// The longest a test waits for another thread.
constexpr DWORD kWaitMs = 10000;

// Holds the first reply read of the back-end after it was made: the reading thread signals
// that it is there and waits (bounded) until the test releases it.
class HeldRead {
 public:
  // Every read of the back-end calls Hold first while the hook is installed, so this object must
  // outlive any thread that reads through the driver.
  explicit HeldRead(ddcci_test::FlakyDriver* driver) : driver_(driver) {
    driver_->beforeRead = [this] { Hold(); };
  }
  // Releases before clearing the hook, so a thread still waiting in Hold wakes at once instead of
  // sitting out kWaitMs. The event handles are closed only after that.
  ~HeldRead() {
    Release();
    driver_->beforeRead = nullptr;
    CloseHandle(held_);
    CloseHandle(release_);
  }
  HeldRead(const HeldRead&) = delete;
  HeldRead& operator=(const HeldRead&) = delete;

  // False when no read reached the hook within kWaitMs; the test then reports a failure instead of
  // blocking.
  bool WaitUntilHeld() const { return WaitForSingleObject(held_, kWaitMs) == WAIT_OBJECT_0; }
  void Release() const { SetEvent(release_); }

 private:
  // The exchange lets only the first read through. Every later read, including a retry on the same
  // thread, returns at once and is never held.
  void Hold() {
    if (taken_.exchange(true)) return;
    SetEvent(held_);
    // Bounded, so a test that fails before calling Release still ends within kWaitMs.
    WaitForSingleObject(release_, kWaitMs);
  }

  ddcci_test::FlakyDriver* driver_;
  std::atomic<bool> taken_{false};
  // Manual-reset events (second argument TRUE) stay set once signalled. A WaitUntilHeld after the
  // signal still succeeds, and Release may be called twice.
  HANDLE held_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

// Asks for display-information code kCapabilities with a 16-byte buffer. The tests check only the
// return, 0 in each of them, and the parse it leaves in the slot.
int Code116(CDisplay* display) {
  char buffer[16] = {};
  int size = sizeof buffer;
  return display->GetDisplayInfo(static_cast<int>(display_info::kCapabilities), buffer, &size);
}

class CapDisplayTest : public ddcci_test::DdcciTest {
 protected:
  // Marks the slot DDC/CI and the cache valid, which the capability-string flags require (see
  // FlagsNeedAValidCache in the read tests). Then puts a monitor answering kCaps on port 0x21, the
  // port display_ talks to.
  CapDisplayTest() {
    MarkSlot(true);
    WriteCacheInt32(CacheBlock(), layout::kValidFlag, 1);
    Attach(0x21, kCaps);
  }

  // Replaces whatever monitor sits on the port, so a test can change the string or the DDC/CI
  // answer before the next read.
  void Attach(int port, const std::string& caps, bool ddcci = true) {
    LabMonitor lab;
    lab.capabilities = caps;
    lab.ddcci = ddcci;
    driver_.monitors[port] = std::make_shared<SimMonitor>(lab);
  }
  std::string Field(size_t offset, size_t size) { return ReadCacheText(Slot(), offset, size); }

  CCapstring capstring_;
  // Points g_capstring at capstring_ for the test's lifetime, so the display's own calls and the
  // test's direct calls on capstring_ share one object. codeZero_ starts the code-zero table empty
  // and restores it afterwards.
  ScopedReplacement<CCapstring*> global_{g_capstring, &capstring_};
  ScopedReplacement<CapCodeZeroTable> codeZero_{g_capCodeZeroSeen, CapCodeZeroTable{}};
};

TEST_F(CapDisplayTest, ParseStoresFieldsTablesAndAnswersTheQueries) {
  EXPECT_EQ(display_.ParseCapString(), 1);
  EXPECT_EQ(Field(layout::kCapModel, layout::kCapModelSize), "EV2456");
  EXPECT_EQ(Field(layout::kCapMccsVer, layout::kCapMccsVerSize), "2.2");
  EXPECT_EQ(Field(layout::kCapProt, layout::kCapProtSize), "monitor");
  EXPECT_EQ(Field(layout::kCapType, layout::kCapTypeSize), "lcd");
  EXPECT_EQ(Field(layout::kCapMpuVer, layout::kCapMpuVerSize), "n/a");
  EXPECT_TRUE(cap_slot::IsParsed(Slot()));
  EXPECT_EQ(display_.GetContinuousVCPCount(), 6);
  EXPECT_EQ(display_.GetDiscreteVCPCount(), 1);
  // The value list holds 32 ints: the call succeeds with room for 32, and a count of 31 below is
  // refused rather than cut.
  int code = 0x14, values[32] = {}, count = 32;
  EXPECT_EQ(display_.GetVCPValueList(&code, values, &count), 1);
  // 0B is 11; the places after the four listed values read 0.
  EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{5, 6, 8, 11, 0}));
  count = 31;
  EXPECT_EQ(display_.GetVCPValueList(&code, values, &count), 0);
  // 00 answers 1 through the code-zero table, though it is not among the six continuous codes.
  for (int vcp : {0x02, 0x10, 0x14, 0x18, 0x00}) EXPECT_EQ(display_.CapsIsCapSupported(vcp), 1);
  // 0x0B and 0x05 appear only as values of 0x14, and a value is not a code.
  for (int vcp : {0x99, 0x0B, 0x05}) EXPECT_EQ(display_.CapsIsCapSupported(vcp), 0);

  // 128 bytes is the record's 32 values of four bytes each; 127 fails even though the code is
  // still written.
  int size = 128;
  EXPECT_EQ(display_.GetDiscreteVCP(0, &code, values, &size), 1);
  EXPECT_EQ(code, 0x14);
  size = 127;
  code = 0;
  EXPECT_EQ(display_.GetDiscreteVCP(0, &code, values, &size), 0);
  EXPECT_EQ(code, 0x14) << "the code is written even when the values do not fit";
  // Index 2 is the third continuous code in string order: 02, 04, then 10.
  EXPECT_EQ(display_.GetContinuousVCP(2, &code), 1);
  EXPECT_EQ(code, 0x10);
  // Negative indices are refused, and so are large ones, up to 100000.
  for (int index : {-1, 510, 100000}) EXPECT_EQ(display_.GetContinuousVCP(index, &code), 0);
  size = 128;
  for (int index : {-1, 255}) EXPECT_EQ(display_.GetDiscreteVCP(index, &code, values, &size), 0);
}

TEST_F(CapDisplayTest, ParseZeroesTheTablesAndKeepsAbsentFields) {
  // Fills everything from the discrete table to the slot's end with 0x55, so any byte the parse
  // fails to clear shows up in the records read past the counts.
  std::memset(Slot() + layout::kDiscreteVcp, 0x55, layout::kSlotSize - layout::kDiscreteVcp);
  WriteCacheText(Slot(), layout::kCapType, layout::kCapTypeSize, "crt");
  WriteCacheText(Slot(), layout::kCapMpuVer, layout::kCapMpuVerSize, "9.9");
  Attach(0x21, "(prot(monitor)model(X1)vcp(10 14(01)))");
  EXPECT_EQ(display_.ParseCapString(), 1);
  EXPECT_EQ(Field(layout::kCapType, layout::kCapTypeSize), "crt") << "absent: unchanged";
  EXPECT_EQ(Field(layout::kCapMpuVer, layout::kCapMpuVerSize), "n/a") << "absent: the default";
  EXPECT_EQ(display_.GetContinuousVCPCount(), 1);
  EXPECT_EQ(display_.GetDiscreteVCPCount(), 1);
  // Index 1 lies past the single continuous code and 254 past the single discrete one, so both
  // records must read zero, down to the last value.
  const capstring::VcpRecord beyond = capstring_.GetContinuousVcpRecord(&display_, 1);
  const capstring::VcpRecord discreteBeyond = capstring_.GetDiscreteVcpRecord(&display_, 254);
  EXPECT_EQ(beyond.code, 0);
  EXPECT_EQ(beyond.values[31], 0);
  EXPECT_EQ(discreteBeyond.kind, 0);
  EXPECT_EQ(discreteBeyond.values[0], 0);
}

TEST_F(CapDisplayTest, CodeZeroIsKeptPerSlot) {
  // A second display on port 0x22 uses cache slot 1, whose DDC/CI, enumerated and port fields are
  // written by hand below.
  CTestDisplay other{0x22};
  other.SetDriver(&driver_);
  other.SetCacheIndex(1);
  uint8_t* second = CacheSlot(1);
  second[layout::kDdcCiFlag] = 1;
  second[layout::kEnumeratedFlag] = 1;
  WriteCacheInt32(second, layout::kPortNo, 0x22);
  Attach(0x22, "(vcp(10 12))");
  EXPECT_EQ(display_.ParseCapString(), 1);
  EXPECT_EQ(other.ParseCapString(), 1);
  // The code-zero flag is kept per slot: parsing slot 1's string, which lacks 00, afterwards
  // leaves slot 0's answer at 1.
  EXPECT_EQ(display_.CapsIsCapSupported(0), 1) << "its own string lists 00";
  EXPECT_EQ(other.CapsIsCapSupported(0), 0);
}

TEST_F(CapDisplayTest, MonitorWithoutDdcCiIsAskedAgainUntilTheAttemptsRunOut) {
  // Without DDC/CI every read of the string fails.
  Attach(0x21, kCaps, false);
  char buffer[1024] = {};
  int length = sizeof buffer;
  EXPECT_EQ(display_.GetCapString(buffer, &length), 0);
  EXPECT_FALSE(cap_slot::IsRead(Slot())) << "a failed read leaves the slot unread";
  EXPECT_EQ(capstring_.ParseCapString(&display_), false);
  EXPECT_EQ(capstring_.ParseCapString(&display_), false);
  // After the three failed calls above, the slot's attempt count reads 3, and ParseCapString no
  // longer sends anything to the monitor.
  EXPECT_EQ(cap_slot::ParseAttempts(Slot()), 3);
  const size_t sent = driver_.sentPayloads.size();
  EXPECT_FALSE(capstring_.ParseCapString(&display_));
  EXPECT_EQ(driver_.sentPayloads.size(), sent) << "no attempt left";
  // GetCapString is not held back by the attempt count and asks the monitor again.
  EXPECT_EQ(display_.GetCapString(buffer, &length), 0);
  EXPECT_GT(driver_.sentPayloads.size(), sent) << "GetCapString asks the monitor again";
}

TEST_F(CapDisplayTest, GetCapStringReadsOnceAndRefusesASmallBuffer) {
  char buffer[1024] = {};
  int length = sizeof buffer;
  EXPECT_EQ(display_.GetCapString(buffer, &length), 1);
  EXPECT_STREQ(buffer, kCaps);
  // The size counts the terminating NUL.
  EXPECT_EQ(display_.GetCapStringSize(), static_cast<int>(std::strlen(kCaps)) + 1);
  const size_t sent = driver_.sentPayloads.size();
  length = sizeof buffer;
  EXPECT_EQ(display_.GetCapString(buffer, &length), 1);
  EXPECT_EQ(driver_.sentPayloads.size(), sent) << "served from the slot";
  // 20 bytes is shorter than the stored string, so the copy is refused.
  length = 20;
  EXPECT_EQ(display_.GetCapString(buffer, &length), 0);
}

TEST_F(CapDisplayTest, SupportQueryReparsesOnceOnly) {
  // With the re-read mark set, the query neither parses nor sends, and answers 0 even for a code
  // the string lists.
  cap_slot::SetRereadRequested(Slot(), 1);
  EXPECT_EQ(display_.CapsIsCapSupported(0x10), 0) << "re-read already asked for";
  EXPECT_TRUE(driver_.sentPayloads.empty());
  EXPECT_TRUE(Logged(sdkLog_, "[Performance Check] re-parse cap string.\n"));
  cap_slot::SetRereadRequested(Slot(), 0);
  // With the mark at 0 the query parses once, answers from the new tables and sets the mark to 1.
  // That mark keeps later queries from parsing again.
  EXPECT_EQ(display_.CapsIsCapSupported(0x10), 1);
  EXPECT_EQ(cap_slot::RereadRequested(Slot()), 1);
  EXPECT_TRUE(Logged(sdkLog_, "[Performance Check] re-parse cap string done.\n"));
}

TEST_F(CapDisplayTest, RegistryRoundTrip) {
  TestRegistryKey key(HKEY_CURRENT_USER, "Software\\JxTests\\CapString");
  // pathSize is the size given for the path; the key's path fits in 64 but not in 10.
  int pathSize = 64;
  EXPECT_EQ(display_.SaveCapStringToRegistry(key.path().c_str(), &pathSize, "Caps", 0), 1);
  pathSize = 10;
  EXPECT_EQ(display_.SaveCapStringToRegistry(key.path().c_str(), &pathSize, "Caps", 0), 0)
      << "a path longer than its buffer";

  // Clears the slot from the read flag up to the discrete table, so the load must write the text
  // and length again rather than find the saved ones.
  std::memset(Slot() + layout::kCapRead, 0, layout::kDiscreteVcp - layout::kCapRead);
  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, key.path().c_str(), 0, KEY_READ | KEY_WRITE, &opened),
            ERROR_SUCCESS);
  EXPECT_EQ(display_.LoadCapStringFromRegistry(opened, "Caps", 0), 1);
  EXPECT_EQ(cap_slot::Text(Slot()), kCaps);
  EXPECT_EQ(display_.LoadCapStringFromRegistry(opened, "Missing", 0), 0);
  // 1500 characters is more than the slot holds. The load still returns 1 and keeps 1023
  // characters plus the NUL, hence a stored length of 1024.
  const std::string longValue(1500, 'v');
  RegSetValueExA(opened, "Long", 0, REG_SZ, reinterpret_cast<const BYTE*>(longValue.c_str()),
                 static_cast<DWORD>(longValue.size() + 1));
  EXPECT_EQ(display_.LoadCapStringFromRegistry(opened, "Long", 0), 1);
  EXPECT_EQ(cap_slot::Text(Slot()), std::string(1023, 'v')) << "cut, never past the slot";
  EXPECT_EQ(cap_slot::StoredLength(Slot()), 1024);
  RegCloseKey(opened);
}

// Code 116 parses through a capability-string object of its own; what it learns of code 00
// belongs to the slot, so the display's support query answers it afterwards.
TEST_F(CapDisplayTest, DisplayInformationCapabilitiesParsesAnUnparsedSlot) {
  EXPECT_EQ(Code116(&display_), 0);
  EXPECT_TRUE(cap_slot::IsParsed(Slot()));
  EXPECT_EQ(Field(layout::kCapModel, layout::kCapModelSize), "EV2456");
  const size_t sent = driver_.sentPayloads.size();
  EXPECT_EQ(display_.CapsIsCapSupported(0x10), 1);
  EXPECT_EQ(display_.CapsIsCapSupported(0), 1) << "the string lists 00";
  EXPECT_EQ(driver_.sentPayloads.size(), sent) << "answered from the parse code 116 made";
}

// A parse writes the slot's code-00 flag from what it found, whichever object made the parse
// before.
TEST_F(CapDisplayTest, ParseOfCode116ReplacesTheCodeZeroFlagOfAnEarlierParse) {
  ASSERT_EQ(display_.ParseCapString(), 1);
  ASSERT_EQ(display_.CapsIsCapSupported(0), 1);
  // Clearing only the parsed mark and putting a new string into the slot makes code 116 parse that
  // string rather than the first one.
  cap_slot::SetParsed(Slot(), false);
  ASSERT_EQ(display_.SetCapsToCache(kCapsWithoutCodeZero,
                                    static_cast<int>(std::strlen(kCapsWithoutCodeZero))),
            1);
  EXPECT_EQ(Code116(&display_), 0);
  EXPECT_EQ(display_.CapsIsCapSupported(0x12), 1);
  EXPECT_EQ(display_.CapsIsCapSupported(0), 0) << "the new string does not list 00";
}

// While code 116 reads the string anew with its own object, the support query's object still
// answers code 00 from the parse before; the flag changes only when the new parse ends.
TEST_F(CapDisplayTest, CodeZeroFlagKeepsTheEarlierParseWhileCode116Reads) {
  ASSERT_EQ(display_.ParseCapString(), 1);
  ASSERT_EQ(ReadCapCodeZero(0), 1);
  // Clearing both the parsed and read marks forces code 116 to read from the monitor, which now
  // answers the string without 00.
  cap_slot::SetParsed(Slot(), false);
  cap_slot::SetRead(Slot(), false);
  Attach(0x21, kCapsWithoutCodeZero);

  // Installed before the thread starts, so the first read code 116 makes is the one held.
  HeldRead hold(&driver_);
  std::atomic<int> answered{-1};
  // answered starts at -1, so a thread that never stores its result shows up as a mismatch.
  std::thread parse([&] { answered = Code116(&display_); });
  EXPECT_TRUE(hold.WaitUntilHeld()) << "code 116 reads the monitor";
  // Mid-read, the object g_capstring points at still reports the earlier parse's 1.
  EXPECT_TRUE(capstring_.CodeZeroSeen(0)) << "the earlier parse's flag, mid-read";
  EXPECT_EQ(ReadCapCodeZero(0), 1);
  EXPECT_FALSE(cap_slot::IsRead(Slot())) << "the read was still under way";
  // Released before the join; otherwise the join would wait out kWaitMs in Hold.
  hold.Release();
  parse.join();

  EXPECT_EQ(answered, 0);
  EXPECT_TRUE(cap_slot::IsParsed(Slot()));
  EXPECT_EQ(cap_slot::Text(Slot()), kCapsWithoutCodeZero);
  EXPECT_EQ(ReadCapCodeZero(0), 0) << "the new parse's answer once it ended";
  EXPECT_EQ(display_.CapsIsCapSupported(0), 0);
}

// A slot whose earlier parse met code 00, parsed again when the monitor no longer answers: the
// failed parse leaves the flag 0, read from the table and through the support query (which,
// with the re-read mark 0, parses once more before it reads the flag).
struct FailedParseCase {
  // Used for the printed parameter and the generated test name.
  const char* name;
  int (*parse)(CDisplay* display);
};

// The same failing setup runs once through the display-information path and once through the
// display's own parse.
const FailedParseCase kFailedParses[] = {
    {"Code116", &Code116},
    {"ParseCapString", [](CDisplay* display) { return display->ParseCapString(); }},
};

// Lets gtest print the case by its name in failure messages instead of its raw bytes.
void PrintTo(const FailedParseCase& c, std::ostream* os) { *os << c.name; }

class CapFailedParseTest : public CapDisplayTest,
                           public ::testing::WithParamInterface<FailedParseCase> {};

TEST_P(CapFailedParseTest, LeavesTheCodeZeroFlagZero) {
  ASSERT_EQ(display_.ParseCapString(), 1);
  ASSERT_EQ(ReadCapCodeZero(0), 1);
  cap_slot::SetParsed(Slot(), false);
  cap_slot::SetRead(Slot(), false);
  // A monitor without DDC/CI makes the read, and with it the parse, fail.
  Attach(0x21, kCaps, false);
  // The re-read mark must be 0 so the support query at the end parses once more before reading the
  // flag.
  ASSERT_EQ(cap_slot::RereadRequested(Slot()), 0);

  GetParam().parse(&display_);
  EXPECT_FALSE(cap_slot::IsParsed(Slot())) << "the parse failed";
  EXPECT_EQ(g_capCodeZeroSeen[0], 0) << "the table itself";
  EXPECT_EQ(display_.CapsIsCapSupported(0), 0);
}

// The name generator gives each instance the case's name.
INSTANTIATE_TEST_SUITE_P(Parses, CapFailedParseTest, ::testing::ValuesIn(kFailedParses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
