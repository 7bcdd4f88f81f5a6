/*
 * Checks FillDriverInfo and the capability words. The fill writes the API name, the type id and
 * the flags, and leaves the version and reserved bytes as the caller set them.
 */
#include "sdk/driver_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct FillCase {
  const char* apiName;
  int32_t callerFlags;
  int32_t flags;
  bool orFlags;
  std::string expectedName;  // the first 32 name bytes, as written
  int32_t expectedFlags;
};

TEST(DriverInfoTest, FillWritesNameTypeAndFlags) {
  const std::string longName(40, 'N');
  // With orFlags the flags are ORed into the caller's, otherwise they replace them: 0x7 gives way
  // to the nvidia word, 0x1 stays beside the amd word, and a 40-character name keeps its first 32.
  const FillCase cases[] = {
      {"NV3 API", 0x7, driver_caps::kNvidia, false, "NV3 API", driver_caps::kNvidia},
      {"ATI3 API", 0x1, driver_caps::kAmd, true, "ATI3 API", driver_caps::kAmd | 0x1},
      {"ATI3 NODDC API", 0x40000000, driver_caps::kAmdNoDdc, true, "ATI3 NODDC API",
       0x40000000 | driver_caps::kAmdNoDdc},
      {longName.c_str(), 0, 1, false, std::string(32, 'N'), 1},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.apiName);
    DriverInfo info{};
    std::memset(info.name, 'x', sizeof(info.name));
    info.version = 100;
    info.capabilityFlags = c.callerFlags;
    info.reserved[55] = 0x5A;
    FillDriverInfo(&info, c.apiName, driver_type::kAmd, c.flags, c.orFlags);
    EXPECT_EQ(std::string(info.name, strnlen(info.name, sizeof(info.name))), c.expectedName);
    EXPECT_EQ(info.capabilityFlags, c.expectedFlags);
    EXPECT_EQ(info.typeId, driver_type::kAmd);
    EXPECT_EQ(info.version, 100);
    EXPECT_EQ(info.reserved[55], 0x5A);
  }
}

TEST(DriverInfoTest, HardwareI2cBitIsOnlyInTheAmdDdcWords) {
  // Of these five words, only the two amd ones carry the hardware I2C bit.
  EXPECT_TRUE(driver_caps::kAmdDdc & driver_caps::kHardwareI2C);
  EXPECT_TRUE(driver_caps::kAmd & driver_caps::kHardwareI2C);
  EXPECT_FALSE(driver_caps::kNvidia & driver_caps::kHardwareI2C);
  EXPECT_FALSE(driver_caps::kIntel & driver_caps::kHardwareI2C);
  EXPECT_FALSE(driver_caps::kService & driver_caps::kHardwareI2C);
}

}  // namespace
