/*
 * Exercises the display-map bookkeeping that a back-end driver shares with the global display
 * system, and the zero answers a back-end gets for operations it does not override. The fixture
 * points g_displaySystem at a local CHVODisplaySystem for each test's lifetime, enters the test
 * back-ends, and picks the one registered as "nvidia". Its AddDisplay, ClearDisplays and
 * EnumerateDisplays calls therefore land in system_, whose map and iteration the tests inspect. A
 * separate test without the fixture builds a back-end with only the required overrides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sdk/display_system.h"
#include "sdk/driver.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/sdk/support/test_display.h"
#include "tests/sdk/support/test_driver.h"
#include "tests/support/scoped_replacement.h"

namespace {

class DriverTest : public ::testing::Test {
 protected:
  CScopedDriverRegistry registry_;  // empty until SetUp enters the test back-ends
  void SetUp() override {
    InstallTestDrivers();
    // SetUp runs after all members are built, so by now g_displaySystem already points at system_.
    driver_ = TestDriver("nvidia");
  }

  CHVODisplaySystem system_;
  // Declared after system_, so it is built after system_ and torn down before it, and the global
  // never points at a destroyed system while the fixture lives.
  ScopedReplacement<CHVODisplaySystem*> globalSystem_{g_displaySystem, &system_};
  CTestDriver* driver_ = nullptr;
};

TEST_F(DriverTest, AddDisplayKeepsTheFirstDisplayForAKey) {
  auto first = std::make_shared<CTestDisplay>(0x10001);
  auto second = std::make_shared<CTestDisplay>(0x10001);
  // Both adds answer 1 even though the second key is a duplicate; the assertions below show which
  // display the map holds.
  EXPECT_EQ(driver_->AddDisplay(0x10001, first), 1);
  EXPECT_EQ(driver_->AddDisplay(0x10001, second), 1);
  ASSERT_EQ(system_.Displays().size(), 1u);
  EXPECT_EQ(system_.Displays().begin()->second.get(), first.get());
  // A count of 1 means only this test's own pointer to the second display remains.
  EXPECT_EQ(second.use_count(), 1) << "the dropped display is not kept";
}

TEST_F(DriverTest, MapRunsByOutputNumberThenCardNumber) {
  // Port key: output number in the high word, card number in the low word.
  for (int key : {0x20001, 0x10002, 0x30001, 0x10001}) {
    driver_->AddDisplay(key, std::make_shared<CTestDisplay>(key));
  }
  std::vector<int> order;
  // GetFirstDisplay starts the system's own iteration cursor and GetNextDisplay advances it,
  // giving nullptr past the end.
  for (HVOSDK::IDisplay* d = system_.GetFirstDisplay(); d != nullptr;
       d = system_.GetNextDisplay()) {
    order.push_back(d->GetPortNo());
  }
  EXPECT_EQ(order, (std::vector<int>{0x10001, 0x10002, 0x20001, 0x30001}));
}

TEST_F(DriverTest, ClearDisplaysEmptiesTheMapAndResetsTheIteration) {
  // Clearing answers 1 even when there is nothing to clear.
  EXPECT_EQ(driver_->ClearDisplays(), 1) << "on an empty map";
  auto display = std::make_shared<CTestDisplay>(0x10001);
  driver_->AddDisplay(0x10001, display);
  // Starting the iteration first lets the test check that clearing resets the cursor as well as
  // the map.
  ASSERT_NE(system_.GetFirstDisplay(), nullptr);
  EXPECT_EQ(driver_->ClearDisplays(), 1);
  EXPECT_TRUE(system_.Displays().empty());
  EXPECT_EQ(display.use_count(), 1);
  EXPECT_EQ(system_.GetCurrentDisplay(), nullptr);
  EXPECT_EQ(system_.GetNextDisplay(), nullptr);
}

TEST_F(DriverTest, MapOperationsFailWithoutADisplaySystem) {
  {
    // For this block only, the global display system is null, so both map operations must answer
    // 0.
    ScopedReplacement<CHVODisplaySystem*> none(g_displaySystem, nullptr);
    EXPECT_EQ(driver_->ClearDisplays(), 0);
    EXPECT_EQ(driver_->AddDisplay(1, std::make_shared<CTestDisplay>(1)), 0);
  }
  // Once the fixture's system is back in force, a null display is still refused and nothing enters
  // the map.
  EXPECT_EQ(driver_->AddDisplay(1, nullptr), 0);
  EXPECT_TRUE(system_.Displays().empty());
}

TEST_F(DriverTest, OwnOperationsInsideEnumerationDoNotBlock) {
  // The test back-end is scripted to add one display and, in the middle of its own enumeration, to
  // call its own SendCommand.
  driver_->displaysToAdd = {{0x10001, std::make_shared<CTestDisplay>(0x10001)}};
  driver_->duringEnumeration = [](CTestDriver* self) {
    std::string payload = "\x51\x82\x01\x10";
    self->SendCommand(nullptr, &payload);
  };
  // An answer of 1 plus one recorded SendCommand shows that the nested call completed rather than
  // waiting on the enumeration in progress.
  EXPECT_EQ(driver_->EnumerateDisplays(), 1);
  EXPECT_EQ(driver_->Calls("SendCommand"), 1);
  ASSERT_EQ(system_.Displays().size(), 1u);
  // The added display is tied back to the driver that enumerated it.
  EXPECT_EQ(system_.Displays().begin()->second->GetDriver(), driver_);
}

// A back-end that overrides only what must be overridden: every other operation answers 0.
class MinimalDriver : public CDriver {
 public:
  // These seven overrides are all that MinimalDriver defines, so every call in the test below
  // reaches CDriver's own defaults.
  int EnumerateDisplays() override { return 0; }
  int LoadLib() override { return 0; }
  void UnloadLib() override {}
  int GetCardInfo(int, CardInfo*) override { return 0; }
  int GetEdid(CDisplay*, uint8_t*, int*) override { return 0; }
  int GetDriverInfo(DriverInfo*) override { return 0; }
  int AssignDisplayName(CDisplay*, std::string) override { return 0; }
};

TEST(DriverDefaultsTest, UnsupportedOperationsReturnZero) {
  MinimalDriver driver;
  std::string bytes = "ab";
  // Distinct starting values let one sum, 7 + 8 + 9 = 24, show that none of the three
  // out-parameters was written.
  int a = 7, b = 8, c = 9;
  uint8_t buffer[16] = {};
  EXPECT_EQ(driver.SendCommand(nullptr, &bytes), 0);
  EXPECT_EQ(driver.SendCommandNoCrc(nullptr, &bytes), 0);
  EXPECT_EQ(driver.SendCommandRaw(nullptr, &bytes), 0);
  EXPECT_EQ(driver.GetData(nullptr, &bytes), 0);
  EXPECT_EQ(driver.GetRange(nullptr, 0x10, &a, &b, &c), 0);
  EXPECT_EQ(driver.ProbeDdcCi(nullptr), 0);
  EXPECT_EQ(driver.UseHWI2C(), 0);
  EXPECT_EQ(driver.QueryOption(), 0);
  EXPECT_EQ(driver.QueryDisplayOption(nullptr), 0);
  EXPECT_EQ(driver.ReadHWI2C(nullptr, buffer, &a, 1), 0);
  EXPECT_EQ(driver.SetGammaRamp(nullptr, &bytes), 0);
  EXPECT_EQ(driver.IsHighLevelApiOnly(), 0);
  EXPECT_EQ(driver.GetDriverType(), 0);
  // Besides answering 0, no default may alter the bytes passed in.
  EXPECT_EQ(bytes, "ab");
  EXPECT_EQ(a + b + c, 24) << "outputs stay untouched";
}

}  // namespace
