// The Intel back-end's view rules: the clone and extended arrangements of a view
// configuration, the dual-display entry chosen from the driver's list (its count held to the
// record), the activation and current-view records, and the bounds of an extended block's copy.
#include "backends/intel/view/intel_view_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

igfx::ViewDisplayBlock Block(uint32_t id, uint32_t w, uint32_t h, uint32_t left, uint32_t right) {
  igfx::ViewDisplayBlock b;
  std::memset(&b, 0xA5, sizeof(b));  // the fields nobody touches keep what they hold
  b.displayId = id;
  b.width = w;
  b.height = h;
  b.left = left;
  b.right = right;
  b.top = 0;
  b.bottom = h;
  return b;
}

// Extended: A (id 0x100, 1920 x 1080) right of B (id 0x200, 1280 x 1024).
igfx::ViewConfiguration ExtendedRecord() {
  igfx::ViewConfiguration r{};
  r.viewMode = igfx::view_mode::kExtended;
  r.a = Block(0x100, 1920, 1080, 1280, 3200);
  r.b = Block(0x200, 1280, 1024, 0, 1280);
  return r;
}

void SetEdges(igfx::ViewDisplayBlock* b, uint32_t left, uint32_t right, uint32_t top,
              uint32_t bottom) {
  b->left = left;
  b->right = right;
  b->top = top;
  b->bottom = bottom;
}

bool SameBytes(const igfx::ViewConfiguration& x, const igfx::ViewConfiguration& y) {
  return std::memcmp(&x, &y, sizeof(x)) == 0;
}

std::string NameText(const uint16_t (&name)[igfx::kViewNameUnits]) {
  std::string text;
  for (uint16_t unit : name) text.push_back(unit == 0 ? '.' : static_cast<char>(unit));
  return text;
}

}  // namespace

// Preference 0 keeps the record without asking for the value; 1 keeps A first when A's value
// is 2, 2 when it is another; every other case swaps the blocks whole and puts B right of A.
TEST(IntelViewRulesTest, ExtendedKeepsOrSwapsTheBlocksByPreferenceAndTheValueOfDisplayA) {
  struct Case {
    int preference;
    uint32_t uid;
    bool asked;
    bool swapped;
  };
  for (const Case& c : {Case{0, 2, false, false}, Case{0, 7, false, false}, Case{1, 2, true, false},
                        Case{1, 7, true, true}, Case{1, 0, true, true}, Case{2, 7, true, false},
                        Case{2, 0, true, false}, Case{2, 2, true, true}, Case{3, 2, true, true},
                        Case{3, 7, true, true}}) {
    SCOPED_TRACE("preference " + std::to_string(c.preference) + ", value " + std::to_string(c.uid));
    const igfx::ViewConfiguration read = ExtendedRecord();
    igfx::ViewConfiguration r = read;
    std::vector<uint32_t> asked;
    intel_view::ArrangeViews(&r, c.preference, [&](uint32_t id) {
      asked.push_back(id);
      return c.uid;
    });
    EXPECT_EQ(asked, c.asked ? std::vector<uint32_t>{0x100} : std::vector<uint32_t>{});
    if (!c.swapped) {
      EXPECT_TRUE(SameBytes(r, read)) << "the record stays as read";
      continue;
    }
    igfx::ViewConfiguration expected = read;
    expected.a = read.b;
    expected.b = read.a;
    SetEdges(&expected.a, 0, 1280, 0, 1024);
    SetEdges(&expected.b, 1280, 3200, 0, 1080);
    EXPECT_TRUE(SameBytes(r, expected)) << "B, 1920 wide, now right of A, 1280 wide";
    EXPECT_EQ(r.viewMode, igfx::view_mode::kExtended);
  }
}

TEST(IntelViewRulesTest, AnyOtherModeBecomesCloneAt1024By768OnBothDisplays) {
  for (uint32_t mode : {igfx::view_mode::kClone, igfx::view_mode::kSingle, 0u, 9u}) {
    SCOPED_TRACE(mode);
    igfx::ViewConfiguration r = ExtendedRecord();
    r.viewMode = mode;
    igfx::ViewConfiguration expected = r;
    expected.viewMode = igfx::view_mode::kClone;
    expected.a.width = expected.b.width = 1024;
    expected.a.height = expected.b.height = 768;
    bool asked = false;
    intel_view::ArrangeViews(&r, 1, [&](uint32_t) {
      asked = true;
      return 2u;
    });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(SameBytes(r, expected)) << "only the mode and the sizes change; edges stay";
  }
}

// The driver's count is untrusted: the record holds 140 entries, and no more are read.
TEST(IntelViewRulesTest, TheFirstDualDisplayEntryIsLookedForAmongTheCountedEntriesUpTo140) {
  struct Case {
    const char* what;
    uint32_t count;
    std::vector<std::pair<size_t, uint32_t>> kinds;  // entry index, kind
    int chosen;                                      // index, -1: none
  };
  const std::vector<Case> cases = {
      {"an empty list", 0, {{0, 5}}, -1},
      {"the first of two kind-5 entries", 4, {{0, 3}, {2, 5}, {3, 5}}, 2},
      {"a kind-5 entry past the count", 2, {{0, 1}, {2, 5}}, -1},
      {"the last entry the record holds", 1000, {{139, 5}}, 139},
      {"a count of 2^32 - 1 without one", 0xFFFFFFFFu, {{0, 4}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    igfx::ConfigurationList list{};
    list.count = c.count;
    for (size_t i = 0; i < igfx::ConfigurationList::kCapacity; ++i)
      list.entries[i] = {0, static_cast<uint32_t>(i), static_cast<uint32_t>(100 + i)};
    for (const auto& k : c.kinds) list.entries[k.first].kind = k.second;
    EXPECT_EQ(intel_view::ListedEntries(list), std::min<size_t>(c.count, 140));
    const igfx::ConfigurationEntry* entry = intel_view::FirstDualDisplayEntry(list);
    if (c.chosen < 0) {
      EXPECT_EQ(entry, nullptr);
    } else {
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry - list.entries, c.chosen);
    }
  }
}

TEST(IntelViewRulesTest, TheActivationNamesBothAdaptersWithTheChosenEntrysValues) {
  const igfx::ConfigurationEntry entry{5, 7, 9};
  const std::u16string longName(45, u'x');
  const igfx::DisplayActivation r = intel_view::ActivationOf(entry, u"\\\\.\\DISPLAY1", longName);
  const uint32_t values[2][2] = {{7, 7}, {7, 9}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const igfx::ActivationBlock& b = r.blocks[i];
    EXPECT_EQ(b.size, 120u);
    EXPECT_EQ(b.five, 5u);
    EXPECT_EQ(b.firstValue, values[i][0]);
    EXPECT_EQ(b.one, 1u);
    EXPECT_EQ(b.value, values[i][1]);
    for (uint8_t byte : b.reserved) EXPECT_EQ(byte, 0);
  }
  EXPECT_EQ(NameText(r.blocks[0].deviceName), "\\\\.\\DISPLAY1" + std::string(28, '.'));
  EXPECT_EQ(NameText(r.blocks[1].deviceName), std::string(40, 'x')) << "40 units at most";
}

TEST(IntelViewRulesTest, TheCurrentViewRequestNamesDisplay1) {
  const igfx::CurrentViewRecord r = intel_view::CurrentViewRequest();
  EXPECT_EQ(r.size, 120u);
  EXPECT_EQ(NameText(r.deviceName), "\\\\.\\Display1" + std::string(28, '.'));
  for (uint8_t byte : r.driverFilled) EXPECT_EQ(byte, 0);
}

// A size query's answer is taken when it is 1 to the caller's area; a copy is the least of
// what was allocated, the driver's report on the data call and the caller's area.
TEST(IntelViewRulesTest, TheExtendedBlockIsHeldToItsAllocationAndTheCallersArea) {
  struct Size {
    uint32_t reported;
    bool accepted;
  };
  for (const Size& c : {Size{0, false}, Size{1, true}, Size{20000, true}, Size{20001, false},
                        Size{0xFFFFFFFFu, false}}) {
    EXPECT_EQ(intel_view::ExtendedSizeAccepted(c.reported, 20000), c.accepted) << c.reported;
  }
  struct Copy {
    size_t allocated;
    uint32_t reported;
    size_t area;
    size_t copied;
  };
  for (const Copy& c : {Copy{10, 10, 20000, 10}, Copy{10, 5000, 20000, 10}, Copy{10, 4, 20000, 4},
                        Copy{10, 0xFFFFFFFFu, 20000, 10}, Copy{300, 300, 100, 100}}) {
    EXPECT_EQ(intel_view::ExtendedCopySize(c.allocated, c.reported, c.area), c.copied)
        << c.allocated << " " << c.reported << " " << c.area;
  }
}
