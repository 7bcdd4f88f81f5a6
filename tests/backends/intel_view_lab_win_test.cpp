// The Intel back-end's view operations and extended colour block against the driver's COM
// server stand-in: the switch to clone view from single view, with two adapters shown through
// the system-query table, the activation record it writes and the cases that write nothing;
// the extended arrangements by preference on Wine's one adapter; the current view; and the
// extended block's size query and data call with the bounds put on the driver's reports.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/intel/intel_driver.h"
#include "platform/igfx/igfx_view_records.h"
#include "sim/lab/trace.h"
#include "tests/backends/intel_test_lab_win.h"
#include "tests/sdk/enumeration_fixture.h"
#include "tests/support/trace_fields.h"

namespace {

using enumeration_fixture::FakeDevice;
using enumeration_fixture::FakeEnumDisplayDevices;
using enumeration_fixture::FakeMachine;
using enumeration_fixture::Machine;

// Key of the lab monitor's display in the display system's map, 0x00010001; each test reaches its
// display through Display with this key.
constexpr int kKey = 0x10001;

// Displays A (the lab monitor, 0x100) and B (0x200) of a view configuration.
const char kBlocks[] =
    R"("blocks": [{"id": "0x100", "width": 1920, "height": 1080, "left": 1280, "right": 3200,
                   "top": 0, "bottom": 1080},
                  {"id": "0x200", "width": 1280, "height": 1024, "left": 0, "right": 1280,
                   "top": 0, "bottom": 1024}])";
// Only the kind-5 entry is the dual display, so an activation from it gives both blocks the first
// value 7 and the values 7 and 9, as the first test expects; the kind-3 entry is passed over.
const char kDualDisplayList[] =
    R"("configurations": [{"kind": 3, "first": 1, "second": 2}, {"kind": 5, "first": 7, "second": 9}])";

// Wraps lab fields in the igfx_views object, e.g. the field "mode": 3 becomes "igfx_views":
// {"mode": 3}, which LoadedDisplay adds to intel.json.
std::string Views(const std::string& fields) { return "\"igfx_views\": {" + fields + "}"; }

// An empty part is always found, at position 0, so a case with no expected log line passes on any
// log.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Copies the bytes of a trace line's record field into Record; a size mismatch is reported, and
// the copy takes the smaller size, so a short field leaves the rest zero and a long one is cut.
template <class Record>
Record RecordOf(const std::string& line) {
  Record record{};
  const std::vector<uint8_t> bytes = TraceFieldBytes(line, "record");
  EXPECT_EQ(bytes.size(), sizeof(record)) << line;
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof(record)));
  return record;
}

// Text the replaced SDK log sink receives in the unconnected test; the sink is a plain function
// with no context argument, so it can only append to a global.
std::string g_unconnectedLog;
void RecordUnconnected(const char* text) { g_unconnectedLog += text; }

// Widens each char of name to one 16-bit unit and writes no terminator: the zeroes of the
// value-initialized record end the name.
void PutName(const char* name, uint16_t (&out)[igfx::kViewNameUnits]) {
  for (size_t i = 0; name[i] != '\0'; ++i) out[i] = static_cast<uint16_t>(name[i]);
}

// Adds loading with extra lab fields, a fake list of Windows display adapters in place of the real
// EnumDisplayDevicesA, and lookups of view-configuration trace lines.
class IntelViewLabTest : public IntelLabTest {
 protected:
  // LoadLib of `driver` with the lab's `fields` added; the display under 0x00010001.
  CIntelDisplay* LoadedDisplay(CIntelDriver* driver, const std::string& fields) {
    UseLabWith("intel.json", fields);
    return Loaded(driver);
  }
  CIntelDisplay* Loaded(CIntelDriver* driver) {
    // Failures are EXPECTs so that the caller decides, by ASSERT_NE on the returned pointer,
    // whether the test goes on.
    EXPECT_EQ(driver->LoadLib(), 1);
    CIntelDisplay* display = Display(kKey);
    EXPECT_NE(display, nullptr) << "no display under 0x00010001";
    return display;
  }

  // From now on Windows shows these adapters, each with a monitor or without one.
  void ShowAdapters(const std::vector<std::pair<const char*, bool>>& adapters) {
    // Starts from an empty fake machine so adapters of an earlier call do not remain.
    Machine() = FakeMachine();
    for (const auto& a : adapters) {
      FakeDevice adapter;
      adapter.name = a.first;
      adapter.id = "PCI\\VEN_8086&DEV_5912";
      // Only adapters flagged true get a Monitor0 child; an adapter without one is passed over
      // when the dual display pairs adapters.
      if (a.second) {
        FakeDevice monitor;
        monitor.name = std::string(a.first) + "\\Monitor0";
        monitor.id = "MONITOR\\EIZ2347\\{jx-test}\\0001";
        adapter.monitors.push_back(monitor);
      }
      Machine().adapters.push_back(adapter);
    }
    // Begins from the real query table and swaps only the adapter enumeration; the old replacement
    // is ended before the new one starts, and the new one lasts until the next call, a reset or
    // the fixture's end.
    SystemQueries queries = SystemQueriesSeam().Real();
    queries.enumDisplayDevicesA = &FakeEnumDisplayDevices;
    queries_.reset();
    queries_.emplace(SystemQueriesSeam(), queries);
  }

  // Matching the full "WriteBlock view_configuration " text keeps out trace lines of other
  // records, such as the configuration list.
  std::vector<std::string> ViewWrites() const {
    return TraceWith("WriteBlock", "WriteBlock view_configuration ");
  }
  std::vector<std::string> ViewReads() const {
    return TraceWith("ReadBlock", "ReadBlock view_configuration ");
  }
  // The place of the first trace line from `from` on that starts with `start`; -1 when none.
  int PlaceOf(const std::string& start, int from = 0) const {
    // Reads the whole trace file on each call. A -1 passed as from becomes a huge size_t, so the
    // loop never runs and -1 comes back: in a chain of searches a missing step makes every later
    // one -1 and the order check fails.
    const std::vector<std::string> lines = ReadTraceLines(TraceFile());
    for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i) {
      if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
    }
    return -1;
  }

  // Empty until ShowAdapters; while engaged it keeps the fake adapter enumeration in place.
  std::optional<ScopedReplacement<SystemQueries>> queries_;
};

}  // namespace

// The lab intel-views.json: from single view the configuration list names the dual display; the
// first two adapters with a monitor get it; after 100 ms the view reads extended, and clone at 1024
// x 768 is written.
TEST_F(IntelViewLabTest, SetViewCloneFromSingleViewActivatesTheDualDisplayThenWritesClone) {
  CIntelDriver driver;
  // The lab is chosen before Loaded, since LoadLib reads it; in intel-views.json the view starts
  // single.
  UseLab("intel-views.json");
  CIntelDisplay* display = Loaded(&driver);
  ASSERT_NE(display, nullptr);
  // Shown after loading, in this order: DISPLAY3 has no monitor, so the two adapters with one,
  // DISPLAY1 and DISPLAY2, must be named as A and B in the activation.
  ShowAdapters({{"\\\\.\\DISPLAY1", true}, {"\\\\.\\DISPLAY3", false}, {"\\\\.\\DISPLAY2", true}});
  // A first byte of 1 asks for clone and 0 for extended, as the later tests use them; a second
  // byte, absent here, is the preference.
  uint8_t configuration[1] = {1};
  EXPECT_EQ(display->SetViewClone(configuration, 1), 1);

  const std::vector<std::string> activations = Trace("WriteConfigurationBlock");
  ASSERT_EQ(activations.size(), 1u);
  SCOPED_TRACE(activations[0]);
  EXPECT_TRUE(Contains(activations[0], " a.name=\\\\.\\DISPLAY1 "));
  EXPECT_TRUE(Contains(activations[0], " b.name=\\\\.\\DISPLAY2 ")) << "DISPLAY3 has no monitor";
  // Each 120-byte block carries its adapter's name, 5, the entry's first value 7, 1 and its own
  // value, 7 for A and 9 for B; memcmp over the 240 bytes also checks every other byte is zero.
  igfx::DisplayActivation expected{};
  const char* names[2] = {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2"};
  for (int i = 0; i < 2; ++i) {
    igfx::ActivationBlock& b = expected.blocks[i];
    b.size = 120;
    PutName(names[i], b.deviceName);
    b.five = 5;
    b.firstValue = 7;
    b.one = 1;
    b.value = i == 0 ? 7 : 9;
  }
  const igfx::DisplayActivation written = RecordOf<igfx::DisplayActivation>(activations[0]);
  EXPECT_EQ(std::memcmp(&written, &expected, sizeof(expected)), 0)
      << "240 bytes: both blocks of the kind-5 entry (7, 9), zero elsewhere";
  // The 100 ms wait after the activation, before the view is read again, is the only sleep.
  EXPECT_EQ(sleeps, std::vector<uint32_t>{100});

  const std::vector<std::string> writes = ViewWrites();
  ASSERT_EQ(writes.size(), 1u);
  const igfx::ViewConfiguration view = RecordOf<igfx::ViewConfiguration>(writes[0]);
  // Mode 3 is clone, 1 single and 5 extended, as the ordered trace lines below show.
  EXPECT_EQ(view.viewMode, 3u);
  for (const igfx::ViewDisplayBlock* b : {&view.a, &view.b}) {
    EXPECT_EQ(b->width, 1024u);
    EXPECT_EQ(b->height, 768u);
  }
  EXPECT_EQ(view.a.displayId, 0x100u);
  EXPECT_EQ(view.b.displayId, 0x200u);
  // Only the sizes change: the edges stay those of kBlocks, where A runs from 1280 to 3200.
  EXPECT_EQ(view.a.right, 3200u) << "the edges stay as read";

  // Each search starts at the place of the step before, so five places found in increasing order
  // prove: read single, list, activate, read extended, write clone.
  const int first = PlaceOf("igfx ReadBlock view_configuration mode=1 ");
  const int list = PlaceOf("igfx ReadBlock configuration_list count=2 entries=3:1:2,5:7:9 ", first);
  const int activation = PlaceOf("igfx WriteConfigurationBlock activation ", list);
  const int again = PlaceOf("igfx ReadBlock view_configuration mode=5 ", activation);
  const int write = PlaceOf("igfx WriteBlock view_configuration mode=3 ", again);
  EXPECT_TRUE(first >= 0 && list > first && activation > list && again > activation &&
              write > again)
      << "read single, list, activate, read extended, write clone: " << first << " " << list << " "
      << activation << " " << again << " " << write;
}

// From single view nothing is written when no dual display can be activated; the list's count
// is held to the 140 entries its record holds.
TEST_F(IntelViewLabTest, FromSingleViewWithoutADualDisplayNothingIsWritten) {
  // Every case starts from a single view with both blocks.
  const std::string single = std::string(R"("mode": 1, )") + kBlocks;
  std::string list140;
  // 139 kind-4 entries, then one of kind 5 with first value 77 as the 140th, the last the record
  // holds: it is found only if all 140 entries are read.
  for (int i = 0; i < 140; ++i)
    list140 +=
        std::string(i ? "," : "") + (i == 139 ? R"({"kind": 5, "first": 77})" : R"({"kind": 4})");
  struct Case {
    const char* what;
    std::string fields;
    bool secondMonitor;
    int result;
    size_t activations;  // lines of method 11
    size_t viewWrites;
    const char* logged;  // empty: anything
  };
  // A count of 1000 is read as 140 entries and the activation succeeds; a count of 4000000000 with
  // one entry is refused and logged; a second adapter without a monitor, a refused list, a refused
  // or failing activation and a view still single afterwards each give 0 with no view written.
  const std::vector<Case> cases = {
      {"no configuration of kind 5",
       Views(single + R"(, "configurations": [{"kind": 3, "first": 1, "second": 2}])"), true, 0, 0,
       0, ""},
      {"a kind-5 entry past the 140 of a count of 1000",
       Views(single + R"(, "configuration_count": 1000, "configurations": [)" + list140 + "]"),
       true, 1, 1, 1,
       "[IntelNODDCDriver::ActivateDualDisplays] the driver lists 1000 configurations; the "
       "first 140 are read.\n"},
      {"a count beyond the entries the list holds",
       Views(single + R"(, "configuration_count": 4000000000, "configurations": [{"kind": 4}])"),
       true, 0, 0, 0, "the driver lists 4000000000 configurations"},
      {"one adapter with a monitor", Views(single + ", " + kDualDisplayList), false, 0, 0, 0, ""},
      {"the list refused",
       Views(single + ", " + kDualDisplayList) +
           R"(, "igfx_failures": [{"method": 43, "record": "configuration_list", "hresult": 1}])",
       true, 0, 0, 0, ""},
      {"the activation refused",
       Views(single + ", " + kDualDisplayList) +
           R"(, "igfx_failures": [{"method": 11, "record": "activation", "hresult": 1}])",
       true, 0, 1, 0, ""},
      {"the activation failing",
       Views(single + ", " + kDualDisplayList) +
           R"(, "igfx_failures": [{"method": 11, "error": 6}])",
       true, 0, 1, 0,
       "[IntelNODDCDriver::ActivateDualDisplays] failed to activate dual display (6).\n"},
      {"a view still single after the activation",
       Views(single + ", " + kDualDisplayList + R"(, "after_activation_mode": 1)"), true, 0, 1, 0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ends the previous case's fake adapters, so this case's LoadLib runs over the real adapter
    // query until ShowAdapters replaces it again.
    queries_.reset();
    Forget();
    CIntelDriver driver;
    CIntelDisplay* display = LoadedDisplay(&driver, c.fields);
    ASSERT_NE(display, nullptr);
    ShowAdapters({{"\\\\.\\DISPLAY1", true}, {"\\\\.\\DISPLAY2", c.secondMonitor}});
    // Counts taken before the call, so only this case's activations and view writes are compared.
    const size_t activations = Trace("WriteConfigurationBlock").size();
    const size_t writes = ViewWrites().size();
    uint8_t configuration[2] = {1, 0};
    EXPECT_EQ(display->SetViewClone(configuration, 2), c.result);
    EXPECT_EQ(Trace("WriteConfigurationBlock").size() - activations, c.activations);
    EXPECT_EQ(ViewWrites().size() - writes, c.viewWrites);
    EXPECT_TRUE(Contains(Logged(), c.logged)) << Logged();
    if (c.result == 1) {
      const igfx::DisplayActivation a =
          RecordOf<igfx::DisplayActivation>(Trace("WriteConfigurationBlock").back());
      // Only the 140th entry is of kind 5, so a first value of 77 shows the bounded list was
      // searched to its end.
      EXPECT_EQ(a.blocks[0].firstValue, 77u) << "the entry the record holds last was chosen";
    }
  }
}

// Extended with Wine's one adapter: the driver's value of display A (method 12) and the
// preference decide whether A and B are exchanged, B then placed right of A.
TEST_F(IntelViewLabTest, ExtendedKeepsOrSwapsTheDisplaysByPreferenceAndTheValueOfDisplayA) {
  struct Case {
    std::vector<uint8_t> configuration;
    const char* aId;
    uint32_t value;
    bool asked;
    bool swapped;
  };
  // The rule the cases trace: with no preference or preference 0 the value is never asked and
  // nothing is exchanged; preference 1 exchanges unless A's value is 2; preference 2 exchanges
  // only when it is 2. A of 0x555 has no listed value, reads as 0 and is exchanged under
  // preference 1.
  const std::vector<Case> cases = {
      {{0, 0}, "0x100", 7, false, false}, {{0}, "0x100", 7, false, false},
      {{0, 1}, "0x100", 2, true, false},  {{0, 1}, "0x100", 7, true, true},
      {{0, 2}, "0x100", 7, true, false},  {{0, 2}, "0x100", 2, true, true},
      {{0, 1}, "0x555", 2, true, true},  // no device 0x555: the value is 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("A ") + c.aId + ", value " + std::to_string(c.value) +
                 ", preference " +
                 std::to_string(c.configuration.size() > 1 ? c.configuration[1] : 0));
    std::string blocks = kBlocks;
    // Puts the case's id in place of A's 0x100; the device values still list only 0x100.
    blocks.replace(blocks.find("0x100"), 5, c.aId);
    CIntelDriver driver;
    CIntelDisplay* display =
        LoadedDisplay(&driver, Views(R"("mode": 5, )" + blocks +
                                     R"(, "device_values": [{"id": "0x100", "value": )" +
                                     std::to_string(c.value) + "}]"));
    ASSERT_NE(display, nullptr);
    const size_t devices = Trace("GetDeviceOfAdapter").size();
    EXPECT_EQ(display->SetViewClone(const_cast<uint8_t*>(c.configuration.data()),
                                    static_cast<int>(c.configuration.size())),
              1);
    // Whether the driver's value of A was asked shows as new GetDeviceOfAdapter lines.
    EXPECT_EQ(Trace("GetDeviceOfAdapter").size() > devices, c.asked);
    EXPECT_TRUE(Trace("WriteConfigurationBlock").empty()) << "extended needs no activation";
    ASSERT_FALSE(ViewReads().empty());
    ASSERT_FALSE(ViewWrites().empty());
    const igfx::ViewConfiguration read = RecordOf<igfx::ViewConfiguration>(ViewReads().back());
    const igfx::ViewConfiguration written = RecordOf<igfx::ViewConfiguration>(ViewWrites().back());
    // Kept displays: the written record equals the read one byte for byte, mode 5 included.
    if (!c.swapped) {
      EXPECT_EQ(std::memcmp(&written, &read, sizeof(read)), 0) << "written as read, mode 5";
      continue;
    }
    EXPECT_EQ(written.viewMode, 5u);
    EXPECT_EQ(written.a.displayId, 0x200u);
    EXPECT_EQ(written.b.displayId, read.a.displayId);
    // After the exchange B, 1280 by 1024, comes first at 0 to 1280, and the old A, 1920 wide,
    // follows right of it at 1280 to 3200; tops stay 0 and bottoms are the heights.
    const uint32_t edges[2][4] = {{0, 1280, 0, 1024}, {1280, 3200, 0, 1080}};
    const igfx::ViewDisplayBlock* blocksWritten[2] = {&written.a, &written.b};
    for (int i = 0; i < 2; ++i) {
      const igfx::ViewDisplayBlock& b = *blocksWritten[i];
      EXPECT_EQ(std::vector<uint32_t>({b.left, b.right, b.top, b.bottom}),
                std::vector<uint32_t>(edges[i], edges[i] + 4))
          << (i == 0 ? "A" : "B");
    }
  }
}

TEST_F(IntelViewLabTest, CloneFromExtendedWritesBothDisplaysAt1024By768WithoutActivation) {
  CIntelDriver driver;
  CIntelDisplay* display = LoadedDisplay(&driver, Views(std::string(R"("mode": 5, )") + kBlocks));
  ASSERT_NE(display, nullptr);
  uint8_t configuration[2] = {1, 2};
  // Clone from an extended view needs no activation, so the preference byte 2 leads to no device
  // value being asked.
  EXPECT_EQ(display->SetViewClone(configuration, 2), 1);
  ASSERT_EQ(ViewWrites().size(), 1u);
  const igfx::ViewConfiguration written = RecordOf<igfx::ViewConfiguration>(ViewWrites()[0]);
  EXPECT_EQ(written.viewMode, 3u);
  EXPECT_EQ(written.a.width, 1024u);
  EXPECT_EQ(written.b.height, 768u);
  EXPECT_TRUE(Trace("WriteConfigurationBlock").empty());
  EXPECT_TRUE(Trace("GetDeviceOfAdapter").empty()) << "a clone asks no display's value";
  EXPECT_TRUE(sleeps.empty());
}

// GetViewClone reads the current view of "\\.\Display1"; the driver's failures give 0 with the
// operation's line (COM failures) or without one.
TEST_F(IntelViewLabTest, TheViewOperationsGiveZeroWhenTheDriverFails) {
  struct Case {
    const char* failure;
    bool get;  // GetViewClone, else SetViewClone({0})
    const char* logged;
  };
  // A failure carrying an error code logs the operation's line with that code; one carrying only
  // an HRESULT gives 0 silently. SetViewClone logs the same text for a failing method 43 or 44.
  const std::vector<Case> cases = {
      {R"([{"method": 4, "record": "current_view", "error": 7}])", true,
       "[IntelNODDCDriver::GetViewClone] failed to get current view mode (7).\n"},
      {R"([{"method": 43, "record": "view_configuration", "error": 8}])", false,
       "[IntelNODDCDriver::SetViewClone] faile to get curent view mode (8).\n"},
      {R"([{"method": 44, "record": "view_configuration", "error": 9}])", false,
       "[IntelNODDCDriver::SetViewClone] faile to get curent view mode (9).\n"},
      {R"([{"method": 43, "record": "view_configuration", "hresult": 1}])", false, ""},
      {R"([{"method": 44, "record": "view_configuration", "hresult": 1}])", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    Forget();
    CIntelDriver driver;
    CIntelDisplay* display = LoadedDisplay(&driver, Views(std::string(R"("mode": 5, )") + kBlocks) +
                                                        ", \"igfx_failures\": " + c.failure);
    ASSERT_NE(display, nullptr);
    uint8_t configuration[1] = {0};
    EXPECT_EQ(
        c.get ? display->GetViewClone(configuration, 1) : display->SetViewClone(configuration, 1),
        0);
    // For silent failures, no line mentioning view mode may appear.
    if (*c.logged != '\0') {
      EXPECT_TRUE(Contains(Logged(), c.logged)) << Logged();
    } else {
      EXPECT_FALSE(Contains(Logged(), "view mode")) << Logged();
    }
  }
  CIntelDriver driver;
  CIntelDisplay* display = LoadedDisplay(&driver, Views(R"("mode": 3)"));
  ASSERT_NE(display, nullptr);
  // A current view of 3 gives 1, yet the caller's four bytes come back as they were.
  uint8_t bytes[4] = {9, 8, 7, 6};
  EXPECT_EQ(display->GetViewClone(bytes, 4), 1);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{9, 8, 7, 6}))
      << "the caller's bytes are not changed";
  // The current view is read through ReadBlockFirstForm with a size field of 120 for the device
  // named \\.\Display1.
  const std::vector<std::string> lines = Trace("ReadBlockFirstForm");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(Contains(lines.back(), "current_view size_field=120 device=\\\\.\\Display1 mode=3 "))
      << lines.back();
}

// The extended block: a size query without a buffer, then the data into a block of that size;
// the caller gets at most its length, and only what was allocated and reported.
TEST_F(IntelViewLabTest, GetColorDataBlockQueriesTheSizeThenReadsTheDataWithinItsBounds) {
  // The ten bytes of the lab's extended_block, the reference for what reaches the caller.
  const std::vector<uint8_t> block = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19};
  struct Case {
    const char* what;
    std::string fields;
    int length;
    int result;
    size_t copied;
    const char* logged;
  };
  const std::string bytes = R"("extended_block": "10 11 12 13 14 15 16 17 18 19")";
  // The caller gets the smaller of its length and the block, 10 of 16 or 3 of 3; a reported size
  // of 0 or 20001 lies outside 1 to 20000 and stops after the size query; a data report of 5000 is
  // held to the 10 allocated, and one of 4 copies only 4.
  const std::vector<Case> cases = {
      {"the whole block", bytes, 16, 1, 10, ""},
      {"a caller's area of 3", bytes, 3, 1, 3, ""},
      {"a size query answering 0", bytes + R"(, "extended_size_report": 0)", 16, 0, 0,
       "[IntelNODDCDriver::GetColorDataBlock] the driver reports a block of 0 bytes; 1 to 20000 "
       "are taken.\n"},
      {"a size query beyond the work area", bytes + R"(, "extended_size_report": 20001)", 16, 0, 0,
       "the driver reports a block of 20001 bytes"},
      {"a data report beyond the allocation", bytes + R"(, "extended_data_report": 5000)", 16, 1,
       10, "the driver reports 5000 bytes of a block of 10; 10 are copied.\n"},
      {"a data report short of the block", bytes + R"(, "extended_data_report": 4)", 16, 1, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Forget();
    CIntelDriver driver;
    CIntelDisplay* display = LoadedDisplay(&driver, Views(c.fields));
    ASSERT_NE(display, nullptr);
    const size_t before = Trace("ReadSizedBlock").size();
    uint8_t buffer[32];
    // Filled with 0xEE so any byte written past the copied count shows.
    std::memset(buffer, 0xEE, sizeof(buffer));
    EXPECT_EQ(display->GetColorDataBlock(buffer, c.length), c.result);
    for (size_t i = 0; i < sizeof(buffer); ++i)
      EXPECT_EQ(buffer[i], i < c.copied ? block[i] : 0xEE) << "byte " << i;
    const std::vector<std::string> calls = Trace("ReadSizedBlock");
    ASSERT_GE(calls.size(), before + 1);
    // The first call is always the size query, asking for 0 bytes.
    EXPECT_TRUE(Contains(calls[before], "extended_block query one=1 ")) << calls[before];
    EXPECT_TRUE(Contains(calls[before], " asked=0 "));
    const bool dataCall = c.result == 1;
    // A data call follows only when the size was taken; a refused size leaves one call.
    ASSERT_EQ(calls.size(), before + (dataCall ? 2 : 1));
    if (dataCall) {
      // asked=10 is the size the query reported.
      EXPECT_TRUE(Contains(calls[before + 1], "extended_block data one=1 read_flag=1 asked=10 "))
          << calls[before + 1];
      // The driver keeps the whole block even when the caller got only 3 or 4 of its bytes.
      EXPECT_EQ(driver.ExtendedBlock(), block);
    }
    EXPECT_TRUE(Contains(Logged(), c.logged)) << Logged();
  }
}

// The data call of the extended block must answer HRESULT 0 with error code 0; the size query
// is judged by its HRESULT alone. A driver that answers with an error code fills the block all
// the same: nothing of it reaches the caller.
TEST_F(IntelViewLabTest, AFailingExtendedBlockGivesZeroAndWritingOneSendsNothing) {
  struct Case {
    const char* what;
    const char* failures;
    int result;
    const char* errorText;
  };
  // A COM failure gives 0 with the error text UNKNOWN ERROR; error code 5 on both calls gives 0,
  // while on the size query alone it gives 1, since only the data call is judged by its error
  // code.
  const std::vector<Case> cases = {
      {"a COM failure", R"([{"method": 45, "record": "extended_block"}])", 0, "UNKNOWN ERROR"},
      {"HRESULT 0 with error code 5 on both calls",
       R"([{"method": 45, "record": "extended_block", "hresult": 0, "error": 5}])", 0, ""},
      {"HRESULT 0 with error code 5 on the size query only",
       R"([{"method": 45, "record": "extended_block", "hresult": 0, "error": 5, "times": 1}])", 1,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CIntelDriver driver;
    CIntelDisplay* display = LoadedDisplay(
        &driver, Views(R"("extended_block": "01 02")") + R"(, "igfx_failures": )" + c.failures);
    ASSERT_NE(display, nullptr);
    const size_t before = Trace("ReadSizedBlock").size();
    uint8_t buffer[8] = {};
    EXPECT_EQ(display->GetColorDataBlock(buffer, 8), c.result);
    // The zeroed buffer stays zero whenever the result is 0.
    EXPECT_EQ(buffer[0], c.result == 1 ? 0x01 : 0x00);
    EXPECT_EQ(buffer[1], c.result == 1 ? 0x02 : 0x00);
    EXPECT_EQ(driver.LastErrorText(), c.errorText);
    const std::vector<std::string> calls = Trace("ReadSizedBlock");
    // Only the cases with no error text trace both calls: the size query still reports 2 bytes
    // despite error 5.
    if (c.errorText[0] == '\0') {
      ASSERT_EQ(calls.size(), before + 2) << "the size query, then the data";
      EXPECT_TRUE(Contains(calls[before], " size=2 hr=0x0 error=0x5")) << calls[before];
      EXPECT_TRUE(
          Contains(calls[before + 1], c.result == 1 ? " hr=0x0 error=0x0" : " hr=0x0 error=0x5"))
          << calls[before + 1];
    }
    EXPECT_EQ(display->SetColorDataBlock(buffer, 8), 0);
  }
  EXPECT_TRUE(Trace("Method").empty()) << "method 46 is never called";
}

// The devices of an adapter are asked for as long as the driver lists them, up to 16: a
// driver that lists more is not believed beyond them, and the line says where the walk stopped
// (whether a 17th is there is never asked).
TEST_F(IntelViewLabTest, FindIntelDisplayUidAsksAtMost16DevicesOfAnAdapter) {
  // Seventeen monitors whose device ids run up from 0x100, so 0x10F is the 16th and 0x110 the
  // 17th; the view fields go right after the opening brace as top-level lab fields.
  std::string text = IntelLabWithMonitors(17);
  text.insert(
      1, Views(R"("device_values": [{"id": "0x10F", "value": 9}, {"id": "0x110", "value": 9}])") +
             ",");
  UseLabText(text);
  CIntelDriver driver;
  ASSERT_EQ(driver.LoadLib(), 1);
  EXPECT_EQ(driver.FindIntelDisplayUid(0x100), 2u) << "the stand-in's default value";
  EXPECT_EQ(driver.FindIntelDisplayUid(0x10F), 9u) << "the 16th device";
  EXPECT_FALSE(Contains(Logged(), "devices"));
  const size_t before = Trace("GetDeviceOfAdapter").size();
  // 0x110 would be the 17th: the walk asks 16 devices, finds no match, gives 0 and logs where it
  // stopped.
  EXPECT_EQ(driver.FindIntelDisplayUid(0x110), 0u) << "the 17th is not asked for";
  EXPECT_EQ(Trace("GetDeviceOfAdapter").size() - before, 16u);
  EXPECT_TRUE(Contains(
      Logged(), "[CIntelDriver::FindIntelDisplayUid] \\\\.\\DISPLAY1 stopped after 16 devices.\n"))
      << Logged();
}

// Without the driver's interface every view and block operation gives 0; the view operations
// say why.
TEST(IntelViewDriver, AnUnconnectedBackEndRefusesTheViewAndBlockOperations) {
  // The global may hold text from an earlier run in the same process, so it is emptied first.
  g_unconnectedLog.clear();
  TempDir logDir;
  // PRINTD names a log file in a temporary directory, and the sink for PRINTD is replaced so each
  // line also reaches RecordUnconnected.
  ScopedEnvironmentVariable printd("PRINTD", logDir.File("sdk.log").c_str());
  ScopedReplacement<SdkLogSink> record(SdkLogSinkSeam(), "PRINTD", &RecordUnconnected);
  CIntelDriver driver;
  // The display is wired to a driver whose LoadLib never ran, so the driver has no interface.
  CIntelDisplay display;
  display.SetDriver(&driver);
  std::string data("\x01", 1);
  EXPECT_EQ(driver.GetViewClone(&display, &data), 0);
  EXPECT_EQ(driver.SetViewClone(&display, &data), 0);
  EXPECT_EQ(driver.ActivateDualDisplays(), 0);
  EXPECT_EQ(driver.FindIntelDisplayUid(0x100), 0u);
  uint8_t buffer[16] = {};
  EXPECT_EQ(display.GetColorDataBlock(buffer, 16), 0);
  // A null buffer or a negative length also gives 0.
  EXPECT_EQ(display.GetColorDataBlock(nullptr, 16), 0);
  EXPECT_EQ(display.GetColorDataBlock(buffer, -1), 0);
  EXPECT_EQ(display.SetColorDataBlock(buffer, 16), 0);
  // Only the two view operations log why, and their text names GetEdid.
  for (const char* line : {"[IntelNODDCDriver::GetViewClone] GetEdid is not supported.\n",
                           "[IntelNODDCDriver::SetViewClone] GetEdid is not supported.\n"}) {
    EXPECT_TRUE(Contains(g_unconnectedLog, line)) << line << "in:\n" << g_unconnectedLog;
  }
}
