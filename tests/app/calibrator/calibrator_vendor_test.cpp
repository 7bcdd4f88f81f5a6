/*
 * Checks how API and driver names map to vendors. CalibratorVendorForApiName finds the
 * case-sensitive markers NV3, INTEL and ATI3 anywhere in the name, the first in its table order
 * winning. WrapperVendorForDriverName matches vendor words in any case, a later table entry
 * overriding an earlier one.
 */
#include "app/calibrator/calibrator_vendor.h"

#include <gtest/gtest.h>

#include <string>

#include "app/displays/wrapper_vendor.h"

namespace {

TEST(CalibratorVendor, ApiNamesChooseTheCalibratorCaseSensitivelyInTableOrder) {
  struct Case {
    const char* name;
    CalibratorVendor vendor;
  };
  const Case cases[] = {
      {"NV3 DDC API", CalibratorVendor::kNVidia}, {"nv3", CalibratorVendor::kNone},
      {"ABCNV3", CalibratorVendor::kNVidia},      {"INTEL CUI", CalibratorVendor::kIntel},
      {"Intel", CalibratorVendor::kNone},         {"ATI3 ADL", CalibratorVendor::kATI},
      {"ATI", CalibratorVendor::kNone},           {"ATI3 INTEL", CalibratorVendor::kIntel},
      {"INTEL NV3", CalibratorVendor::kNVidia},   {"", CalibratorVendor::kNone},
  };
  // "ATI3 INTEL" gives Intel and "INTEL NV3" gives NVidia whatever the markers' place in the
  // string, since NV3 is checked before INTEL and INTEL before ATI3.
  for (const Case& c : cases) EXPECT_EQ(c.vendor, CalibratorVendorForApiName(c.name)) << c.name;
}

TEST(WrapperVendor, TheLastVendorWordInTableOrderDecidesWhateverTheCase) {
  struct Case {
    const char* name;
    WrapperVendor vendor;
  };
  const Case cases[] = {
      {"NVIDIA NVAPI", WrapperVendor::kNVidia}, {"AMD ADL", WrapperVendor::kAMD},
      {"Intel CUI", WrapperVendor::kIntel},     {"intel nvidia", WrapperVendor::kIntel},
      {"nvidia amd", WrapperVendor::kAMD},      {"AMD and INTEL and NVIDIA", WrapperVendor::kIntel},
      {"NV3 DDC API", WrapperVendor::kNone},    {"", WrapperVendor::kNone},
  };
  // With the order NVIDIA, AMD, Intel, the last matching entry decides, so "AMD and INTEL and
  // NVIDIA" is Intel; "NV3" is no vendor word here.
  for (const Case& c : cases) EXPECT_EQ(c.vendor, WrapperVendorForDriverName(c.name)) << c.name;
}

TEST(WrapperVendor, ToLowerCaseChangesOnlyAsciiCapitals) {
  std::string text = "AbZ09_\xC4x";
  ToLowerCase(text);
  // The byte 0xC4 is left as it is; only A to Z are lowered.
  EXPECT_EQ("abz09_\xC4x", text);
}

}  // namespace
