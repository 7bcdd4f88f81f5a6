// The NVIDIA display's colour and view operations against the NVAPI stand-in: the colour engine
// it creates over a data source installed through the factory seam, the records and tables it
// sends (read from the stand-in's trace), the raw record operations and the clone state.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "backends/nvidia/nv_driver.h"
#include "colorengine/vendor/records/nv_color_record_image.h"
#include "colorengine/vendor/records/vendor_gamut_record.h"
#include "platform/nvapi/nvapi_interface.h"
#include "sdk/sdk_log.h"
#include "tests/backends/nv_test_lab_win.h"
#include "tests/backends/one_space_source_win.h"
#include "tests/lab/lab_test_paths.h"
#include "tests/sdk/support/gdi_ramp_recorder.h"
#include "tests/support/standard_output_win.h"
#include "tests/support/trace_fields.h"

namespace {

// A colour space "Wide": a correction in values 0..8 and three extra values.
ColorSpaceRecord WideSpace() {
  ColorSpaceRecord record{};
  const float m[9] = {0.9f, 0.05f, 0.02f, 0.03f, 0.92f, 0.01f, 0.0f, 0.04f, 0.95f};
  std::memcpy(record.gamutValues, m, sizeof(m));
  record.extraValues[0] = 0.01f;
  record.extraValues[1] = -0.02f;
  record.extraValues[2] = 0.03f;
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 256; ++i) record.ramp.channel[c][i] = static_cast<uint16_t>(250 * i);
  }
  return record;
}

std::vector<std::string> g_sdkLines;
void KeepLine(const char* text) { g_sdkLines.push_back(text); }

// The bytes of a "record=" field of a trace line: the record up to its table pointers (124
// bytes, and 4 of padding in the 64-bit build).
std::vector<uint8_t> RecordOf(const std::string& line) { return TraceFieldBytes(line, "record"); }

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t v = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
  float v = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// Matrix n (1 or 2) of a traced record, row r, column c.
float MatrixAt(const std::vector<uint8_t>& bytes, int n, int r, int c) {
  return FloatAt(bytes, (n == 1 ? 24 : 76) + 16 * r + 4 * c);
}

bool Contains(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

class NvColorLabTest : public NvLabTest {
 protected:
  void SetUp() override {
    NvLabTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_sdkLines.clear();
  }

  // LoadLib and InitColorMath(mode) of the display under 0x00010001.
  CNVDisplay* ColourReadyDisplay(int mode = 0) {
    CNVDisplay* display = LoadFirstDisplay(&driver_);
    if (display == nullptr) return nullptr;
    EXPECT_EQ(display->InitColorMath(mode), 1);
    EXPECT_EQ(display->IsColorMathReady(), 1);
    return display;
  }

  std::string LastWrite() const {
    const std::vector<std::string> writes = Trace("SetColorRecord");
    return writes.empty() ? std::string() : writes.back();
  }

  // A lab of this test's own: default.json with NVAPI failing the call of `id`.
  void UseFailingLab(uint32_t id, int status) {
    std::ifstream in(SourcePath("sim/labs/default.json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    char failure[128];
    std::snprintf(failure, sizeof(failure),
                  "{\n  \"nvapi_failures\": [{\"id\": \"0x%08X\", \"status\": %d}],",
                  static_cast<unsigned>(id), status);
    json.replace(json.find('{'), 1, failure);
    UseLabText(json);
  }

  CNVDriver driver_;
  TempDir labDir_;
  // The data source of every display while a test runs: one colour space.
  ScopedOneSpaceSource source_{
      {"Wide", WideSpace(), {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f}}};
  ScopedEnvironmentVariable printd_{"PRINTD", labDir_.File("sdk.log").c_str()};
  ScopedReplacement<SdkLogSink> sink_{SdkLogSinkSeam(), "PRINTD", &KeepLine};
};

}  // namespace

TEST_F(NvColorLabTest, SetColorSpaceSendsTheCorrectionInBlockOneAndBlockTwoOff) {
  CNVDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->SetColorSpace("ColorProfileData_Wide"), 1);
  const std::string line = LastWrite();
  SCOPED_TRACE(line);
  ASSERT_TRUE(Contains(line, "status=0"));
  EXPECT_TRUE(Contains(line, "version=" + TraceWord(nvapi::kColorRecordVersion)));
  const std::vector<uint8_t> record = RecordOf(line);
  ASSERT_GE(record.size(), 124u);
  EXPECT_EQ(WordAt(record, 0), nvapi::kColorRecordVersion);
  EXPECT_EQ(WordAt(record, 4), 3u);
  EXPECT_EQ(WordAt(record, 8), 3u);
  EXPECT_EQ(WordAt(record, 20), 1u) << "block 1 in use";
  EXPECT_EQ(WordAt(record, 72), 0u) << "block 2 off";
  const ColorSpaceRecord wide = WideSpace();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(MatrixAt(record, 1, r, c), wide.gamutValues[3 * r + c]);
    EXPECT_EQ(MatrixAt(record, 1, r, 3), wide.extraValues[r]) << "the fourth column, row " << r;
    for (int c = 0; c < 4; ++c) EXPECT_EQ(MatrixAt(record, 2, r, c), 0.0f);
  }
  // Before any SetGammaRamp the tables come from the identity ramp.
  EXPECT_TRUE(Contains(line, "decode=[0]0,0,0 [511]0.21") &&
              Contains(line, "[1023]1,1,1 ramp=[0]0,0,0"));
  EXPECT_TRUE(Contains(line, "ramp=[0]0,0,0 [511]0.73"));
  char name[CDisplay::kColorSpaceNameSize];
  std::memset(name, '#', sizeof(name));
  display->GetCurrentColorSpace(name);
  EXPECT_STREQ(name, "ColorProfileData_Wide");
  display->SetColorSpace("ColorProfileData_Other");
  display->GetPreviousColorSpace(name);
  EXPECT_STREQ(name, "ColorProfileData_Wide");
}

TEST_F(NvColorLabTest, TheColourModeChoosesTheRecordTheRampOrBoth) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    CNVDisplay* display = ColourReadyDisplay(mode);
    ASSERT_NE(display, nullptr);
    const size_t writes = Trace("SetColorRecord").size();
    ScopedGdiRampRecorder gdi;
    // The last red entry of each GDI ramp written.
    auto redTops = [&gdi] {
      std::vector<uint16_t> tops;
      for (const RecordedRampWrite& write : gdi.Writes())
        tops.push_back(write.ramp.channel[0][255]);
      return tops;
    };
    EXPECT_EQ(display->SetColorSpace("ColorProfileData_Wide"), 1);
    EXPECT_EQ(Trace("SetColorRecord").size() - writes, mode == 1 ? 0u : 1u);
    EXPECT_EQ(redTops(), mode == 2 ? std::vector<uint16_t>{} : std::vector<uint16_t>{250 * 255});
    // ResetColor in mode 1 touches only the GDI ramp.
    gdi.Writes().clear();
    const size_t before = Trace("SetColorRecord").size();
    EXPECT_EQ(display->ResetColor(), 1);
    EXPECT_EQ(Trace("SetColorRecord").size() - before, mode == 1 ? 0u : 2u);
    EXPECT_EQ(redTops(), std::vector<uint16_t>{65535});
  }
}

TEST_F(NvColorLabTest, SetGammaRampSendsItsTablesAndALaterGamutWriteSendsThemAgain) {
  CNVDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  GammaRampRecord ramp{};
  for (auto& channel : ramp.ramp) {
    for (int i = 0; i < 256; ++i) channel[i] = static_cast<uint16_t>(257 * i);
  }
  const size_t reads = Trace("GetColorRecord").size();
  EXPECT_EQ(display->SetGammaRamp(&ramp, 0), 1);
  EXPECT_EQ(Trace("GetColorRecord").size(), reads + 1) << "the current record is read first";
  std::string line = LastWrite();
  EXPECT_TRUE(Contains(line, "ramp=[0]0,0,0 ") && Contains(line, "[1023]1,1,1 status=0")) << line;
  std::vector<uint8_t> record = RecordOf(line);
  EXPECT_EQ(WordAt(record, 20), 1u);
  EXPECT_EQ(WordAt(record, 72), 1u) << "both blocks in use";
  EXPECT_EQ(MatrixAt(record, 2, 1, 1), 1.0f);
  EXPECT_EQ(MatrixAt(record, 1, 2, 2), 1.0f);

  for (auto& channel : ramp.ramp) {
    for (int i = 0; i < 256; ++i) channel[i] = static_cast<uint16_t>(128 * i);
  }
  EXPECT_EQ(display->SetGammaRamp(&ramp, 0), 1);
  VendorGamutRecord zero{};
  EXPECT_EQ(display->SetDisplayGamutAndWhitePoint(&zero), 1);
  line = LastWrite();
  SCOPED_TRACE(line);
  EXPECT_TRUE(Contains(line, "[1023]0.498054,0.498054,0.498054 status=0"));
  EXPECT_EQ(display->StoredRampTable()[1023].rgb[0], 128 * 255 / 65535.0f);
  record = RecordOf(line);
  EXPECT_EQ(WordAt(record, 20), 1u);
  EXPECT_EQ(WordAt(record, 72), 0u);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(MatrixAt(record, 1, r, c), r == c ? 1.0f : 0.0f);
  }
}

TEST_F(NvColorLabTest, ApplyDisplayPrimariesSendsTheEnginesRecordWithBlockTwoOff) {
  CNVDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  const double m[9] = {0.8, 0.1, 0.05, 0.15, 0.85, 0.1, 0.05, 0.05, 1.2};
  EXPECT_EQ(display->ApplyDisplayPrimaries(m, 0), 1);
  const std::vector<uint8_t> record = RecordOf(LastWrite());
  ASSERT_GE(record.size(), 124u);
  EXPECT_EQ(WordAt(record, 4), 3u);
  EXPECT_EQ(WordAt(record, 8), 3u);
  EXPECT_EQ(WordAt(record, 20), 1u);
  EXPECT_EQ(WordAt(record, 72), 0u) << "the engine set block 2 in use; the display turns it off";
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(MatrixAt(record, 1, r, c), r == c ? 1.0f : 0.0f);
      const double v = m[3 * c + r];
      EXPECT_EQ(MatrixAt(record, 2, r, c), static_cast<float>(v > 1 ? 1 : v)) << r << c;
    }
  }
}

TEST_F(NvColorLabTest, TheRawRecordOperations) {
  CNVDisplay* display = LoadFirstDisplay(&driver_);
  ASSERT_NE(display, nullptr);
  uint8_t bytes[150] = {};
  int length = 139;
  EXPECT_EQ(display->GetDisplayGamut(bytes, &length), 0);
  EXPECT_EQ(display->SetDisplayGamut(bytes, 139), 0);
  EXPECT_TRUE(Trace("GetColorRecord").empty());
  EXPECT_TRUE(Trace("SetColorRecord").empty());

  NvColorRecordImage image{};  // version word 0
  image.vendorWord1 = 7;
  image.block2Flags = 1;
  image.matrix2[0][0] = 0.5f;
  std::memcpy(bytes, &image, sizeof(image));
  EXPECT_EQ(display->SetDisplayGamut(bytes, 140), 1);
  const std::string line = LastWrite();
  EXPECT_TRUE(Contains(line, "version=" + TraceWord(nvapi::kColorRecordVersion))) << line;
  EXPECT_TRUE(Contains(line, "decode=none ramp=none")) << line;
  std::memset(bytes, 0xAA, sizeof(bytes));
  length = 150;
  EXPECT_EQ(display->GetDisplayGamut(bytes, &length), 1);
  NvColorRecordImage read;
  std::memcpy(&read, bytes, sizeof(read));
  EXPECT_EQ(read.version, 0x0002008Cu) << "the image's version word in every build";
  EXPECT_EQ(read.vendorWord1, 7u);
  EXPECT_EQ(read.matrix2[0][0], 0.5f);
  EXPECT_EQ(read.decodeTable | read.rampTable, 0u);
  EXPECT_EQ(bytes[140], 0xAA) << "only the record is copied";

  VendorGamutRecord whole;
  std::memset(whole.bytes, 0x55, sizeof(whole.bytes));
  EXPECT_EQ(display->GetDisplayGamutAndWhitePoint(&whole), 1);
  EXPECT_EQ(whole.bytes[0], 0x55) << "bytes 0..11 are the caller's";
  EXPECT_EQ(NvImageOf(whole).vendorWord1, 7u);
  EXPECT_EQ(display->ColorRecord().vendorWord1, 7u);

  // A back-end without the colour side sends nothing.
  CNVDDCDriver ddcOnly;
  CNVDisplay* other = LoadFirstDisplay(&ddcOnly);
  ASSERT_NE(other, nullptr);
  const size_t writes = Trace("SetColorRecord").size();
  length = 150;
  EXPECT_EQ(other->GetDisplayGamut(bytes, &length), 0);
  EXPECT_EQ(other->SetDisplayGamut(bytes, 140), 0);
  EXPECT_EQ(Trace("SetColorRecord").size(), writes);
}

TEST_F(NvColorLabTest, AFailingLookUpOrWriteGivesZeroWithNvapisText) {
  UseFailingLab(nvapi::kIdSetColorRecord, -101);
  CNVDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  VendorGamutRecord record{};
  EXPECT_EQ(display->SetDisplayGamutAndWhitePoint(&record), 0);
  bool logged = false;
  for (const std::string& line : g_sdkLines)
    logged = logged || line == "[NV3 API][NVAPI stand-in status -101] error code: -101\n";
  EXPECT_TRUE(logged) << (g_sdkLines.empty() ? "" : g_sdkLines.back());
  EXPECT_TRUE(Contains(LastWrite(), "FAILED by the lab"));

  UseFailingLab(nvapi::kIdGetDisplayIdFromGpuAndOutputId, -6);
  CNVDriver driver;
  display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  std::string reply = "x";
  EXPECT_FALSE(driver.GetDisplayGamut(display, &reply));
  EXPECT_EQ(reply, std::string(140, '\0'));
  EXPECT_EQ(driver.SetDisplayGamut(display, std::string(140, '\0')), 0);
}

TEST_F(NvColorLabTest, GetViewCloneFindsTheDisplaysPathByItsNvapiDisplayId) {
  UseLab("nvidia-clone.json");
  CNVDriver driver;
  CNVDisplay* display = LoadFirstDisplay(&driver);
  ASSERT_NE(display, nullptr);
  int result = -1;
  std::string out = StandardOutputOf([&] { result = display->GetViewClone(nullptr, 0); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(out, "[NV3 API] STARTUP GETViewClone\nMonitors in Clone MODE\n");
  const std::vector<std::string> reads = Trace("GetDisplayConfig");
  ASSERT_GE(reads.size(), 3u);
  EXPECT_TRUE(Contains(reads[reads.size() - 3], "count=1"));
  EXPECT_TRUE(Contains(reads[reads.size() - 2], "targets=2 "));
  EXPECT_TRUE(Contains(reads.back(), "targets=0x80000100,0x80000103 status=0")) << reads.back();

  UseLab("nvidia-clone-extended.json");
  ASSERT_EQ(driver.LoadLib(), 1);
  CNVDisplay* cloned = Display(0x10001);
  CNVDisplay* single = Display(0x30001);
  ASSERT_NE(cloned, nullptr);
  ASSERT_NE(single, nullptr);
  out = StandardOutputOf([&] { result = cloned->GetViewClone(nullptr, 0); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(out,
            "[NV3 API] STARTUP GETViewClone\nMonitors with Display Id 0x80000100 are in Clone "
            "MODE\nMonitors with Display Id 0x80000103 are in Clone MODE\n");
  // The display number (1) is no NVAPI display id: compared with it, no path would match.
  EXPECT_EQ(cloned->GetDisplayNumber(), 1);
  out = StandardOutputOf([&] { result = single->GetViewClone(nullptr, 0); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out,
            "[NV3 API] STARTUP GETViewClone\nMonitor with Display Id 0x80000105 is in Extended "
            "MODE\n");

  UseLab("default.json");
  ASSERT_EQ(driver.LoadLib(), 1);
  out = StandardOutputOf([&] { result = Display(0x10001)->GetViewClone(nullptr, 0); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out, "[NV3 API] STARTUP GETViewClone\nSingle MODE\n");
  EXPECT_EQ(Display(0x10001)->SetViewClone(nullptr, 0), 0);

  UseFailingLab(nvapi::kIdGetDisplayConfig, -1);
  ASSERT_EQ(driver.LoadLib(), 1);
  StandardOutputOf([&] { result = Display(0x10001)->GetViewClone(nullptr, 0); });
  EXPECT_EQ(result, 0);
}
