// The engine's native primaries from the display's own chromaticity texts (display-information
// codes 126 to 129 of the cached EDID), as the vendor displays hand them over.
#include <gtest/gtest.h>

#include "colorengine/color_math_display.h"
#include "sdk/display_info_codes.h"
#include "tests/colorengine/color_engine_fixture_win.h"
#include "tests/edid/edid_fixture.h"
#include "tests/sdk/ddcci_test_fixture.h"

namespace {

using ChromaticityDisplayInfoTest = ddcci_test::DdcciTest;

}  // namespace

// The EDID carries sRGB chromaticities and is set as the cached EDID. For kind 0 to 3 (red, green,
// blue, white), the display-information text is handed to ParseChromaticity, which must return 0.
// The native primaries then hold the three-decimal values of those texts, so the white point is
// 0.312 and 0.329.
TEST_F(ChromaticityDisplayInfoTest, TheFourTextsGiveTheNativePrimaries) {
  EdidBlock edid = edid_fixture::Make("GSM");
  edid_fixture::SetSrgbChromaticity(edid);
  SetEdid(edid);
  MarkSlot(true);
  TestColorEngine engine(&display_);
  const uint32_t codes[4] = {display_info::kRedChromaticity, display_info::kGreenChromaticity,
                             display_info::kBlueChromaticity, display_info::kWhitePoint};
  for (int kind = 0; kind < 4; ++kind) {
    char text[20] = {};
    // size carries the buffer's capacity of 20 into GetDisplayInfo.
    int size = sizeof(text);
    ASSERT_EQ(display_.GetDisplayInfo(static_cast<int>(codes[kind]), text, &size), 1) << kind;
    EXPECT_EQ(engine.ParseChromaticity(kind, text), 0) << text;
  }
  GamutXyY primaries{};
  engine.GetNativePrimaries(&primaries);
  EXPECT_FLOAT_EQ(primaries.rx, 0.640f);
  EXPECT_FLOAT_EQ(primaries.ry, 0.330f);
  EXPECT_FLOAT_EQ(primaries.gx, 0.300f);
  EXPECT_FLOAT_EQ(primaries.gy, 0.600f);
  EXPECT_FLOAT_EQ(primaries.bx, 0.150f);
  EXPECT_FLOAT_EQ(primaries.by, 0.060f);
  EXPECT_FLOAT_EQ(primaries.wx, 0.312f);
  EXPECT_FLOAT_EQ(primaries.wy, 0.329f);
}
