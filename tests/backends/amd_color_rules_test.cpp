// The AMD display's colour rules: the 48-byte gamut record and the vendor record it lives in,
// the re-gamma records built from a GDI ramp with their clamp, and the clone edits of the
// display configuration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "backends/amd/color/amd_display_config.h"
#include "backends/amd/color/amd_gamut_record.h"
#include "backends/amd/color/amd_regamma.h"
#include "colormath/akima_spline_interpolation.h"
#include "colormath/transfer_curves.h"

namespace {

const EncodeCurve kSrgbEncode = [](double x) { return SrgbEncodeDouble(x); };

struct Ramp {
  uint16_t channel[3][256];
};

// Fills all three channels with the same per-index value. Taking a plain function pointer means
// only captureless lambdas can be passed.
Ramp RampOf(uint16_t (*value)(int m)) {
  Ramp ramp;
  for (int c = 0; c < 3; ++c) {
    for (int m = 0; m < 256; ++m) ramp.channel[c][m] = value(m);
  }
  return ramp;
}

// Reads the 32-bit word at a byte offset as signed, so that out-of-range results expected as 0
// compare as int32.
int32_t WordAt(const VendorGamutRecord& record, size_t offset) {
  return static_cast<int32_t>(RecordWord(record, offset));
}

}  // namespace

// An entry is the clamped value times 65535, truncated. For example, 0.5 gives 32767.5, stored as
// 32767, and 0.99999 gives 65534.34, stored as 65534. 1e-9 survives the clamp but truncates to
// entry 0.
TEST(AmdRegammaTest, TheClampTakesNanAndEverythingNotAboveZeroToZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double in;
    double clamped;
    uint16_t entry;
  } cases[] = {
      {nan, 0, 0},   {-nan, 0, 0},    {-inf, 0, 0},      {-0.25, 0, 0},
      {0, 0, 0},     {-0.0, 0, 0},    {0.5, 0.5, 32767}, {0.99999, 0.99999, 65534},
      {1, 1, 65535}, {1.5, 1, 65535}, {inf, 1, 65535},   {1e-9, 1e-9, 0},
  };
  for (const auto& c : cases) {
    // Tags each failure with its input, since the cases share one loop.
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ClampRegammaValue(c.in), c.clamped);
    EXPECT_EQ(RegammaEntry(c.in), c.entry);
  }
}

// An identity ramp (257 × m reaches 65535 exactly at m = 255) should come out as 65535 times the
// sRGB encoding of i/255, truncated. The two bounds allow only a floor: for an exact value of
// 1234.7 the entry must be 1234.
TEST(AmdRegammaTest, TheIdentityRampBecomesTheSrgbEncodingTruncated) {
  const Ramp identity = RampOf([](int m) { return static_cast<uint16_t>(257 * m); });
  const adl::RegammaR1 r1 = BuildRegammaFromRamp(identity.channel, kSrgbEncode);
  EXPECT_EQ(r1.feature, 16);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(r1.ramp[c][0], 0) << c;
    for (int i = 1; i < 256; ++i) {
      const double exact = 65535.0 * SrgbEncodeDouble(i / 255.0);
      EXPECT_LE(r1.ramp[c][i], exact + 1e-6) << "truncated, never rounded up: " << c << " " << i;
      EXPECT_GT(r1.ramp[c][i], exact - 1.0) << c << " " << i;
    }
  }
  // The encoding of 1 is 1, so the last entry reaches full scale.
  EXPECT_EQ(r1.ramp[0][255], 65535);
  for (uint8_t b : r1.tail) EXPECT_EQ(b, 0);
}

// A ramp that climbs steeply to full scale at its last two entries: the spline's end (a parabola
// through the last three knots) rises above full scale between them, and those entries are full
// scale, never wrapped.
TEST(AmdRegammaTest, AnOvershootBetweenKnotsIsClampedToFullScale) {
  // The ramp climbs 250 per step up to 63250 at entry 253, then jumps 2285 to 65535 at entries 254
  // and 255. That corner is what makes the spline rise above 1.
  const Ramp corner =
      RampOf([](int m) { return static_cast<uint16_t>(m >= 254 ? 65535 : m * 250); });
  // Fits the same spline independently so that each expected entry can be computed rather than
  // hard-coded.
  std::vector<double> knots(256), values(256);
  for (int m = 0; m < 256; ++m) {
    knots[m] = m / 255.0;
    values[m] = corner.channel[0][m] / 65535.0;
  }
  AkimaSplineInterpolation spline;
  spline.Fit(knots, values);
  const adl::RegammaR1 r1 = BuildRegammaFromRamp(corner.channel, kSrgbEncode);
  int over = 0;
  for (int i = 0; i < 256; ++i) {
    // Exact equality is asserted below, so the sample point goes through the same float roundings.
    // A double-only point could move a borderline entry by one.
    const float t = static_cast<float>(SrgbEncodeDouble(static_cast<float>(i / 255.0)));
    const double v = spline.Evaluate(t);
    if (v > 1) {
      ++over;
      // Only channel 1 is checked, since RampOf makes all channels equal.
      EXPECT_EQ(r1.ramp[1][i], 65535) << i;
    } else {
      // Below full scale, a negative spline value becomes 0 and anything else is truncated, the
      // same rule as RegammaEntry.
      EXPECT_EQ(r1.ramp[1][i], static_cast<uint16_t>((v > 0 ? v : 0) * 65535)) << i;
    }
  }
  // Guards against the test passing vacuously if the spline never overshoots.
  EXPECT_GT(over, 0) << "the ramp must overshoot somewhere for this test to mean anything";
}

TEST(AmdRegammaTest, WithoutResamplingTheRampIsCopiedAsItStands) {
  // A falling ramp, so the copy cannot match by accident with a zero-filled or identity result.
  const Ramp ramp = RampOf([](int m) { return static_cast<uint16_t>(65535 - 13 * m); });
  const adl::RegammaR1 r1 = RegammaR1OfRamp(ramp.channel);
  EXPECT_EQ(r1.feature, 0) << "the back-end sets the feature word";
  EXPECT_EQ(std::memcmp(r1.ramp, ramp.channel, sizeof(r1.ramp)), 0);
}

// Each byte holds its own offset, so a little-endian word read at offset k shows which bytes it
// came from. The reference comes from bytes 0 to 3, and the gamut data from bytes 12 to 55, with
// the feature mask at 12 and customGamut[0] at 32.
TEST(AmdGamutRecordTest, TheVendorRecordCarriesTheReferenceAndTheGamutData) {
  VendorGamutRecord vendor;
  for (size_t i = 0; i < sizeof(vendor.bytes); ++i) vendor.bytes[i] = static_cast<uint8_t>(i);
  const AMDGamutRecord record = AmdGamutOf(vendor);
  EXPECT_EQ(record.gamutReference, 0x03020100);
  EXPECT_EQ(record.data.featureMask, 0x0F0E0D0C);
  EXPECT_EQ(record.data.customGamut[5], 0x37363534) << "bytes 52 to 55";

  // Prefilling with 0xEE shows every byte that PutAmdGamut leaves untouched.
  VendorGamutRecord back;
  std::memset(back.bytes, 0xEE, sizeof(back.bytes));
  PutAmdGamut(record, &back);
  EXPECT_EQ(std::memcmp(back.bytes, vendor.bytes, 4), 0);
  EXPECT_EQ(std::memcmp(back.bytes + 12, vendor.bytes + 12, 44), 0);
  // Samples both ends of the untouched gaps: bytes 4 to 11, and 56 through to the end of the
  // record.
  for (size_t i : {size_t{4}, size_t{11}, size_t{56}, size_t{151}}) EXPECT_EQ(back.bytes[i], 0xEE);
}

TEST(AmdGamutRecordTest, AColourSpaceGamutHoldsItsChromaticitiesTimesTenThousand) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The input runs red, green, blue and then white, each as an x and y pair. The record stores
  // white first, at 24 and 28, then the primaries from 32 to 52.
  const float xy[8] = {0.64f, 0.33f, 0.3f, 0.6f, 0.15f, 3e6f, nan, 0.25f};
  const VendorGamutRecord record = ColorSpaceGamut(xy);
  EXPECT_EQ(WordAt(record, 0), 1);
  EXPECT_EQ(WordAt(record, 12), 3);
  EXPECT_EQ(WordAt(record, 16), 0) << "no predefined gamut";
  EXPECT_EQ(WordAt(record, 20), 0) << "no predefined white point";
  EXPECT_EQ(WordAt(record, 24), 0) << "a white x that is no number";
  EXPECT_EQ(WordAt(record, 28), 2500);
  // Scaling truncates: 0.64f times 10000 lands just under 6400.
  EXPECT_EQ(WordAt(record, 32), 6399) << "0.64f is a little below 0.64";
  EXPECT_EQ(WordAt(record, 36), 3300);
  EXPECT_EQ(WordAt(record, 40), 3000);
  EXPECT_EQ(WordAt(record, 44), 6000);
  EXPECT_EQ(WordAt(record, 48), 1500);
  // A product outside int32 is stored as 0 rather than wrapped. A NaN is stored the same way.
  EXPECT_EQ(WordAt(record, 52), 0) << "3e6 x 10000 lies outside the int32 range";
  for (size_t i = 56; i < sizeof(record.bytes); ++i) EXPECT_EQ(record.bytes[i], 0) << i;
}

namespace {

// `maps` maps of one target each over displays 0, 1, ...; target t in map t.
AmdDisplayConfig Extended(int maps) {
  // Every map and target uses adapter 3, so a clone edit that rewrites an adapter index to 0 is
  // visible.
  AmdDisplayConfig config;
  for (int i = 0; i < maps; ++i) {
    adl::DisplayMap map{};
    map.mapIndex = i;
    map.modeAdapterIndex = 3;
    map.modeDisplayIndex = i;
    map.targetCount = 1;
    map.firstTarget = i;
    config.maps.push_back(map);
    adl::DisplayTarget target{};
    target.displayIndex = i;
    target.adapterIndex = 3;
    target.physicalAdapterIndex = 3;
    target.mapIndex = i;
    config.targets.push_back(target);
  }
  return config;
}

// Compares raw bytes, so a change to any field, even one no test names, counts as a difference.
bool SameBytes(const AmdDisplayConfig& a, const AmdDisplayConfig& b) {
  return a.maps.size() == b.maps.size() && a.targets.size() == b.targets.size() &&
         std::memcmp(a.maps.data(), b.maps.data(), a.maps.size() * sizeof(adl::DisplayMap)) == 0 &&
         std::memcmp(a.targets.data(), b.targets.data(),
                     a.targets.size() * sizeof(adl::DisplayTarget)) == 0;
}

}  // namespace

// The first map takes both of the first two targets and target 1's display. Maps 0 and 1 get value
// 0x8, and target 1 is moved into map 0 with adapter indices 0.
TEST(AmdDisplayConfigTest, TwoMapsBecomeACloneOfTheFirstTwoTargets) {
  AmdDisplayConfig config = Extended(3);
  ASSERT_TRUE(ConvertToClone(&config));
  const adl::DisplayMap& first = config.maps[0];
  EXPECT_EQ(first.modeDisplayIndex, 1) << "target 1's display";
  EXPECT_EQ(first.targetCount, 2);
  EXPECT_EQ(first.firstTarget, 0);
  EXPECT_EQ(first.mapMask, 0xF);
  EXPECT_EQ(first.mapValue, 0x8);
  EXPECT_EQ(first.modeAdapterIndex, 3) << "kept";
  EXPECT_EQ(config.maps[1].mapValue, 0x8);
  EXPECT_EQ(config.maps[1].targetCount, 1) << "kept";
  EXPECT_EQ(config.maps[2].mapValue, 0) << "only maps 0 and 1 change";
  const adl::DisplayTarget& second = config.targets[1];
  EXPECT_EQ(second.adapterIndex, 0);
  EXPECT_EQ(second.physicalAdapterIndex, 0);
  EXPECT_EQ(second.mapIndex, 0);
  EXPECT_EQ(second.displayIndex, 1) << "kept";
  EXPECT_EQ(config.targets[0].adapterIndex, 3) << "target 0 is kept";
  EXPECT_TRUE(IsCloneConfig(config));
}

// A single map already holding two targets is still rejected. Conversion needs at least two maps
// and two targets, and a rejected edit must leave every byte unchanged.
TEST(AmdDisplayConfigTest, FewerThanTwoMapsOrTargetsStayAsTheyAre) {
  AmdDisplayConfig oneMap = Extended(2);
  oneMap.maps.pop_back();
  oneMap.maps[0].targetCount = 2;
  AmdDisplayConfig oneTarget = Extended(2);
  oneTarget.targets.pop_back();
  for (AmdDisplayConfig* config : {&oneMap, &oneTarget}) {
    const AmdDisplayConfig before = *config;
    EXPECT_FALSE(ConvertToClone(config));
    EXPECT_TRUE(SameBytes(*config, before));
  }
  AmdDisplayConfig none;
  EXPECT_FALSE(ConvertToClone(&none));
  EXPECT_FALSE(IsCloneConfig(none));
}

// Saved map 1 carries 0x8 together with another bit, so the test checks that the clone bit is
// matched as a bit. Map 2 also has it, but only the first match is used.
TEST(AmdDisplayConfigTest, ASavedCloneComesBackIntoMapZeroAndTheFirstTargets) {
  AmdDisplayConfig saved = Extended(3);
  saved.maps[1].mapValue = 0x8 | 0x1;
  saved.maps[1].modeDisplayIndex = 7;
  saved.maps[2].mapValue = 0x8;
  for (adl::DisplayTarget& t : saved.targets) t.displayIndex += 10;
  AmdDisplayConfig current = Extended(2);
  ASSERT_TRUE(RestoreClone(saved, &current));
  EXPECT_EQ(current.maps[0].modeDisplayIndex, 7) << "the first saved map with the clone bit";
  EXPECT_EQ(current.maps[1].mapValue, 0) << "the other maps are kept";
  ASSERT_EQ(current.targets.size(), 2u) << "as many targets as the current configuration has";
  EXPECT_EQ(current.targets[0].displayIndex, 10);
  EXPECT_EQ(current.targets[1].displayIndex, 11);

  // With no saved map carrying the clone bit, the current configuration must come back
  // byte-for-byte the same.
  AmdDisplayConfig noClone = Extended(2);
  const AmdDisplayConfig before = current;
  EXPECT_FALSE(RestoreClone(noClone, &current));
  EXPECT_TRUE(SameBytes(current, before));
  AmdDisplayConfig empty;
  EXPECT_FALSE(RestoreClone(saved, &empty));
}

// Covers a negative count, a null array and an overlong count. Each yields an empty or capped side
// while the other side is copied independently, and a zero count with a valid pointer yields
// nothing.
TEST(AmdDisplayConfigTest, CopiesBelieveNoNegativeCountNullArrayOrTooLongAnswer) {
  const AmdDisplayConfig two = Extended(2);
  std::vector<adl::DisplayMap> many(kMaxConfigRecords + 5);
  const struct {
    int32_t mapCount;
    const adl::DisplayMap* maps;
    int32_t targetCount;
    const adl::DisplayTarget* targets;
    size_t expectMaps;
    size_t expectTargets;
  } cases[] = {
      {2, two.maps.data(), 2, two.targets.data(), 2, 2},
      {-1, two.maps.data(), 1, two.targets.data(), 0, 1},
      {2, nullptr, 2, two.targets.data(), 0, 2},
      {1, two.maps.data(), 2, nullptr, 1, 0},
      {kMaxConfigRecords + 5, many.data(), 0, two.targets.data(), kMaxConfigRecords, 0},
  };
  for (const auto& c : cases) {
    const AmdDisplayConfig copy = CopyDisplayConfig(c.mapCount, c.maps, c.targetCount, c.targets);
    EXPECT_EQ(copy.maps.size(), c.expectMaps);
    EXPECT_EQ(copy.targets.size(), c.expectTargets);
  }
}
