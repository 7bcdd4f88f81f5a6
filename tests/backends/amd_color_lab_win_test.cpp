// The AMD display's colour operations against the ADL stand-in: the colour engine it creates
// over a data source installed through the factory seam, the gamut records and re-gamma ramps
// it sends (read from the stand-in's trace), the raw gamut and re-gamma operations, and what a
// refusing library or a short record gives.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "backends/amd/amd_driver.h"
#include "backends/amd/color/amd_gamut_record.h"
#include "backends/amd/color/amd_regamma.h"
#include "colorengine/vendor/ati_color_math_display.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "colormath/transfer_curves.h"
#include "tests/backends/amd_test_lab_win.h"
#include "tests/backends/one_space_source_win.h"
#include "tests/sdk/support/gdi_ramp_recorder.h"
#include "tests/support/trace_fields.h"

namespace {

// Colour spaces are selected under this prefixed name, while the data source lists the space as
// "Warm".
constexpr const char* kWarm = "ColorProfileData_Warm";

// A colour space "Warm": a correction, a D50 target white in values 9..11 and a ramp.
ColorSpaceRecord WarmSpace() {
  // Values 0 to 8 are the correction, and values 9 to 11 are the D50 white's XYZ (0.9642, 1.0,
  // 0.8249).
  ColorSpaceRecord record{};
  const float m[12] = {0.92f, 0.05f, 0.01f, 0.02f,   0.9f, 0.03f,
                       0.0f,  0.03f, 0.8f,  0.9642f, 1.0f, 0.8249f};
  std::memcpy(record.gamutValues, m, sizeof(m));
  for (int c = 0; c < 3; ++c) {
    // Entry i of channel c is 200 i + c. Channel 2 therefore ends at 200 × 255 + 2 = 51002, which
    // fits in 16 bits, and the three channels stay distinct.
    for (int i = 0; i < 256; ++i) record.ramp.channel[c][i] = static_cast<uint16_t>(200 * i + c);
  }
  return record;
}

bool Contains(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// The ramp of a traced re-gamma record (its bytes 4 to 1539).
std::vector<uint16_t> RampOf(const std::string& line) {
  // Entries are little-endian byte pairs, low byte first. A record shorter than 1540 bytes gives
  // fewer than 768 entries, which the size checks then catch.
  const std::vector<uint8_t> bytes = TraceFieldBytes(line, "record");
  std::vector<uint16_t> ramp;
  for (size_t i = 4; i + 1 < bytes.size() && i < 1540; i += 2)
    ramp.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
  return ramp;
}

// The three channels flattened in channel order into 768 entries, the layout that RampOf(line)
// returns.
std::vector<uint16_t> RampOf(const uint16_t (&ramp)[3][256]) {
  return std::vector<uint16_t>(&ramp[0][0], &ramp[0][0] + 768);
}

GammaRampRecord RampRecord(uint16_t (*value)(int c, int i)) {
  GammaRampRecord record{};
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 256; ++i) record.ramp[c][i] = value(c, i);
  }
  return record;
}

GammaRampRecord IdentityRamp() {
  // 257 i maps 0 to 255 onto the whole 16-bit range: 257 × 255 = 65535.
  return RampRecord([](int, int i) { return static_cast<uint16_t>(257 * i); });
}

// The trace's text of the gamut a vendor record carries ("mask=0x3 gamut=0 ... blue=x,y").
std::string GamutText(const VendorGamutRecord& record) {
  // The fields as the trace prints them, with the mask in upper-case hex. The trailing space ends
  // the blue y value, so a match cannot stop partway into a longer number.
  const AMDGamutRecord gamut = AmdGamutOf(record);
  const adl::GamutData& g = gamut.data;
  std::ostringstream text;
  text << "reference=" << gamut.gamutReference << " mask=0x" << std::hex << std::uppercase
       << g.featureMask << std::dec << " gamut=" << g.predefinedGamut
       << " white_point=" << g.predefinedWhitePoint << " white=" << g.customWhitePoint[0] << ","
       << g.customWhitePoint[1] << " red=" << g.customGamut[0] << "," << g.customGamut[1]
       << " green=" << g.customGamut[2] << "," << g.customGamut[3] << " blue=" << g.customGamut[4]
       << "," << g.customGamut[5] << " ";
  return text.str();
}

// Tests against the lab's ADL: driver_ enumerates the lab displays, GDI ramp writes are recorded
// in gdiRamps_, and every display's data source offers the one space "Warm".
class AmdColorLabTest : public AmdLabTest {
 protected:
  // LoadLib of `driver` and the display under 0x00010001.
  CAMDDisplay* LoadFirstDisplay(CAMDEnumDriver* driver) {
    // EXPECT rather than ASSERT because the helper returns a value; the callers ASSERT on the
    // pointer.
    EXPECT_EQ(driver->LoadLib(), 1);
    CAMDDisplay* display = Display(0x10001);
    EXPECT_NE(display, nullptr) << "no display under 0x00010001";
    return display;
  }

  // LoadLib and InitColorMath(mode) of the display under 0x00010001.
  CAMDDisplay* ColourReadyDisplay(int mode = 0) {
    // A null display ends the helper here, and the callers' ASSERT_NE reports it.
    CAMDDisplay* display = LoadFirstDisplay(&driver_);
    if (display == nullptr) return nullptr;
    // The mode decides what SetColorSpace writes, as the colour-mode test shows.
    EXPECT_EQ(display->InitColorMath(mode), 1);
    EXPECT_EQ(display->IsColorMathReady(), 1);
    return display;
  }

  // An empty string when the entry was never called, so a Contains check on it fails.
  std::string Last(const std::string& entry) const {
    const std::vector<std::string> lines = Trace(entry);
    return lines.empty() ? std::string() : lines.back();
  }

  CAMDDriver driver_;
  ScopedGdiRampRecorder gdi_;
  // A reference into the recorder. It can be bound here because members are initialised in
  // declaration order, after gdi_.
  std::vector<RecordedRampWrite>& gdiRamps_ = gdi_.Writes();
  // The data source of every display while a test runs: one colour space.
  ScopedOneSpaceSource source_{
      {"Warm", WarmSpace(), {0.65f, 0.33f, 0.30f, 0.61f, 0.15f, 0.06f, 0.3134f, 0.3291f}}};
};

}  // namespace

// A resampled identity ramp is the sRGB encoding: entry i is 65535 times the encoding of
// i / 255, truncated.
TEST_F(AmdColorLabTest, AResampledIdentityRampSendsTheSrgbEncodingInTheR1Record) {
  CAMDDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  const GammaRampRecord identity = IdentityRamp();
  // With 1 as the second argument the ramp is resampled through the sRGB encoding before it goes
  // out as an R1 record.
  EXPECT_EQ(display->SetGammaRamp(&identity, 1), 0) << "the re-gamma operations give 0";
  const std::string line = Last("ADL_Display_RegammaR1_Set");
  SCOPED_TRACE(line.substr(0, 200));
  // Feature word 16, and a call that was taken.
  ASSERT_TRUE(Contains(line, " feature=16 ") && Contains(line, " status=0"));
  const std::vector<uint16_t> sent = RampOf(line);
  ASSERT_EQ(sent.size(), 768u);
  // The expected record, built the same way from the identity ramp.
  const adl::RegammaR1 rule =
      BuildRegammaFromRamp(identity.ramp, [](double x) { return SrgbEncodeDouble(x); });
  EXPECT_EQ(sent, RampOf(rule.ramp));
  for (int c = 0; c < 3; ++c) {
    // Entry 0 is 0. Each entry i lies in (exact − 1, exact], the truncation of 65535 × encode(i /
    // 255); for i = 255 that is 65535.
    EXPECT_EQ(sent[256 * c], 0);
    for (int i = 1; i < 256; ++i) {
      const double exact = 65535.0 * SrgbEncodeDouble(i / 255.0);
      EXPECT_TRUE(sent[256 * c + i] <= exact + 1e-6 && sent[256 * c + i] > exact - 1) << c << i;
    }
  }
  const std::vector<uint8_t> record = TraceFieldBytes(line, "record");
  // The whole R1 record is 1600 bytes: a 4-byte feature word, the 1536-byte ramp, and 60 bytes
  // after it that are all zero here.
  ASSERT_EQ(record.size(), 1600u);
  for (size_t i = 1540; i < record.size(); ++i) EXPECT_EQ(record[i], 0) << i;

  // Without the second argument the ramp goes as it stands.
  const GammaRampRecord falling =
      RampRecord([](int c, int i) { return static_cast<uint16_t>(65535 - 250 * i - c); });
  // Flag 0 sends 65535 − 250 i − c unchanged; for i = 255 and c = 2 that is 1783.
  EXPECT_EQ(display->SetGammaRamp(&falling, 0), 0);
  EXPECT_EQ(RampOf(Last("ADL_Display_RegammaR1_Set")), RampOf(falling.ramp));
  GammaRampRecord read = IdentityRamp();
  // Reading back also gives 0, like the writes.
  EXPECT_EQ(display->GetDisplayReGammaR1(&read), 0);
  EXPECT_EQ(RampOf(read.ramp), RampOf(falling.ramp)) << "the stand-in keeps the ramp it got";
}

TEST_F(AmdColorLabTest, SetColorSpaceSendsTheGamutTimesTenThousandAndAppliesTheRamp) {
  CAMDDisplay* display = ColourReadyDisplay(0);
  ASSERT_NE(display, nullptr);
  ATIColorMathDisplay engine(display, "EIZ2347");
  ASSERT_EQ(engine.Initialize(0), 1);
  engine.SelectColorSpace(kWarm);
  float xy[8];
  void* buffer = xy;
  // The engine picks the Warm space and reports its gamut and white as eight chromaticity floats.
  // ColorSpaceGamut turns them into the vendor record the display must send.
  engine.GetGamutAndWhitePoint(&buffer);
  const VendorGamutRecord expected = ColorSpaceGamut(xy);

  EXPECT_EQ(display->SetColorSpace(kWarm), 1);
  const std::string line = Last("ADL_Display_Gamut_Set");
  SCOPED_TRACE(line);
  // The sent record matches the engine's report field for field, for adapter 0 and display 0.
  EXPECT_TRUE(Contains(line, "adapter=0 display=0 " + GamutText(expected)));
  EXPECT_TRUE(Contains(line, "reference=1 mask=0x3 gamut=0 white_point=0 white=345"))
      << "the D50 white, x about 0.3457";
  EXPECT_TRUE(Contains(line, " status=0"));
  // Mode 0 also applies the space's ramp through GDI, once, entry for entry.
  ASSERT_EQ(gdiRamps_.size(), 1u);
  EXPECT_EQ(RampOf(gdiRamps_[0].ramp.channel), RampOf(WarmSpace().ramp.channel));
  char name[CDisplay::kColorSpaceNameSize];
  display->GetCurrentColorSpace(name);
  EXPECT_STREQ(name, kWarm);
  // Choosing another name also gives 1, and Warm becomes the previous colour space.
  EXPECT_EQ(display->SetColorSpace("ColorProfileData_Other"), 1);
  display->GetPreviousColorSpace(name);
  EXPECT_STREQ(name, kWarm);
}

TEST_F(AmdColorLabTest, TheColourModeChoosesTheGamutTheRampOrBoth) {
  // Mode 0 writes the gamut and the ramp, mode 1 the ramp only, and mode 2 the gamut only. Mode 3
  // writes neither, gives 0 and records no name.
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    CAMDDisplay* display = ColourReadyDisplay(mode);
    ASSERT_NE(display, nullptr);
    // Counted before the call, so that only the writes of SetColorSpace are compared.
    const size_t gamuts = Trace("ADL_Display_Gamut_Set").size();
    gdiRamps_.clear();
    EXPECT_EQ(display->SetColorSpace(kWarm), mode == 3 ? 0 : 1);
    EXPECT_EQ(Trace("ADL_Display_Gamut_Set").size() - gamuts, mode == 0 || mode == 2 ? 1u : 0u);
    EXPECT_EQ(gdiRamps_.size(), mode == 0 || mode == 1 ? 1u : 0u);
    char name[CDisplay::kColorSpaceNameSize];
    display->GetCurrentColorSpace(name);
    EXPECT_STREQ(name, mode == 3 ? "" : kWarm);
  }
}

// The engine's gamut follows the colour-temperature source ADL reports: 64 is sRGB, and a
// source that names no gamut sends nothing, from ApplyDisplayPrimaries and from ResetColor.
TEST_F(AmdColorLabTest, ApplyDisplayPrimariesSendsTheGamutOfTheSourceOrNothing) {
  CAMDDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  const ColorMatrix identity = IdentityColorMatrix();
  // With the display's starting colour-temperature source the sRGB gamut goes out, with values
  // times 10000. 0.64 and 0.06 arrive as 6399 and 599, and the white point is 0.3127, 0.3289.
  EXPECT_EQ(display->ApplyDisplayPrimaries(identity.data(), 0), 1);
  EXPECT_TRUE(Contains(Last("ADL_Display_Gamut_Set"),
                       "reference=1 mask=0x3 gamut=16 white_point=16 white=3127,3289 "
                       "red=6399,3300 green=3000,6000 blue=1500,599 "))
      << Last("ADL_Display_Gamut_Set");

  // Source 5 names no gamut; sources 0 and 32 name the native primaries, which no display
  // information gave this display (it is no display of the display system's): all zero.
  for (int source : {5, 0, 32}) {
    SCOPED_TRACE(source);
    // Setting the source is taken, so the failure below comes from the gamut choice.
    ASSERT_EQ(display->SetColorTemperatureSource(0, &source), 1);
    const size_t gamuts = Trace("ADL_Display_Gamut_Set").size();
    // Forget clears the log, so the line found below belongs to this call.
    Forget();
    EXPECT_EQ(display->ApplyDisplayPrimaries(identity.data(), 0), 0);
    EXPECT_NE(Logged().find("[CAMDDisplay::ApplyDisplayPrimaries] colour-temperature source " +
                            std::to_string(source) + " gives no gamut"),
              std::string::npos)
        << Logged();
    const size_t ramps = Trace("ADL_Display_RegammaR1_Set").size();
    gdiRamps_.clear();
    // ResetColor gives 0 because its gamut step fails. It still sends the identity re-gamma, built
    // from the identity ramp through the sRGB encoding, and one default GDI ramp.
    EXPECT_EQ(display->ResetColor(), 0) << "the gamut could not be reset";
    EXPECT_EQ(Trace("ADL_Display_Gamut_Set").size(), gamuts) << "the record must not be sent";
    EXPECT_EQ(Trace("ADL_Display_RegammaR1_Set").size(), ramps + 1) << "the identity re-gamma";
    const adl::RegammaR1 rule =
        BuildRegammaFromRamp(IdentityRamp().ramp, [](double x) { return SrgbEncodeDouble(x); });
    EXPECT_EQ(RampOf(Last("ADL_Display_RegammaR1_Set")), RampOf(rule.ramp));
    EXPECT_EQ(gdiRamps_.size(), 1u) << "the default GDI ramp";
  }
}

// Each step of SetColorSpace and ResetColor runs whatever an earlier one gave; the result is 1
// only when every write made was taken: the gamut record (ADL), the GDI ramp (the engine's
// report of it) and, for ResetColor, the identity re-gamma (ADL).
TEST_F(AmdColorLabTest, SetColorSpaceAndResetColorAreOneOnlyWhenEveryWriteWasTaken) {
  const char* const kGamutRefused = R"([{"entry": "ADL_Display_Gamut_Set"}])";
  const char* const kRegammaRefused = R"([{"entry": "ADL_Display_RegammaR1_Set"}])";
  struct Case {
    const char* what;
    int mode;
    const char* failures;  // null: none
    bool gdiRefuses;
    int setColorSpace;
    int resetColor;
  };
  // Each case gives the mode, the refusing entry, whether GDI refuses, and then the results of
  // SetColorSpace and ResetColor. A refused re-gamma affects ResetColor only. In mode 2 ResetColor
  // still writes a GDI ramp, so a GDI refusal makes it fail. Mode 1 never writes a gamut, so a
  // refusing gamut entry changes nothing. Mode 3 makes SetColorSpace 0 while ResetColor gives 1.
  const Case cases[] = {
      {"every write taken", 0, nullptr, false, 1, 1},
      {"the gamut refused", 0, kGamutRefused, false, 0, 0},
      {"the GDI ramp refused", 0, nullptr, true, 0, 0},
      {"the re-gamma refused", 0, kRegammaRefused, false, 1, 0},
      {"gamut only, taken; the GDI reset refused", 2, nullptr, true, 1, 0},
      {"gamut only, refused", 2, kGamutRefused, false, 0, 0},
      {"GDI ramp only, taken: no gamut is written", 1, kGamutRefused, false, 1, 1},
      {"GDI ramp only, refused", 1, nullptr, true, 0, 0},
      {"neither step", 3, nullptr, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new lab for each case, with the listed entry refusing or with no entry refusing.
    if (c.failures != nullptr) {
      UseLabFailing("amd.json", c.failures);
    } else {
      UseLab("amd.json");
    }
    CAMDDisplay* display = ColourReadyDisplay(c.mode);
    ASSERT_NE(display, nullptr);
    // Holds the refusing GDI table only in the cases that need it; leaving the iteration puts the
    // earlier table back.
    std::optional<ScopedReplacement<GdiRampTable>> refusing;
    if (c.gdiRefuses) {
      // The current table with only setDeviceGammaRamp swapped for a function that always gives 0.
      GdiRampTable gdi = GdiRampSeam().Current();
      gdi.setDeviceGammaRamp = [](void*, const uint16_t*) { return 0; };
      refusing.emplace(GdiRampSeam(), gdi);
    }
    const size_t gamuts = Trace("ADL_Display_Gamut_Set").size();
    gdiRamps_.clear();
    EXPECT_EQ(display->SetColorSpace(kWarm), c.setColorSpace);
    const bool gamut = c.mode == 0 || c.mode == 2;
    EXPECT_EQ(Trace("ADL_Display_Gamut_Set").size() - gamuts, gamut ? 1u : 0u);
    // A refused GDI write is not recorded.
    EXPECT_EQ(gdiRamps_.size(), (c.mode == 0 || c.mode == 1) && !c.gdiRefuses ? 1u : 0u);

    const size_t ramps = Trace("ADL_Display_RegammaR1_Set").size();
    EXPECT_EQ(display->ResetColor(), c.resetColor);
    // ResetColor sends the gamut again in the gamut modes, which makes two since the count was
    // taken.
    EXPECT_EQ(Trace("ADL_Display_Gamut_Set").size() - gamuts, gamut ? 2u : 0u);
    // The re-gamma step runs even after an earlier step has failed.
    EXPECT_EQ(Trace("ADL_Display_RegammaR1_Set").size(), ramps + 1) << "the re-gamma step ran";
  }
}

TEST_F(AmdColorLabTest, TheRawGamutOperationsNeedWholeRecords) {
  CAMDDisplay* display = LoadFirstDisplay(&driver_);
  ASSERT_NE(display, nullptr);
  AMDGamutRecord record{};
  // 0x5A everywhere, so that any byte the call leaves alone shows against the copy in before.
  std::memset(&record, 0x5A, sizeof(record));
  const AMDGamutRecord before = record;
  // One byte short of the 48-byte record: refused before ADL is called, with the length and the
  // record unchanged.
  int length = 47;
  EXPECT_EQ(display->GetDisplayGamut(reinterpret_cast<uint8_t*>(&record), &length), 0);
  EXPECT_EQ(length, 47);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof(record)), 0);
  EXPECT_EQ(display->SetDisplayGamut(reinterpret_cast<uint8_t*>(&record), 47), 0);
  EXPECT_TRUE(Trace("ADL_Display_Gamut_Get").empty());
  EXPECT_TRUE(Trace("ADL_Display_Gamut_Set").empty());

  // The lab monitor's chromaticities, as the stand-in starts them.
  length = 60;
  // A length over 48 is taken and cut back to 48.
  EXPECT_EQ(display->GetDisplayGamut(reinterpret_cast<uint8_t*>(&record), &length), 1);
  EXPECT_EQ(length, 48);
  EXPECT_EQ(record.gamutReference, 1);
  EXPECT_EQ(record.data.featureMask, 3);
  // Red x of 0.6523 and white y of 0.3291, times 10000.
  EXPECT_EQ(record.data.customGamut[0], 6523);
  EXPECT_EQ(record.data.customWhitePoint[1], 3291);
  // The first request byte is 0x5A with bits 0x3 added, which gives 0x5B; the other bytes are the
  // record as it was filled.
  EXPECT_TRUE(Contains(Last("ADL_Display_Gamut_Get"), "reference=1 request=5B 5A 5A 5A 5A 5A"))
      << "the request with feature bits 0x3 set";

  record.gamutReference = 1;
  // Feature mask 3, predefined gamut 4 and predefined white point 5, then the custom white and
  // primaries. The data bytes show the words in little-endian order.
  record.data = adl::GamutData{3, 4, 5, {3000, 3100}, {6000, 3000, 2000, 7000, 1000, 500}};
  EXPECT_EQ(display->SetDisplayGamut(reinterpret_cast<uint8_t*>(&record), 48), 1);
  EXPECT_TRUE(Contains(Last("ADL_Display_Gamut_Set"),
                       "reference=1 mask=0x3 gamut=4 white_point=5 white=3000,3100 red=6000,3000 "
                       "green=2000,7000 blue=1000,500 data=03 00 00 00 04 00 00 00 05"));

  VendorGamutRecord whole;
  // 0x77 everywhere first, so that untouched bytes show.
  std::memset(whole.bytes, 0x77, sizeof(whole.bytes));
  EXPECT_EQ(display->GetDisplayGamutAndWhitePoint(&whole), 1);
  // Word 0 holds the reference 1 and bytes 12 to 55 hold ADL's gamut data. Bytes 4 and 56, on
  // either side, are left as they were.
  EXPECT_EQ(RecordWord(whole, 0), 1u);
  EXPECT_EQ(std::memcmp(whole.bytes + 12, &record.data, 44), 0) << "ADL's 44 bytes exactly";
  EXPECT_EQ(whole.bytes[4], 0x77);
  EXPECT_EQ(whole.bytes[56], 0x77);

  AMDGamutCapsRecord caps{};
  length = 12;
  // 12 bytes is the caps record's size: taken at 12, where it gives reference 0, and refused at 11
  // with the length kept.
  EXPECT_EQ(driver_.GetDisplayGamutCaps(display, &caps, &length), 1);
  EXPECT_EQ(caps.gamutReference, 0);
  length = 11;
  EXPECT_EQ(driver_.GetDisplayGamutCaps(display, &caps, &length), 0);
  EXPECT_EQ(length, 11);
}

TEST_F(AmdColorLabTest, ARefusingLibraryGivesZeroAndLeavesTheCallersRecords) {
  // ADL refuses every gamut read, gamut write and caps call, and both re-gamma reads.
  UseLabFailing("amd-extended.json", R"([{"entry": "ADL_Display_Gamut_Set"},
                                         {"entry": "ADL_Display_Gamut_Get"},
                                         {"entry": "ADL_Display_Gamut_Caps"},
                                         {"entry": "ADL_Display_Regamma_Get"},
                                         {"entry": "ADL_Display_RegammaR1_Get"}])");
  CAMDDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  AMDGamutRecord record{};
  record.gamutReference = 1;
  EXPECT_EQ(display->SetDisplayGamut(reinterpret_cast<uint8_t*>(&record), 48), 0);
  EXPECT_TRUE(Contains(Last("ADL_Display_Gamut_Set"), "FAILED status=-1"));
  // The refusal is logged with the driver index, the display index and ADL's result.
  EXPECT_NE(Logged().find("[CAMDNODDCDriver::SetDisplayGamut] DrvID= 0, DispIndex= 0, result= "
                          "-1.\n"),
            std::string::npos)
      << Logged();
  EXPECT_EQ(display->SetColorSpace(kWarm), 0) << "the gamut went nowhere";
  char name[CDisplay::kColorSpaceNameSize];
  display->GetCurrentColorSpace(name);
  EXPECT_STREQ(name, kWarm) << "the name is recorded all the same";

  // 0x33 everywhere, so that untouched words read 0x33333333.
  std::memset(&record, 0x33, sizeof(record));
  int length = 48;
  EXPECT_EQ(display->GetDisplayGamut(reinterpret_cast<uint8_t*>(&record), &length), 0);
  EXPECT_EQ(record.gamutReference, 0x33333333);
  EXPECT_EQ(record.data.customGamut[5], 0x33333333);
  VendorGamutRecord whole;
  std::memset(whole.bytes, 0x44, sizeof(whole.bytes));
  EXPECT_EQ(display->GetDisplayGamutAndWhitePoint(&whole), 0);
  for (uint8_t b : whole.bytes) ASSERT_EQ(b, 0x44) << "nothing is copied back";

  int caps[3] = {9, 9, 9};
  length = 12;
  EXPECT_EQ(driver_.GetDisplayGamutCaps(display, caps, &length), 0);
  // All three caps words kept their 9.
  EXPECT_EQ(caps[0] + caps[1] + caps[2], 27);

  GammaRampRecord ramp = RampRecord([](int, int) { return uint16_t{1234}; });
  EXPECT_EQ(display->GetDisplayReGamma(&ramp), 0);
  EXPECT_EQ(display->GetDisplayReGammaR1(&ramp), 0);
  EXPECT_EQ(ramp.ramp[2][255], 1234) << "a refused read hands out no ramp";
}

TEST_F(AmdColorLabTest, TheReGammaRecordOperations) {
  UseLab("amd-extended.json");
  CAMDDisplay* display = LoadFirstDisplay(&driver_);
  ASSERT_NE(display, nullptr);
  GammaRampRecord ramp = RampRecord([](int c, int i) { return static_cast<uint16_t>(99 * i + c); });
  // SetDisplayReGamma gives 0 like the other re-gamma operations. The 0, 1 and 2 in the trace are
  // entry 0 of channels 0, 1 and 2, since 99 i + c is above 2 for any i above 0.
  EXPECT_EQ(display->SetDisplayReGamma(&ramp), 0);
  const std::string line = Last("ADL_Display_Regamma_Set");
  EXPECT_TRUE(Contains(line, " feature=16 ramp=[0]0,1,2 ") && Contains(line, " status=0")) << line;
  // The re-gamma record is 1588 bytes, against 1600 for R1.
  EXPECT_EQ(TraceFieldBytes(line, "record").size(), 1588u);
  GammaRampRecord read{};
  EXPECT_EQ(display->GetDisplayReGamma(&read), 0);
  EXPECT_EQ(RampOf(read.ramp), RampOf(ramp.ramp));
  // With flag 0 the ramp goes into the R1 record without resampling.
  EXPECT_EQ(display->SetDisplayReGammaR1(&ramp, 0), 0);
  EXPECT_EQ(RampOf(Last("ADL_Display_RegammaR1_Set")), RampOf(ramp.ramp));

  // The back-end sends the caller's R1 record with feature word 16 and leaves the caller's as
  // it was; a short record is refused.
  adl::RegammaR1 r1 = RegammaR1OfRamp(ramp.ramp);
  // A feature word other than 16 and a marked last byte, to show which parts the driver changes on
  // the way out.
  r1.feature = 7;
  r1.tail[59] = 0xAB;
  int length = 1600;
  // 1600 is the R1 record's whole size, so it is taken.
  EXPECT_EQ(driver_.SetDisplayReGammaR1(display, reinterpret_cast<uint8_t*>(&r1), &length), 1);
  EXPECT_EQ(r1.feature, 7);
  const std::vector<uint8_t> sent = TraceFieldBytes(Last("ADL_Display_RegammaR1_Set"), "record");
  ASSERT_EQ(sent.size(), 1600u);
  EXPECT_EQ(sent[0], 16);
  // tail[59] is the record's last byte, byte 1599, and it is carried through unchanged.
  EXPECT_EQ(sent[1599], 0xAB);
  // One byte short: refused, and ADL is never called.
  length = 1599;
  const size_t writes = Trace("ADL_Display_RegammaR1_Set").size();
  EXPECT_EQ(driver_.SetDisplayReGammaR1(display, reinterpret_cast<uint8_t*>(&r1), &length), 0);
  EXPECT_EQ(Trace("ADL_Display_RegammaR1_Set").size(), writes);

  // The lab's capabilities and colour-temperature source of this display.
  AMDGamutCapsRecord caps{};
  // A length over 12 is cut back to the caps record's 12 bytes.
  length = 40;
  EXPECT_EQ(driver_.GetDisplayGamutCaps(display, &caps, &length), 1);
  EXPECT_EQ(length, 12);
  EXPECT_EQ(caps.supportedGamutSpaces, 31);
  EXPECT_EQ(caps.supportedWhitePoints, 7);
}

// What the back-end gives when ADL refuses a re-gamma or colour-temperature write or read: 0
// (false), the caller's value untouched, and the refusal's line in the SDK log.
TEST_F(AmdColorLabTest, RefusedReGammaAndColourTemperatureCallsGiveZeroAndAreLogged) {
  struct Case {
    const char* entry;
    const char* where;
  };
  const Case cases[] = {
      {"ADL_Display_Regamma_Set", "CAMDNODDCDriver::SetDisplayReGamma"},
      {"ADL_Display_RegammaR1_Set", "CAMDNODDCDriver::SetDisplayReGammaR1"},
      {"ADL_Display_ColorTemperatureSource_Get", "CAMDNODDCDriver::GetColorTemperatureSource"},
      {"ADL_Display_ColorTemperatureSource_Set", "CAMDNODDCDriver::SetColorTemperatureSource"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // A lab where only this one entry refuses.
    UseLabFailing("amd.json", std::string(R"([{"entry": ")") + c.entry + "\"}]");
    CAMDDisplay* display = LoadFirstDisplay(&driver_);
    ASSERT_NE(display, nullptr);
    // Forget clears the log, so the line found below belongs to this call.
    Forget();
    const GammaRampRecord ramp = IdentityRamp();
    adl::RegammaR1 r1 = RegammaR1OfRamp(ramp.ramp);
    // The whole R1 record size, so that the size check passes and ADL is reached.
    int length = static_cast<int>(sizeof(r1));
    // A marker value that a refused read must keep.
    int source = 0x1234;
    const std::string entry = c.entry;
    if (entry == "ADL_Display_Regamma_Set") {
      // SetDisplayReGamma takes the ramp as raw bytes and gives a bool.
      EXPECT_FALSE(driver_.SetDisplayReGamma(display, reinterpret_cast<const uint8_t*>(ramp.ramp)));
    } else if (entry == "ADL_Display_RegammaR1_Set") {
      EXPECT_EQ(driver_.SetDisplayReGammaR1(display, reinterpret_cast<uint8_t*>(&r1), &length), 0);
    } else if (entry == "ADL_Display_ColorTemperatureSource_Get") {
      EXPECT_EQ(driver_.GetColorTemperatureSource(display, 0, &source), 0);
      EXPECT_EQ(source, 0x1234);
      // The display's own call gives 0 and keeps the value, as the driver call does.
      EXPECT_EQ(display->GetColorTemperatureSource(0, &source), 0);
      EXPECT_EQ(source, 0x1234);
    } else {
      EXPECT_EQ(driver_.SetColorTemperatureSource(display, 0, &source), 0);
      EXPECT_EQ(display->SetColorTemperatureSource(0, &source), 0);
    }
    EXPECT_TRUE(Contains(Last(c.entry), "FAILED status=-1")) << Last(c.entry);
    // The log line names the driver method, driver index 0, display index 0 and ADL's -1.
    EXPECT_NE(Logged().find(std::string("[") + c.where + "] DrvID= 0, DispIndex= 0, result= -1.\n"),
              std::string::npos)
        << Logged();
  }
}

// Each record is taken at its size and refused one byte below it, before ADL is called.
TEST_F(AmdColorLabTest, EachRecordSizeIsTakenAtItsBoundAndRefusedBelowIt) {
  CAMDDisplay* display = LoadFirstDisplay(&driver_);
  ASSERT_NE(display, nullptr);
  adl::RegammaR1 r1 = RegammaR1OfRamp(IdentityRamp().ramp);
  // 1536 bytes: room for the 3 × 256 sixteen-bit ramp entries.
  uint8_t ramp[1536] = {};
  AMDGamutRecord gamut{};
  gamut.gamutReference = 1;
  struct Case {
    const char* what;
    const char* entry;
    int size;
    // Each call takes the size through a pointer; the gamut write's lambda passes it on by value.
    std::function<int(int*)> call;
  };
  // The R1 read takes 1536 bytes, the R1 write 1600, and the gamut read and write 48 each.
  const std::vector<Case> cases = {
      {"the R1 read", "ADL_Display_RegammaR1_Get", 1536,
       [&](int* n) { return driver_.GetDisplayReGammaR1(display, ramp, n); }},
      {"the R1 write", "ADL_Display_RegammaR1_Set", 1600,
       [&](int* n) {
         return driver_.SetDisplayReGammaR1(display, reinterpret_cast<uint8_t*>(&r1), n);
       }},
      {"the gamut read", "ADL_Display_Gamut_Get", 48,
       [&](int* n) {
         return driver_.GetDisplayGamut(display, reinterpret_cast<uint8_t*>(&gamut), n);
       }},
      {"the gamut write", "ADL_Display_Gamut_Set", 48,
       [&](int* n) {
         return driver_.SetDisplayGamut(display, reinterpret_cast<uint8_t*>(&gamut), *n);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t calls = Trace(c.entry).size();
    // One byte below the size: 0, and no ADL call.
    int below = c.size - 1;
    EXPECT_EQ(c.call(&below), 0);
    EXPECT_EQ(Trace(c.entry).size(), calls) << "refused before ADL";
    // Exactly at the size: 1, and one ADL call.
    int at = c.size;
    EXPECT_EQ(c.call(&at), 1);
    EXPECT_EQ(Trace(c.entry).size(), calls + 1);
  }
}

// SetTargetWhiteRgb sets the target white XYZ and marks it changed; the next answer of the AMD
// engine reports its chromaticity and rewrites the XYZ as that chromaticity's of Y = 1, once:
// the mark is cleared and a later answer leaves the XYZ alone.
TEST_F(AmdColorLabTest, TheAmdEngineRewritesTheTargetWhiteOnceAfterSetTargetWhiteRgb) {
  // A colour space whose white has half the luminance: taken as it stands.
  ColorSpaceRecord dim = WarmSpace();
  // An XYZ white with Y = 0.5, placed in values 9 to 11.
  const float dimWhite[3] = {0.48f, 0.5f, 0.41f};
  std::copy(dimWhite, dimWhite + 3, dim.gamutValues + 9);
  // This source replaces the fixture's for the rest of the test and offers only "Dim".
  ScopedOneSpaceSource source{
      {"Dim", dim, {0.65f, 0.33f, 0.30f, 0.61f, 0.15f, 0.06f, 0.3134f, 0.3291f}}};
  CAMDDisplay* display = LoadFirstDisplay(&driver_);
  ASSERT_NE(display, nullptr);
  ATIColorMathDisplay engine(display, "EIZ2347");
  ASSERT_EQ(engine.Initialize(0), 1);
  // Sets the target white from RGB and marks it as changed.
  ASSERT_EQ(engine.SetTargetWhiteRgb(0.5f, 0.45f, 0.4f), 1);
  // A pointer into the engine's white, so later rewrites show through it.
  const float* white = engine.TargetWhite();
  const double X = white[0], Y = white[1], Z = white[2];
  ASSERT_LT(Y, 0.6) << "a white of half the luminance, not yet of Y = 1";
  float answer[8] = {};
  void* buffer = answer;
  ASSERT_TRUE(engine.GetGamutAndWhitePoint(&buffer));
  // The chromaticity from XYZ: x = X / (X + Y + Z) and y = Y / (X + Y + Z).
  const double x = X / (X + Y + Z), y = Y / (X + Y + Z);
  EXPECT_NEAR(answer[6], x, 1e-6);
  EXPECT_NEAR(answer[7], y, 1e-6);
  const double wx = answer[6], wy = answer[7];
  // The white is rewritten as the XYZ of Y = 1, that is (x / y, 1, (1 − x − y) / y). For x =
  // 0.3127 and y = 0.329 that is about (0.9505, 1, 1.0891).
  EXPECT_FLOAT_EQ(white[0], static_cast<float>(wx / wy));
  EXPECT_FLOAT_EQ(white[1], 1.0f);
  EXPECT_FLOAT_EQ(white[2], static_cast<float>((1 - wx - wy) / wy));

  // The first answer cleared the mark: the colour space's white that follows stays as it is.
  engine.SelectColorSpace("ColorProfileData_Dim");
  // Selecting Dim sets its white, with Y = 0.5.
  ASSERT_FLOAT_EQ(white[1], 0.5f);
  engine.GetGamutAndWhitePoint(&buffer);
  // This answer leaves that white alone, because the first answer cleared the mark.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(white[i], dimWhite[i]) << i;
}

TEST_F(AmdColorLabTest, WithoutTheColourSideNothingIsSent) {
  // A driver without the colour side.
  CAMDDDCDriver ddcOnly;
  CAMDDisplay* display = LoadFirstDisplay(&ddcOnly);
  ASSERT_NE(display, nullptr);
  AMDGamutRecord record{};
  int length = 48;
  EXPECT_EQ(display->GetDisplayGamut(reinterpret_cast<uint8_t*>(&record), &length), 0);
  EXPECT_EQ(display->SetDisplayGamut(reinterpret_cast<uint8_t*>(&record), 48), 0);
  GammaRampRecord ramp = IdentityRamp();
  EXPECT_EQ(display->SetGammaRamp(&ramp, 0), 0);
  EXPECT_EQ(display->SetDisplayReGamma(&ramp), 0);
  // InitColorMath still gives 1 here, yet the resampled write that follows sends nothing.
  EXPECT_EQ(display->InitColorMath(0), 1);
  EXPECT_EQ(display->SetGammaRamp(&ramp, 1), 0);
  for (const char* entry : {"ADL_Display_Gamut_Get", "ADL_Display_Gamut_Set",
                            "ADL_Display_Regamma_Set", "ADL_Display_RegammaR1_Set"})
    EXPECT_TRUE(Trace(entry).empty()) << entry;
  // Without a colour engine the engine's operations give 0.
  CAMDDisplay* plain = LoadFirstDisplay(&driver_);
  ASSERT_NE(plain, nullptr);
  // driver_ is loaded again without InitColorMath, so this display has no colour engine.
  const ColorMatrix identity = IdentityColorMatrix();
  EXPECT_EQ(plain->SetColorSpace(kWarm), 0);
  EXPECT_EQ(plain->ApplyDisplayPrimaries(identity.data(), 0), 0);
  EXPECT_EQ(plain->ResetColor(), 0);
  EXPECT_EQ(plain->SetGammaRamp(&ramp, 1), 0);
  EXPECT_TRUE(Trace("ADL_Display_RegammaR1_Set").empty()) << "resampling needs the engine";
}
