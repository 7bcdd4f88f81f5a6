/*
 * Checks how back-end objects are found and kept. CreateDriver looks a name up in the registry's
 * fixed table, returns the same object on each call for that name, and updates LastDriverName only
 * on success. A CScopedDriverRegistry swaps in an empty table and restores the previous one when
 * it ends. CDriverSingleton makes its object on first use and registers one exit handler through a
 * replaceable registrar. After that handler has run, it makes a new object without registering
 * another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sdk/display_system.h"
#include "sdk/driver_registry.h"
#include "sdk/driver_singleton.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/sdk/support/test_driver.h"
#include "tests/support/scoped_replacement.h"

namespace {

class DriverRegistryTest : public ::testing::Test {
 protected:
  CScopedDriverRegistry registry_;  // empty until SetUp enters the test back-ends
  void SetUp() override { InstallTestDrivers(); }
  CHVODisplaySystem system_;
};

TEST_F(DriverRegistryTest, EachNameGivesOneObjectWithItsApiName) {
  // Listed in kNames order, so entry i is the API name of kNames[i].
  const char* const apiNames[] = {"INTEL API", "INTEL NODDC API", "INTEL DDC API",
                                  "NV3 API",   "NV3 NODDC API",   "NV3 DDC API",
                                  "ATI3 API",  "ATI3 NODDC API",  "ATI3 DDC API"};
  std::vector<CDriver*> seen;
  for (int i = 0; i < CDriverRegistry::kNameCount; ++i) {
    const std::string name = CDriverRegistry::kNames[i];
    SCOPED_TRACE(name);
    CDriver* first = system_.CreateDriver(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(system_.CreateDriver(name), first);
    EXPECT_EQ(system_.LastDriverName(), name);
    std::string apiName;
    EXPECT_EQ(first->GetDriverName(&apiName), 1);
    EXPECT_EQ(apiName, apiNames[i]);
    for (CDriver* other : seen) EXPECT_NE(other, first);
    seen.push_back(first);
  }
}

TEST_F(DriverRegistryTest, OtherNamesGiveNullAndKeepTheLastName) {
  ASSERT_NE(system_.CreateDriver("amd"), nullptr);
  // Lookup is exact and case-sensitive: changed case, extra spaces, a partial name and the empty
  // string all fail, and a failure leaves the last name as it was.
  for (const char* name : {"NVIDIA", "nvidia ", " intel", "amd_DDCCI", "smsc", "", "intel_"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(system_.CreateDriver(name), nullptr);
    EXPECT_EQ(system_.LastDriverName(), "amd");
  }
}

TEST_F(DriverRegistryTest, RegisterRefusesNamesOutsideTheTable) {
  // Register accepts only names in kNames.
  EXPECT_FALSE(DriverRegistry().Register("geforce", DriverRegistry().Find("nvidia")));
  EXPECT_EQ(system_.CreateDriver("geforce"), nullptr);
}

CDriver* NoDriver() { return nullptr; }

TEST_F(DriverRegistryTest, AScopedRegistryStartsEmptyAndHandsTheTableBack) {
  std::vector<DriverInstanceFunction> before;
  // The factories in force before the scope, compared with those in force after it ends.
  for (const char* name : CDriverRegistry::kNames) before.push_back(DriverRegistry().Find(name));
  {
    CScopedDriverRegistry empty;  // a lookup fills no table of the SDK's own
    for (const char* name : CDriverRegistry::kNames) {
      SCOPED_TRACE(name);
      EXPECT_EQ(system_.CreateDriver(name), nullptr);
    }
    EXPECT_TRUE(system_.LastDriverName().empty());
    EXPECT_EQ(ServiceDriverInstance(), nullptr);
    // Both this name registration and the service factory below are dropped when the scope ends.
    ASSERT_TRUE(DriverRegistry().Register("amd", NoDriver));
    DriverRegistry().RegisterService(before[0]);
  }
  for (int i = 0; i < CDriverRegistry::kNameCount; ++i) {
    SCOPED_TRACE(CDriverRegistry::kNames[i]);
    ASSERT_NE(before[i], nullptr);
    EXPECT_EQ(DriverRegistry().Find(CDriverRegistry::kNames[i]), before[i]);
  }
  EXPECT_EQ(DriverRegistry().Service(), nullptr) << "what the scope registered goes with it";
}

// A back-end class that counts its objects, for the holder's life cycle.
struct CountingDriver : CTestDriver {
  static inline int alive = 0;
  static inline int constructed = 0;
  CountingDriver() : CTestDriver("COUNT API", 1, 0) { ++alive, ++constructed; }
  ~CountingDriver() override { --alive; }
};

std::vector<void (*)()> g_handlers;
// Collects exit handlers instead of passing them on, so the test can run one as the process end
// would.
int RecordHandler(void (*handler)()) {
  g_handlers.push_back(handler);
  return 0;
}

TEST(DriverSingletonTest, CreatesOnceDestroysAtExitAndRecreatesWithoutNewHandler) {
  using Holder = CDriverSingleton<CountingDriver>;
  ScopedReplacement<DriverExitRegistrar> registrar(DriverExitRegistrarSeam(), &RecordHandler);
  g_handlers.clear();

  CDriver* first = Holder::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Holder::Instance(), first);
  EXPECT_EQ(CountingDriver::constructed, 1);
  ASSERT_EQ(g_handlers.size(), 1u);

  g_handlers[0]();  // as at process exit
  // Running the handler destroys the object and marks the holder destroyed.
  EXPECT_EQ(CountingDriver::alive, 0);
  EXPECT_TRUE(Holder::Destroyed());
  EXPECT_EQ(Holder::Peek(), nullptr);

  CDriver* again = Holder::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(Holder::Recreated());
  EXPECT_FALSE(Holder::Destroyed());
  EXPECT_EQ(CountingDriver::constructed, 2);
  EXPECT_EQ(g_handlers.size(), 1u) << "a recreated back-end gets no exit handler";

  // Destroys the second object so that none outlives the test.
  Holder::DestroyInstance();
  EXPECT_EQ(CountingDriver::alive, 0);
}

}  // namespace
