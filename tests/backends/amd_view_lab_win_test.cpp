// The AMD back-end's view operations against the ADL stand-in's display configuration: the
// configurations GetViewClone saves, and SetViewClone's clone edit, its 2-second wait and the
// configurations it must leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/amd/adl_loader.h"
#include "backends/amd/amd_driver.h"
#include "tests/backends/amd_test_lab_win.h"

namespace {

// The combined back-end with its saved configurations in view.
class ViewedAmdDriver : public CAMDDriver {
 public:
  using CAMDEnumDriver::SavedClone;
  using CAMDEnumDriver::SavedOther;
  using CAMDNODDCDriver::ApplyClone;
};

// Raw bytes of the records, so saved configurations are compared byte for byte, including record
// types that have no operator==.
template <class Record>
std::vector<uint8_t> BytesOf(const std::vector<Record>& records) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(records.data());
  return std::vector<uint8_t>(bytes, bytes + records.size() * sizeof(Record));
}

bool Contains(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// Load picks the lab, optionally with an "adl_display_maps" member inserted, loads the library
// through the combined driver and returns the display under key 0x00010001, which is logical index
// 0 with adapter 1.
class AmdViewLabTest : public AmdLabTest {
 protected:
  CAMDDisplay* Load(const std::string& lab, const std::string& maps = "") {
    if (maps.empty()) {
      UseLab(lab);
    } else {
      UseLabWith(lab, "\"adl_display_maps\": " + maps);
    }
    // Loading again makes the library read the lab anew, so each Load sees the maps just chosen;
    // each enumeration also empties the saved configurations.
    EXPECT_EQ(driver_.LoadLib(), 1);
    CAMDDisplay* display = Display(0x10001);
    EXPECT_NE(display, nullptr) << "no display under 0x00010001";
    return display;
  }

  // The first byte is the requested state: 1 asks for a clone, while 0 and 2 are states other than
  // clone.
  int Request(CAMDDisplay* display, uint8_t state) {
    uint8_t request[4] = {state, 0, 0, 0};
    return display->SetViewClone(request, sizeof(request));
  }

  ViewedAmdDriver driver_;
};

const char* const kExtended = "amd-extended.json";

}  // namespace

TEST_F(AmdViewLabTest, GetViewCloneSavesTheConfigurationByItsFirstMap) {
  // amd-extended.json has two maps of one target each, which is no clone, so the configuration is
  // saved as the other one and the clone list stays empty.
  CAMDDisplay* display = Load(kExtended);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetViewClone(nullptr, 0), 1);
  EXPECT_TRUE(Contains(Trace("ADL_Display_DisplayMapConfig_Get").back(),
                       "adapter=0 options=1 maps=2 map0=[display=0 targets=1 first=0 mask=0x8 "
                       "value=0x0] map1=[display=1 targets=1 first=1 mask=0x8 value=0x0] "
                       "targets=2 "));
  EXPECT_EQ(driver_.SavedOther().maps.size(), 2u);
  EXPECT_EQ(driver_.SavedOther().targets.size(), 2u);
  EXPECT_TRUE(driver_.SavedClone().maps.empty()) << "a configuration that is no clone";

  // One map over targets 1 and 0 marked as a clone: it is saved as the clone, and its
  // modeDisplayIndex is 1, the first target listed.
  display = Load(kExtended, R"([{"adapter": 0, "targets": [1, 0], "clone": true}])");
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(driver_.SavedOther().maps.empty()) << "each enumeration empties the lists";
  EXPECT_EQ(display->GetViewClone(nullptr, 0), 1);
  ASSERT_EQ(driver_.SavedClone().maps.size(), 1u);
  EXPECT_EQ(driver_.SavedClone().maps[0].modeDisplayIndex, 1);
  EXPECT_EQ(driver_.SavedClone().targets.size(), 2u);
  EXPECT_TRUE(driver_.SavedOther().maps.empty());

  // No display map at all: ADL answered, nothing is saved.
  display = Load(kExtended, "[]");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetViewClone(nullptr, 0), 1);
  EXPECT_TRUE(driver_.SavedClone().maps.empty() && driver_.SavedOther().maps.empty());

  // With the Get entry made to fail, GetViewClone reports failure rather than saving anything.
  UseLabFailing(kExtended, R"([{"entry": "ADL_Display_DisplayMapConfig_Get"}])");
  ASSERT_EQ(driver_.LoadLib(), 1);
  EXPECT_EQ(Display(0x10001)->GetViewClone(nullptr, 0), 0);
}

// A configuration that is no clone replaces the saved other one and leaves the clone saved
// earlier as it was.
TEST_F(AmdViewLabTest, GetViewCloneOfAnotherConfigurationLeavesTheSavedCloneAlone) {
  CAMDDisplay* display = Load(kExtended);
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->GetViewClone(nullptr, 0), 1);
  // Saves the extended configuration, makes a clone through SetViewClone, then saves that clone,
  // so both lists hold known records.
  const AmdDisplayConfig extended = driver_.SavedOther();
  ASSERT_EQ(extended.maps.size(), 2u);
  ASSERT_EQ(Request(display, 1), 1);
  ASSERT_EQ(display->GetViewClone(nullptr, 0), 1);
  const AmdDisplayConfig clone = driver_.SavedClone();
  ASSERT_EQ(clone.maps.size(), 2u);
  ASSERT_NE(clone.maps[0].mapValue & adl::kDisplayMapClone, 0);

  // The library's configuration becomes the extended one again.
  auto set = g_adlTable.Get<adl::DisplayMapConfigSetFunction>(adl::kDisplayDisplayMapConfigSet);
  ASSERT_NE(set, nullptr);
  // A copy, since the Set entry takes non-const pointers: 2 maps and 2 targets on adapter 0.
  AmdDisplayConfig back = extended;
  ASSERT_EQ(set(0, 2, back.maps.data(), 2, back.targets.data()), adl::kOk);
  EXPECT_EQ(display->GetViewClone(nullptr, 0), 1);
  EXPECT_EQ(BytesOf(driver_.SavedOther().maps), BytesOf(extended.maps));
  EXPECT_EQ(BytesOf(driver_.SavedOther().targets), BytesOf(extended.targets));
  EXPECT_EQ(BytesOf(driver_.SavedClone().maps), BytesOf(clone.maps)) << "the clone is kept";
  EXPECT_EQ(BytesOf(driver_.SavedClone().targets), BytesOf(clone.targets));
}

// Counts beyond the arrays the library allocated are held to what the arrays hold.
TEST_F(AmdViewLabTest, TheConfigurationsCountsAreHeldToTheArraysTheLibraryAllocated) {
  // The failure switch makes the library report 1000 records more than it allocated, 1002 for
  // arrays of 2.
  UseLabFailing(kExtended, R"([{"entry": "ADL_Display_DisplayMapConfig_Get", "overcount": 1000}])");
  ASSERT_EQ(driver_.LoadLib(), 1);
  CAMDDisplay* display = Display(0x10001);
  ASSERT_NE(display, nullptr);
  Forget();
  EXPECT_EQ(display->GetViewClone(nullptr, 0), 1);
  EXPECT_TRUE(Contains(Trace("ADL_Display_DisplayMapConfig_Get").back(),
                       "reported_maps=1002 reported_targets=1002"));
  EXPECT_EQ(driver_.SavedOther().maps.size(), 2u);
  EXPECT_EQ(driver_.SavedOther().targets.size(), 2u);
  // The first line caps both counts at 256; each count is then held again to its block of 2
  // records, one line for the maps and one for the targets.
  EXPECT_EQ(Logged(),
            "[CAti3Driver::GetViewClone] 1002 maps and 1002 targets reported; at most 256 are "
            "read\n"
            "[CAti3Driver::GetViewClone] the library reported 1002 records in a block of 2; only "
            "those are read\n"
            "[CAti3Driver::GetViewClone] the library reported 1002 records in a block of 2; only "
            "those are read\n");
  EXPECT_EQ(Request(display, 1), 1);
  // The edit sent afterwards carries only the 2 records that were read, not the reported 1002.
  EXPECT_TRUE(Contains(Trace("ADL_Display_DisplayMapConfig_Set").back(), "adapter=0 maps=2 "))
      << "the edit carries the records there are";
}

// Without DisplayMapConfig_Set the clone edit is neither made nor sent.
TEST_F(AmdViewLabTest, WithoutTheSetEntryNoCloneIsAppliedOrRequested) {
  CAMDDisplay* display = Load(kExtended);
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->GetViewClone(nullptr, 0), 1);
  AmdDisplayConfig config = driver_.SavedOther();
  const std::vector<uint8_t> before = BytesOf(config.maps);
  // A copy of the shared table without the Set entry; the replacement puts the shared table back
  // when the test ends.
  AdlTable without = g_adlTable;
  without.entries[adl::kDisplayDisplayMapConfigSet] = nullptr;
  ScopedReplacement<AdlTable> table(g_adlTable, without);
  sleeps.clear();
  Forget();
  // ApplyClone refuses before touching the configuration, so its bytes are unchanged and one line
  // names the missing entry.
  EXPECT_EQ(driver_.ApplyClone(&config), 0);
  EXPECT_EQ(BytesOf(config.maps), before) << "nothing edited";
  EXPECT_EQ(Logged(),
            "[CAti3Driver::SetViewClone] the library has no ADL_Display_DisplayMapConfig_Set\n");
  Forget();
  // The request stops after logging its call: no "Start method", no Set call and no wait.
  EXPECT_EQ(Request(display, 1), 0);
  EXPECT_EQ(Logged(), "[CAti3Driver::SetViewClone] call\n") << "no start without the entries";
  EXPECT_TRUE(Trace("ADL_Display_DisplayMapConfig_Set").empty());
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(AmdViewLabTest, ATwoMapExtendedConfigurationBecomesACloneAfterTwoSeconds) {
  CAMDDisplay* display = Load(kExtended);
  ASSERT_NE(display, nullptr);
  sleeps.clear();
  Forget();
  EXPECT_EQ(Request(display, 1), 1);
  EXPECT_EQ(Logged(),
            "[CAti3Driver::SetViewClone] call\n[CAti3Driver::SetViewClone] Start method\n");
  const std::vector<std::string> sets = Trace("ADL_Display_DisplayMapConfig_Set");
  ASSERT_EQ(sets.size(), 1u);
  SCOPED_TRACE(sets[0]);
  // The expected edit: map 0 becomes display 1 with both targets, mask 0xF and value 0x8, map 1
  // gets value 0x8, and both targets point at map 0.
  EXPECT_TRUE(Contains(sets[0],
                       "adapter=0 maps=2 map0=[display=1 targets=2 first=0 mask=0xF value=0x8] "
                       "map1=[display=1 targets=1 first=1 mask=0x8 value=0x8] targets=2 "
                       "target0=[display=0 adapter=0 physical=0 map=0] "
                       "target1=[display=1 adapter=0 physical=0 map=0] map_bytes=00 00 00 00"));
  EXPECT_TRUE(Contains(sets[0], " status=0"));
  // One wait of 2000 ms after the edit, recorded in sleeps rather than slept.
  EXPECT_EQ(sleeps, std::vector<uint32_t>{2000});
  EXPECT_FALSE(Trace("ADL_Adapter_Primary_Get").empty());

  // Now the configuration is a clone: the next request saves it and brings it back.
  EXPECT_EQ(Request(display, 1), 1);
  // The second request saves the configuration as a clone and sends the same edit again.
  ASSERT_EQ(driver_.SavedClone().maps.size(), 2u);
  EXPECT_TRUE(Contains(Trace("ADL_Display_DisplayMapConfig_Set").back(),
                       "map0=[display=1 targets=2 first=0 mask=0xF value=0x8] "));
}

TEST_F(AmdViewLabTest, SetViewCloneWritesNothingItCannotMakeAClone) {
  const struct {
    const char* what;
    const char* lab;
    std::string maps;
    uint8_t state;
  } cases[] = {
      {"one map of two targets", kExtended, R"([{"adapter": 0, "targets": [0, 1]}])", 1},
      {"a single target", "amd.json", "", 1},
      {"no display map", kExtended, "[]", 1},
      {"a state other than clone", kExtended, "", 0},
      {"a state other than clone", kExtended, "", 2},
  };
  // For every case nothing is written and no wait is recorded, whatever the lab's maps or the
  // state asked for.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CAMDDisplay* display = Load(c.lab, c.maps);
    ASSERT_NE(display, nullptr);
    sleeps.clear();
    EXPECT_EQ(Request(display, c.state), 0);
    EXPECT_TRUE(Trace("ADL_Display_DisplayMapConfig_Set").empty());
    EXPECT_TRUE(sleeps.empty());
  }
  CAMDDisplay* display = Load(kExtended);
  ASSERT_NE(display, nullptr);
  // A null request of length 0 is refused.
  EXPECT_EQ(display->SetViewClone(nullptr, 0), 0) << "an empty request";

  UseLabFailing(kExtended, R"([{"entry": "ADL_Display_DisplayMapConfig_Set"}])");
  ASSERT_EQ(driver_.LoadLib(), 1);
  sleeps.clear();
  EXPECT_EQ(Request(Display(0x10001), 1), 0) << "ADL refused the edit";
  EXPECT_TRUE(Contains(Trace("ADL_Display_DisplayMapConfig_Set").back(), "FAILED"));
  // The 2000 ms wait still follows the Set call even when ADL refuses the edit.
  EXPECT_EQ(sleeps, std::vector<uint32_t>{2000});
}
