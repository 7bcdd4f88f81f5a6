// The Intel display's colour operations against the driver's COM server stand-in: the colour
// engine it creates over a data source installed through the factory seam, the conversion
// records and gamma ramps it sends (read from the stand-in's trace), what each colour mode
// sends, and what a refusing driver gives.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "backends/intel/intel_driver.h"
#include "colorengine/vendor/intel_color_math_display.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "sdk/gamma_ramp_record.h"
#include "tests/backends/intel_test_lab_win.h"
#include "tests/backends/one_space_source_win.h"
#include "tests/sdk/support/gdi_ramp_recorder.h"
#include "tests/support/trace_fields.h"

namespace {

constexpr const char* kWarm = "ColorProfileData_Warm";
constexpr int kKey = 0x10001;
constexpr uint32_t kMonitorId = 0x100;
constexpr float kWarmCorrection[9] = {0.92f, 0.05f, 0.01f, 0.02f, 0.9f, 0.03f, 0.0f, 0.03f, 0.8f};

// A colour space "Warm": a correction, a D50 target white in values 9..11 and a ramp.
ColorSpaceRecord WarmSpace() {
  ColorSpaceRecord record{};
  std::memcpy(record.gamutValues, kWarmCorrection, sizeof(kWarmCorrection));
  const float white[3] = {0.9642f, 1.0f, 0.8249f};
  std::memcpy(record.gamutValues + 9, white, sizeof(white));
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 256; ++i) record.ramp.channel[c][i] = static_cast<uint16_t>(200 * i + c);
  }
  return record;
}

// A traced conversion record.
igfx::CscRecord CscOf(const std::string& line) {
  igfx::CscRecord record{};
  const std::vector<uint8_t> bytes = TraceFieldBytes(line, "record");
  EXPECT_EQ(bytes.size(), sizeof(record)) << line;
  std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof(record)));
  return record;
}

std::vector<float> Floats(const float (&m)[9]) { return std::vector<float>(m, m + 9); }

// The traced ramp of method 26, 768 entries.
std::vector<uint16_t> RampOf(const std::string& line) {
  const std::vector<uint8_t> bytes = TraceFieldBytes(line, "ramp");
  std::vector<uint16_t> ramp;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    ramp.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
  return ramp;
}

std::vector<uint16_t> RampOf(const uint16_t (&ramp)[3][256]) {
  return std::vector<uint16_t>(&ramp[0][0], &ramp[0][0] + 768);
}

GammaRampRecord IdentityRamp() {
  GammaRampRecord record{};
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 256; ++i) record.ramp[c][i] = static_cast<uint16_t>(257 * i);
  }
  return record;
}

// The vendor record of the identity correction, sent enabled.
void ExpectIdentityCsc(const igfx::CscRecord& csc, uint32_t enable) {
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(csc.bEnable, enable);
  EXPECT_EQ(csc.ulReserved, kMonitorId);
  EXPECT_EQ(Floats(csc.firstMatrix), Floats(identity));
  EXPECT_EQ(Floats(csc.secondMatrix), Floats(identity));
  EXPECT_EQ(csc.matrixFlag, 1);
  EXPECT_EQ(csc.dwFlag, 1u);
}

class IntelColorLabTest : public IntelLabTest {
 protected:
  CIntelDisplay* LoadedDisplay() {
    EXPECT_EQ(driver_.LoadLib(), 1);
    CIntelDisplay* display = Display(kKey);
    EXPECT_NE(display, nullptr) << "no display under 0x00010001";
    return display;
  }
  // LoadedDisplay of the lab with the failure switches `failures`, the log emptied after.
  CIntelDisplay* LoadedDisplayFailing(const char* failures) {
    UseLabFailing("intel.json", failures);
    CIntelDisplay* display = LoadedDisplay();
    Forget();
    return display;
  }

  // LoadLib and InitColorMath(mode) of the display under 0x00010001.
  CIntelDisplay* ColourReadyDisplay(int mode = 0) {
    CIntelDisplay* display = LoadedDisplay();
    if (display == nullptr) return nullptr;
    EXPECT_EQ(display->InitColorMath(mode), 1);
    EXPECT_EQ(display->IsColorMathReady(), 1);
    return display;
  }

  std::vector<std::string> CscWrites() const { return TraceWith("WriteBlock", "WriteBlock csc "); }
  std::string LastCscWrite() const {
    const std::vector<std::string> lines = CscWrites();
    return lines.empty() ? std::string() : lines.back();
  }
  std::string LastRamp() const {
    const std::vector<std::string> lines = Trace("SetGammaRamp");
    return lines.empty() ? std::string() : lines.back();
  }

  CIntelDriver driver_;
  ScopedGdiRampRecorder gdi_;
  std::vector<RecordedRampWrite>& gdiRamps_ = gdi_.Writes();
  ScopedOneSpaceSource source_{
      {"Warm", WarmSpace(), {0.65f, 0.33f, 0.30f, 0.61f, 0.15f, 0.06f, 0.3134f, 0.3291f}}};
};

}  // namespace

// The correction goes row-major into both matrices of a record that is enabled, with both
// flags set and the monitor id in ulReserved; the named ramp goes through GDI.
TEST_F(IntelColorLabTest, SetColorSpaceWritesTheCorrectionRowMajorInBothMatrices) {
  CIntelDisplay* display = ColourReadyDisplay(0);
  ASSERT_NE(display, nullptr);
  IntelColorMathDisplay engine(display, "EIZ2347");
  ASSERT_EQ(engine.Initialize(0), 1);
  engine.SelectColorSpace(kWarm);
  double correction[9];
  void* buffer = correction;
  engine.GetGamutAndWhitePoint(&buffer);
  float expected[9];
  for (int i = 0; i < 9; ++i) expected[i] = static_cast<float>(correction[i]);
  EXPECT_EQ(Floats(expected), Floats(kWarmCorrection)) << "row-major, as the space holds it";

  EXPECT_EQ(display->SetColorSpace(kWarm), 1);
  const std::string line = LastCscWrite();
  SCOPED_TRACE(line);
  EXPECT_NE(line.find(" hr=0x0 error=0x0"), std::string::npos);
  const igfx::CscRecord csc = CscOf(line);
  EXPECT_EQ(csc.bEnable, 1u);
  EXPECT_EQ(csc.ulReserved, kMonitorId);
  EXPECT_EQ(Floats(csc.firstMatrix), Floats(expected));
  EXPECT_EQ(Floats(csc.secondMatrix), Floats(expected));
  EXPECT_EQ(csc.matrixFlag, 1);
  EXPECT_EQ(csc.reserved[0] | csc.reserved[1] | csc.reserved[2], 0);
  EXPECT_EQ(csc.dwIsSupported, 0u);
  EXPECT_EQ(csc.dwFlag, 1u);
  ASSERT_EQ(gdiRamps_.size(), 1u);
  EXPECT_EQ(RampOf(gdiRamps_[0].ramp.channel), RampOf(WarmSpace().ramp.channel));
  char name[CDisplay::kColorSpaceNameSize];
  display->GetCurrentColorSpace(name);
  EXPECT_STREQ(name, kWarm);

  // A read answers with the second matrix at bytes 12 to 47 of the vendor record, zeros after.
  VendorGamutRecord read;
  std::memset(read.bytes, 0x77, sizeof(read.bytes));
  EXPECT_EQ(display->GetDisplayGamutAndWhitePoint(&read), 1);
  float second[9];
  std::memcpy(second, read.bytes + 12, sizeof(second));
  EXPECT_EQ(Floats(second), Floats(expected));
  for (size_t i = 48; i < 104; ++i) ASSERT_EQ(read.bytes[i], 0) << i;
  EXPECT_EQ(read.bytes[0], 0x77);
  EXPECT_EQ(read.bytes[104], 0x77);
}

// Modes 0 and 2 send the correction, mode 1 does not; the ramp goes in every mode.
TEST_F(IntelColorLabTest, TheColourModeChoosesTheMatricesTheRampGoesInEveryMode) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    CIntelDisplay* display = ColourReadyDisplay(mode);
    ASSERT_NE(display, nullptr);
    const size_t writes = CscWrites().size();
    gdiRamps_.clear();
    EXPECT_EQ(display->SetColorSpace(kWarm), 1);
    EXPECT_EQ(CscWrites().size() - writes, mode == 1 ? 0u : 1u);
    ASSERT_EQ(gdiRamps_.size(), 1u);
    EXPECT_EQ(RampOf(gdiRamps_[0].ramp.channel), RampOf(WarmSpace().ramp.channel));
  }
}

// Mode 1 sends neither the record nor the ramp of method 26 but still restores the engine's
// default ramp through GDI; mode 0 sends the identity in both and then restores it as well.
TEST_F(IntelColorLabTest, ResetColorSendsTheIdentityOnlyWhenTheModeAppliesMatrices) {
  CIntelDisplay* display = ColourReadyDisplay(1);
  ASSERT_NE(display, nullptr);
  gdiRamps_.clear();
  EXPECT_EQ(display->ResetColor(), 1);
  EXPECT_TRUE(CscWrites().empty());
  EXPECT_TRUE(Trace("SetGammaRamp").empty());
  EXPECT_EQ(gdiRamps_.size(), 1u) << "the default GDI ramp";

  ASSERT_EQ(display->ReinitColorMath(0), 1);
  gdiRamps_.clear();
  EXPECT_EQ(display->ResetColor(), 1);
  ASSERT_EQ(CscWrites().size(), 1u);
  ExpectIdentityCsc(CscOf(LastCscWrite()), 1);
  EXPECT_EQ(RampOf(LastRamp()), RampOf(IdentityRamp().ramp));
  EXPECT_EQ(gdiRamps_.size(), 1u);
}

// The resampled identity is the identity; any ramp comes back as it went in, and the display
// gives 0 whatever the driver did.
TEST_F(IntelColorLabTest, SetGammaRampSendsTheRampThroughTheSplinesUnchanged) {
  CIntelDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  GammaRampRecord identity = IdentityRamp();
  identity.header[0] = 99;
  EXPECT_EQ(display->SetGammaRamp(&identity, 1), 0);
  const std::string line = LastRamp();
  SCOPED_TRACE(line.substr(0, 120));
  EXPECT_EQ(line.rfind("igfx SetGammaRamp monitor=0x100 size=1536 ramp=", 0), 0u);
  EXPECT_NE(line.find(" hr=0x0 error=0x0"), std::string::npos);
  EXPECT_EQ(RampOf(line), RampOf(identity.ramp));

  GammaRampRecord falling{};
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 256; ++i) falling.ramp[c][i] = static_cast<uint16_t>(65535 - 250 * i - c);
  }
  EXPECT_EQ(display->SetGammaRamp(&falling, 0), 0);
  EXPECT_EQ(RampOf(LastRamp()), RampOf(falling.ramp));
}

// FillVendorGamut's convention: the first matrix zero, the second the clamped transpose.
TEST_F(IntelColorLabTest, ApplyDisplayPrimariesSendsAZeroFirstMatrixAndTheClampedTranspose) {
  CIntelDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  const double m[9] = {1.2, 0.1, -0.1, 0.2, 0.9, 0.0, 0.05, 0.3, 0.7};
  EXPECT_EQ(display->ApplyDisplayPrimaries(m, 0), 1);
  const igfx::CscRecord csc = CscOf(LastCscWrite());
  const float zero[9] = {};
  const float transposed[9] = {1.0f, 0.2f, 0.05f, 0.1f, 0.9f, 0.3f, 0.0f, 0.0f, 0.7f};
  EXPECT_EQ(Floats(csc.firstMatrix), Floats(zero));
  EXPECT_EQ(Floats(csc.secondMatrix), Floats(transposed));
  EXPECT_EQ(csc.bEnable, 1u);
  EXPECT_EQ(csc.ulReserved, kMonitorId);
  EXPECT_EQ(csc.matrixFlag, 1);
  EXPECT_EQ(csc.dwFlag, 1u);
}

TEST_F(IntelColorLabTest, ResetDisplayGamutWritesTheIdentityWithTheCallersEnable) {
  CIntelDisplay* display = LoadedDisplay();
  ASSERT_NE(display, nullptr);
  for (int enable : {0, 1}) {
    SCOPED_TRACE(enable);
    EXPECT_EQ(display->ResetDisplayGamut(enable), 1);
    ExpectIdentityCsc(CscOf(LastCscWrite()), static_cast<uint32_t>(enable));
  }
  // A block shorter than the record is refused before the driver sees it.
  uint8_t block[91] = {};
  EXPECT_EQ(display->SetDisplayGamut(block, sizeof(block)), 0);
  EXPECT_EQ(CscWrites().size(), 2u);
  EXPECT_NE(Logged().find("the gamut block holds 91 bytes"), std::string::npos) << Logged();
}

// A positive HRESULT or a COM failure of a conversion write gives 0 with the record's line.
TEST_F(IntelColorLabTest, ARefusedConversionWriteGivesZeroAndLogsTheRecord) {
  UseLabFailing("intel.json", R"([{"method": 44, "record": "csc", "hresult": 1, "times": 1},
                                  {"method": 44, "record": "csc", "error": 7}])");
  CIntelDisplay* display = LoadedDisplay();
  ASSERT_NE(display, nullptr);
  uint8_t block[92] = {};
  EXPECT_EQ(display->SetDisplayGamut(block, sizeof(block)), 0);
  EXPECT_NE(Logged().find("bEnable=1, ulReserved=256, CSCmatrix.flag=1, data.dwFlag=1 "),
            std::string::npos)
      << Logged();
  EXPECT_EQ(Logged().find("failed to set gamut data"), std::string::npos);
  Forget();
  EXPECT_EQ(display->SetDisplayGamut(block, sizeof(block)), 0);
  EXPECT_NE(Logged().find("[IntelDriver::SetDisplayGamut] failed to set gamut data, error 7.\n"
                          "bEnable=1, ulReserved=256"),
            std::string::npos)
      << Logged();
  EXPECT_EQ(display->ResetDisplayGamut(1), 0);
}

// A read of the conversion record gives the second matrix only for HRESULT 0 with error code 0.
// Any other answer gives 0, copies nothing and logs the record as the driver left it: for
// HRESULT 0 with a driver error code the record is filled as for a good read.
TEST_F(IntelColorLabTest, AReadOfTheRecordGivesTheMatrixOnlyForAClearAnswer) {
  struct Case {
    const char* what;
    const char* failures;
    int result;
    const char* line;    // null: none
    const char* traced;  // the answer as traced
  };
  const char* const unread =
      "Failed Reading LFP CSC data: data.bEnable=0 data.dwFlag 0 data.ulReserved 256 "
      "data.dwIsSupported 0";
  const std::vector<Case> cases = {
      {"a clear answer", "[]", 1, nullptr, " hr=0x0 error=0x0"},
      {"HRESULT 0 with error code 5",
       R"([{"method": 43, "record": "csc", "hresult": 0, "error": 5}])", 0,
       "Failed Reading LFP CSC data: data.bEnable=1 data.dwFlag 1 data.ulReserved 256 "
       "data.dwIsSupported 1",
       " hr=0x0 error=0x5"},
      {"a positive HRESULT", R"([{"method": 43, "record": "csc", "hresult": 1, "error": 5}])", 0,
       unread, " FAILED hr=0x1 error=0x5"},
      {"a COM failure", R"([{"method": 43, "record": "csc", "error": 5}])", 0,
       "[IntelDriver::GetDisplayGamut] failed to get gamut data, error 5.\n",
       " FAILED hr=0x80004005"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CIntelDisplay* display = LoadedDisplayFailing(c.failures);
    ASSERT_NE(display, nullptr);
    uint8_t out[64];
    std::memset(out, 0x5A, sizeof(out));
    int length = sizeof(out);
    EXPECT_EQ(display->GetDisplayGamut(out, &length), c.result);
    EXPECT_EQ(length, 64);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float matrix[9];
    std::memcpy(matrix, out, sizeof(matrix));
    if (c.result == 1) {
      EXPECT_EQ(Floats(matrix), Floats(identity)) << "the monitor's second matrix";
    } else {
      for (uint8_t b : out) ASSERT_EQ(b, 0x5A) << "nothing is copied back";
    }
    for (size_t i = 36; i < sizeof(out); ++i) ASSERT_EQ(out[i], 0x5A) << i;
    if (c.line != nullptr) {
      EXPECT_NE(Logged().find(c.line), std::string::npos) << Logged();
    }
    EXPECT_EQ(Logged().find("Failed Reading LFP CSC data") != std::string::npos, c.result == 0)
        << Logged();
    const std::vector<std::string> reads = TraceWith("ReadBlock", "ReadBlock csc ");
    ASSERT_FALSE(reads.empty());
    EXPECT_NE(reads.back().find(c.traced), std::string::npos) << reads.back();
  }
}

// The back-end's ramp write gives 0 only after a COM failure, which it logs; a positive
// HRESULT still gives 1.
TEST_F(IntelColorLabTest, TheRampWriteFailsOnlyForAComFailure) {
  struct Case {
    const char* what;
    const char* failures;
    int result;
    const char* hresult;  // as traced
  };
  const std::vector<Case> cases = {
      {"taken", "[]", 1, " hr=0x0 "},
      {"a positive HRESULT", R"([{"method": 26, "hresult": 1}])", 1, " hr=0x1"},
      {"a COM failure", R"([{"method": 26, "error": 9}])", 0, " hr=0x80004005 error=0x9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CIntelDisplay* display = LoadedDisplayFailing(c.failures);
    ASSERT_NE(display, nullptr);
    GammaRampRecord ramp = IdentityRamp();
    EXPECT_EQ(driver_.SetGammaRamp(display, nullptr), 0);
    std::string bytes(reinterpret_cast<const char*>(&ramp), sizeof(ramp));
    EXPECT_EQ(driver_.SetGammaRamp(display, &bytes), c.result);
    EXPECT_NE(LastRamp().find(c.hresult), std::string::npos) << LastRamp().substr(0, 80);
    EXPECT_EQ(
        Logged().find("[CIntelNODDCDriver::SetGammaRamp] SetGammaRamp Failed with error 9.") !=
            std::string::npos,
        c.result == 0)
        << Logged();
  }
}

// SetColorSpace and ResetColor give 1 only when every write they make succeeded: the matrices
// and the ramp of method 26 as the back-end reports them (a mode that sends no matrices cannot
// fail by them), the GDI ramps as the engine reports them.
TEST_F(IntelColorLabTest, SetColorSpaceAndResetColorGiveZeroWhenAWriteTheyMakeFails) {
  struct Case {
    const char* what;
    int mode;
    const char* failures;
    bool gdiFails;
    int setColorSpace;
    int resetColor;
  };
  const char* const csc = R"([{"method": 44, "record": "csc", "error": 7}])";
  const std::vector<Case> cases = {
      {"every write taken", 0, "[]", false, 1, 1},
      {"the matrices refused", 0, csc, false, 0, 0},
      {"the matrices refused, in mode 2", 2, R"([{"method": 44, "record": "csc", "hresult": 1}])",
       false, 0, 0},
      {"the matrices refused in mode 1, which sends none", 1, csc, false, 1, 1},
      {"the ramp of method 26 fails", 0, R"([{"method": 26, "error": 9}])", false, 1, 0},
      {"the ramp of method 26 answers a positive HRESULT", 0, R"([{"method": 26, "hresult": 1}])",
       false, 1, 1},
      {"the GDI ramp fails", 0, "[]", true, 0, 0},
      {"the GDI ramp fails in mode 1", 1, "[]", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseLabFailing("intel.json", c.failures);
    CIntelDisplay* display = ColourReadyDisplay(c.mode);
    ASSERT_NE(display, nullptr);
    GdiRampTable gdi = GdiRampSeam().Current();
    if (c.gdiFails) gdi.setDeviceGammaRamp = [](void*, const uint16_t*) { return 0; };
    ScopedReplacement<GdiRampTable> ramps(GdiRampSeam(), gdi);
    const size_t writes = CscWrites().size();
    EXPECT_EQ(display->SetColorSpace(kWarm), c.setColorSpace);
    EXPECT_EQ(CscWrites().size() - writes, c.mode == 1 ? 0u : 1u);
    EXPECT_EQ(display->ResetColor(), c.resetColor);
    EXPECT_EQ(CscWrites().size() - writes, c.mode == 1 ? 0u : 2u) << "every write is still made";
  }
}

// A 1536-byte string is read as a GammaRampRecord: the ramp sent is shifted by its 20-byte
// header and ends in zeros.
TEST_F(IntelColorLabTest, AShortRampStringSendsTheMissingTailAsZeros) {
  CIntelDisplay* display = LoadedDisplay();
  ASSERT_NE(display, nullptr);
  std::string bytes(1536, '\x11');
  EXPECT_EQ(driver_.SetGammaRamp(display, &bytes), 1);
  const std::vector<uint16_t> sent = RampOf(LastRamp());
  ASSERT_EQ(sent.size(), 768u);
  for (size_t i = 0; i < 758; ++i) ASSERT_EQ(sent[i], 0x1111) << i;
  for (size_t i = 758; i < 768; ++i) ASSERT_EQ(sent[i], 0) << i;
}
