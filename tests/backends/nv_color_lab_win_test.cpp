// The NVIDIA display's colour and view operations against the NVAPI stand-in: the colour engine
// it creates over a data source installed through the factory seam, the records and tables it
// sends (read from the stand-in's trace), the raw record operations and the clone state.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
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
#include "tests/sdk/support/sdk_log_capture.h"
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
    ScopedSdkLogCapture::Clear();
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

  // A lab of this test's own: default.json with NVAPI failing the calls of `id` after the first
  // `after`.
  void UseFailingLab(uint32_t id, int status, unsigned after = 0) {
    std::ifstream in(SourcePath("sim/labs/default.json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    char failure[128];
    std::snprintf(failure, sizeof(failure),
                  "{\n  \"nvapi_failures\": [{\"id\": \"0x%08X\", \"status\": %d, \"after\": %u}],",
                  static_cast<unsigned>(id), status, after);
    json.replace(json.find('{'), 1, failure);
    UseLabText(json);
  }

  static bool Logged(const std::string& line) { return ScopedSdkLogCapture::Has(line); }

  CNVDriver driver_;
  // The data source of every display while a test runs: one colour space.
  ScopedOneSpaceSource source_{
      {"Wide", WideSpace(), {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f}}};
  ScopedSdkLogCapture log_;
};

}  // namespace

TEST_F(NvColorLabTest, SetColorSpaceSendsTheCorrectionInBlockOneAndBlockTwoOff) {
  CNVDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  ScopedGdiRampRecorder gdi;  // the GDI step succeeds, so the result is the record write's
  EXPECT_EQ(display->SetColorSpace("ColorProfileData_Wide"), 1);
  EXPECT_EQ(gdi.Writes().size(), 1u);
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
  EXPECT_TRUE(Logged("[NV3 API][NVAPI stand-in status -101] error code: -101\n"))
      << ScopedSdkLogCapture::Text();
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

  // Two paths: each display is looked for among all targets of each path, so the second target
  // of the clone (output bit 3, key 0x20001) is found as well as the first.
  UseLab("nvidia-clone-extended.json");
  ASSERT_EQ(driver.LoadLib(), 1);
  const std::string clone =
      "[NV3 API] STARTUP GETViewClone\nMonitors with Display Id 0x80000100 are in Clone "
      "MODE\nMonitors with Display Id 0x80000103 are in Clone MODE\n";
  struct Case {
    int key;
    int result;
    std::string out;
  };
  for (const Case& c :
       {Case{0x10001, 1, clone}, Case{0x20001, 1, clone},
        Case{0x30001, 0,
             "[NV3 API] STARTUP GETViewClone\nMonitor with Display Id 0x80000105 is in "
             "Extended MODE\n"}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.key);
    CNVDisplay* each = Display(c.key);
    ASSERT_NE(each, nullptr);
    out = StandardOutputOf([&] { result = each->GetViewClone(nullptr, 0); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(out, c.out);
  }
  // The display number is no NVAPI display id: compared with it, no path would match.
  EXPECT_EQ(Display(0x20001)->GetDisplayNumber(), 2);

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

namespace {

// GDI ramp writes that fail, whatever the screen can do.
GdiRampTable FailingGdi() {
  GdiRampTable gdi = GdiRampSeam().Real();
  static int dc;
  gdi.createDc = [](const char*) -> void* { return &dc; };
  gdi.deleteDc = [](void*) {};
  gdi.setDeviceGammaRamp = [](void*, const uint16_t*) { return 0; };
  gdi.getDeviceGammaRamp = [](void*, uint16_t*) { return 0; };
  return gdi;
}

}  // namespace

// Each write a colour mode calls for counts: the record through NVAPI (which logs its refusal)
// and the GDI ramp as the colour engine reports it. SetColorSpace in mode 2 makes no GDI write;
// ResetColor restores the GDI ramp in every mode.
TEST_F(NvColorLabTest, SetColorSpaceAndResetColorReportTheWritesTheyMake) {
  struct Case {
    int mode;
    bool nvapiFails;
    bool gdiFails;
    int setColorSpace;
    int resetColor;
  };
  const Case cases[] = {
      {0, false, false, 1, 1}, {0, true, false, 0, 0}, {0, false, true, 0, 0},
      {1, true, false, 1, 1},  {1, false, true, 0, 0}, {2, true, false, 0, 0},
      {2, false, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.nvapiFails ? ", NVAPI fails" : "")
                                    << (c.gdiFails ? ", GDI fails" : ""));
    if (c.nvapiFails) {
      UseFailingLab(nvapi::kIdSetColorRecord, -101);
    } else {
      UseLab("default.json");
    }
    std::optional<ScopedGdiRampRecorder> gdiWrites;
    std::optional<ScopedReplacement<GdiRampTable>> gdiFails;
    if (c.gdiFails) {
      gdiFails.emplace(GdiRampSeam(), FailingGdi());
    } else {
      gdiWrites.emplace();
    }
    CNVDisplay* display = ColourReadyDisplay(c.mode);
    ASSERT_NE(display, nullptr);
    ScopedSdkLogCapture::Clear();
    EXPECT_EQ(display->SetColorSpace("ColorProfileData_Wide"), c.setColorSpace);
    EXPECT_EQ(display->ResetColor(), c.resetColor);
    EXPECT_EQ(Logged("[NV3 API][NVAPI stand-in status -101] error code: -101\n"),
              c.nvapiFails && c.mode != 1);
  }
}

// ResetColor writes the identity record, then the identity ramp: a refusal of the second write
// alone makes it fail too.
TEST_F(NvColorLabTest, ResetColorFailsWhenOnlyItsSecondRecordWriteIsRefused) {
  UseFailingLab(nvapi::kIdSetColorRecord, -101, 1);
  CNVDisplay* display = ColourReadyDisplay(0);
  ASSERT_NE(display, nullptr);
  ScopedGdiRampRecorder gdi;  // the GDI step succeeds
  const size_t before = Trace("SetColorRecord").size();
  EXPECT_EQ(display->ResetColor(), 0);
  const std::vector<std::string> writes = Trace("SetColorRecord");
  ASSERT_EQ(writes.size() - before, 2u);
  EXPECT_TRUE(Contains(writes[before], "status=0")) << writes[before];
  EXPECT_TRUE(Contains(writes[before + 1], "FAILED by the lab")) << writes[before + 1];
  EXPECT_EQ(gdi.Writes().size(), 1u) << "the GDI ramp is restored all the same";
}

// A read of the record that NVAPI fails (after writing into the record, as a failing driver
// may) gives 0, is logged and leaves the caller's buffer alone; the ramp write then starts from
// a zeroed record, not from what the failed read left.
TEST_F(NvColorLabTest, AFailedRecordReadGivesZeroAndTheRampWriteStartsFromZeros) {
  UseFailingLab(nvapi::kIdGetColorRecord, -101);
  CNVDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  NvColorRecordImage kept{};
  kept.vendorWord1 = 7;
  kept.reserved1[0] = 9;
  kept.block1Flags = 1;
  kept.matrix1[0][0] = 0.5f;
  kept.matrix1[0][3] = 0.25f;
  kept.block2Flags = 1;
  kept.matrix2[0][1] = 0.125f;
  uint8_t bytes[150];
  std::memcpy(bytes, &kept, sizeof(kept));
  ASSERT_EQ(display->SetDisplayGamut(bytes, 140), 1) << "the stand-in keeps this record";

  ScopedSdkLogCapture::Clear();
  std::memset(bytes, 0xAA, sizeof(bytes));
  int length = 150;
  EXPECT_EQ(display->GetDisplayGamut(bytes, &length), 0);
  EXPECT_EQ(length, 150);
  EXPECT_EQ(std::count(bytes, bytes + sizeof(bytes), 0xAA), 150) << "the buffer is left alone";
  EXPECT_TRUE(Logged("[CNVNODDCDriver::GetDisplayGamut] Get method\n"));
  EXPECT_TRUE(Logged("[NV3 API][NVAPI stand-in status -101] error code: -101\n"));
  EXPECT_TRUE(Contains(Trace("GetColorRecord").back(), "FAILED by the lab"));

  GammaRampRecord ramp{};
  for (auto& channel : ramp.ramp) {
    for (int i = 0; i < 256; ++i) channel[i] = static_cast<uint16_t>(257 * i);
  }
  EXPECT_EQ(display->SetGammaRamp(&ramp, 0), 1);
  const std::vector<uint8_t> record = RecordOf(LastWrite());
  ASSERT_GE(record.size(), 124u) << LastWrite();
  EXPECT_EQ(WordAt(record, 4), 3u);
  EXPECT_EQ(WordAt(record, 12), 0u) << "reserved, as zeroed";
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      SCOPED_TRACE(testing::Message() << "row " << r << ", column " << c);
      EXPECT_EQ(MatrixAt(record, 1, r, c), r == c ? 1.0f : 0.0f) << "identity from a zero matrix";
      EXPECT_EQ(MatrixAt(record, 2, r, c), r == c ? 1.0f : 0.0f) << "a diagonal on zeros";
    }
  }
}

// The length GetDisplayGamut reports: the caller's, capped at the display's 8192-byte scratch;
// only the 140 record bytes are written.
TEST_F(NvColorLabTest, GetDisplayGamutReportsTheCallersLengthCappedAt8192) {
  CNVDisplay* display = LoadFirstDisplay(&driver_);
  ASSERT_NE(display, nullptr);
  struct Case {
    int length;
    int reported;
  };
  std::vector<uint8_t> bytes(9000);
  for (const Case& c :
       {Case{140, 140}, Case{141, 141}, Case{8192, 8192}, Case{8193, 8192}, Case{9000, 8192}}) {
    SCOPED_TRACE(c.length);
    std::fill(bytes.begin(), bytes.end(), 0xAA);
    int length = c.length;
    EXPECT_EQ(display->GetDisplayGamut(bytes.data(), &length), 1);
    EXPECT_EQ(length, c.reported);
    EXPECT_EQ(WordAt(bytes, 0), 0x0002008Cu);
    EXPECT_EQ(bytes[140], 0xAA);
  }
}

// The back-end itself refuses a record string shorter than the 140-byte record, and a message
// that is neither the record alone nor the record with both tables, with a log line; NVAPI is
// not called.
TEST_F(NvColorLabTest, TheBackEndRefusesARecordShorterThan140BytesWithALogLine) {
  CNVDisplay* display = LoadFirstDisplay(&driver_);
  ASSERT_NE(display, nullptr);
  struct Case {
    bool withTables;
    size_t size;
  };
  for (const Case& c : {Case{false, 0}, Case{false, 1}, Case{false, 139}, Case{true, 139},
                        Case{true, 141}, Case{true, 140 + 12288}}) {
    SCOPED_TRACE(testing::Message() << c.size << (c.withTables ? " with tables" : ""));
    std::string bytes(c.size, '\0');
    ScopedSdkLogCapture::Clear();
    char line[128];
    if (c.withTables) {
      EXPECT_EQ(driver_.SetDisplayGamutWithLut(display, &bytes), 0);
      std::snprintf(line, sizeof(line),
                    "[NV3 API][CNVNODDCDriver::SetDisplayGamutWithLut] a message of %u bytes "
                    "refused\n",
                    static_cast<unsigned>(c.size));
    } else {
      EXPECT_EQ(driver_.SetDisplayGamut(display, bytes), 0);
      std::snprintf(line, sizeof(line),
                    "[NV3 API][CNVNODDCDriver::SetDisplayGamut] a record of %u bytes refused: it "
                    "has 140\n",
                    static_cast<unsigned>(c.size));
    }
    EXPECT_TRUE(Logged(line)) << ScopedSdkLogCapture::Text();
  }
  EXPECT_TRUE(Trace("SetColorRecord").empty());
  EXPECT_EQ(driver_.SetDisplayGamut(display, std::string(140, '\0')), 1) << "the whole record";
  EXPECT_EQ(Trace("SetColorRecord").size(), 1u);
}

// A driver that hands back, in the paths it filled, a pointer to target memory of its own, or a
// target count the array it was given does not have: the back-end reads none of it and refuses
// the configuration with a log line, whether one path or several.
TEST_F(NvColorLabTest, GetViewCloneRefusesAConfigurationWhoseTargetsNvapiChanged) {
  struct Case {
    const char* labSwitch;
    const char* traced;  // the stand-in's note in its trace line of the filled paths
    const char* refusal;
  };
  const Case cases[] = {
      {"\"nvapi_moves_targets\": true", "(moved)", "NVAPI changed the target pointer of path 0"},
      {"\"nvapi_changes_target_count\": true", "(reported 3)",
       "path 0 reports 3 targets in an array of 2"},
  };
  for (const Case& c : cases) {
    for (const char* lab : {"nvidia-clone.json", "nvidia-clone-extended.json"}) {
      SCOPED_TRACE(testing::Message() << c.labSwitch << " " << lab);
      UseLabWith(lab, c.labSwitch);
      CNVDriver driver;
      ASSERT_EQ(driver.LoadLib(), 1);
      for (int key : {0x10001, 0x20001}) {
        SCOPED_TRACE(testing::Message() << std::hex << key);
        CNVDisplay* display = Display(key);
        ASSERT_NE(display, nullptr);
        ScopedSdkLogCapture::Clear();
        int result = -1;
        const std::string out =
            StandardOutputOf([&] { result = display->GetViewClone(nullptr, 0); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(out, "[NV3 API] STARTUP GETViewClone\n") << "nothing read from the targets";
        EXPECT_TRUE(Logged(std::string("[CNVNODDCDriver::GetViewClone] the display "
                                       "configuration is refused: ") +
                           c.refusal + "\n"))
            << ScopedSdkLogCapture::Text();
        EXPECT_TRUE(Contains(Trace("GetDisplayConfig").back(), c.traced))
            << Trace("GetDisplayConfig").back();
      }
    }
  }
}
