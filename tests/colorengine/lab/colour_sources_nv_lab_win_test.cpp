// The colour-space sources as jx.exe meets them: the display system enumerates the lab's monitor
// through the NVIDIA back-end and the NVAPI stand-in, the display's InitColorMath loads a
// "gm_1.ini" or a "ct.dat" from the executable's folder, and what the display then reports and
// sends (its source name, its profiles, the colour record and ramp of a colour space) is the
// file's. Without any file the source name is empty.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

#include "backends/product_drivers.h"
#include "colorengine/color_data_seams.h"
#include "colorengine/color_space_data_factory.h"
#include "colorengine/rules/ini_name_pool.h"
#include "sdk/cache/caching.h"
#include "sdk/display_system.h"
#include "sdk/driver_registry.h"
#include "sim/lab/trace.h"
#include "tests/colorengine/color_engine_fixture_win.h"
#include "tests/colorengine/color_table_writer.h"
#include "tests/sdk/scoped_sdk_keys.h"
#include "tests/sdk/support/gdi_ramp_recorder.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/trace_fields.h"

namespace {

// The display id FindDisplay is asked for after enumeration; the failure message at
// ColourReadyDisplay spells the same value as 0x00010001.
constexpr int kLabDisplay = 0x10001;
// The PnP id that the gm_1.ini [Display] section names and that the first test expects back as the
// source name.
constexpr char kLabPnpId[] = "EIZ2347";

// The floats of the colour record a "SetColorRecord" trace line shows: matrix block 1, row r,
// column c (columns 0..2 the correction, 3 the white-point offset).
float RecordMatrix(const std::string& line, int r, int c) {
  // Each matrix row takes 16 bytes (four floats) after a 24-byte lead, so row 1, column 3
  // (Wp_Offy) sits at 24 + 16 + 12 = 52.
  const std::vector<uint8_t> bytes = TraceFieldBytes(line, "record");
  const size_t offset = 24 + 16 * r + 4 * c;
  // A record too short for the offset, or an empty line from LastColorRecord, yields -1, a value
  // no expectation in these tests uses, so the comparison fails.
  float value = -1;
  // memcpy rather than a pointer cast, because the byte vector gives no float alignment.
  if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

class ColourSourcesNvLabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HMODULE nvapi = LoadLibraryA("nvapi64.dll");
    if (nvapi == nullptr) {
      ASSERT_EQ(std::getenv("JX_REQUIRE_LAB"), nullptr) << "the lab session installs nvapi64.dll";
      GTEST_SKIP() << "no NVAPI stand-in; run inside scripts/lab-session.sh --lab";
    }
    FreeLibrary(nvapi);
    RegisterProductDrivers(DriverRegistry());
    // The members, including registry_, are already constructed here, so the product drivers land
    // in the fixture's scoped registry.
    ASSERT_EQ(g_cache, nullptr) << "another test left its cache behind";
    sdk_ = new CHVODisplaySystem();
    // The replacement lives in an optional because sdk_ exists only from SetUp on; it restores
    // g_displaySystem when the fixture is destroyed, which is after TearDown has released sdk_.
    globalSystem_.emplace(g_displaySystem, sdk_);
    ASSERT_EQ(sdk_->Initialize("SDK"), 1);
  }
  void TearDown() override {
    if (sdk_ != nullptr) sdk_->Release();
    g_displayMap.clear();
  }

  // Enumerates, then InitColorMath(0) of the lab display.
  HVOSDK::IDisplay* ColourReadyDisplay() {
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a pointer;
    // callers ASSERT_NE on the nullptr returned when the display is missing.
    EXPECT_TRUE(sdk_->EnumerateDisplays(0));
    HVOSDK::IDisplay* display = sdk_->FindDisplay(kLabDisplay);
    EXPECT_NE(display, nullptr) << "no display under 0x00010001";
    if (display == nullptr) return nullptr;
    EXPECT_EQ(display->InitColorMath(0), 1);
    EXPECT_EQ(display->IsColorMathReady(), 1);
    return display;
  }
  std::string SourceName(HVOSDK::IDisplay* display) {
    char name[ColorMathDisplay::kSourceNameSize];
    // Prefilling with '#' exposes a name written without a terminator, and strnlen keeps the copy
    // inside the buffer in that case; an untouched empty name gives "".
    std::memset(name, '#', sizeof(name));
    EXPECT_EQ(display->GetColorDataSourceName(name), 1);
    return std::string(name, strnlen(name, sizeof(name)));
  }
  std::vector<std::string> ProfileNames(HVOSDK::IDisplay* display) {
    int count = 0;
    display->GetColorProfileCount(&count);
    // Each name gets a zeroed 200-byte buffer and size passes that length; with a count of 0 the
    // names call is skipped and the result is empty.
    std::vector<std::vector<char>> storage(count, std::vector<char>(200, 0));
    std::vector<char*> buffers;
    for (auto& s : storage) buffers.push_back(s.data());
    int size = 200;
    if (count > 0) display->GetColorProfileNames(buffers.data(), &size);
    std::vector<std::string> names;
    for (auto& s : storage) names.push_back(s.data());
    return names;
  }
  std::string LastColorRecord() const {
    std::string last;
    for (const std::string& line : ReadTraceLines(trace_)) {
      // rfind at position 0 is a prefix test; only the last matching line is kept, so the record
      // reflects the most recent SetColorSpace.
      if (line.rfind("nvapi SetColorRecord ", 0) == 0) last = line;
    }
    return last;
  }
  void WriteFile(const std::string& name, const std::string& text) {
    // Binary mode keeps the "\r\n" line ends exactly as the tests write them.
    std::ofstream(folder_.File(name), std::ios::binary) << text;
  }

  CScopedDriverRegistry registry_;
  ScopedSdkKeys keys_;
  CHVODisplaySystem* sdk_ = nullptr;
  std::optional<ScopedReplacement<CHVODisplaySystem*>> globalSystem_;
  TempDir folder_;
  // trace_ relies on folder_ being declared, and so constructed, before it, and traceVariable_ on
  // following trace_.
  std::string trace_ = folder_.File("nvapi.trace");
  ScopedEnvironmentVariable traceVariable_{"JX_TRACE", trace_.c_str()};
  ScopedReplacement<std::vector<std::string>> pool_{g_iniNamePool, {}};
  // Points the colour-data folder at the temporary directory, with the trailing backslash the path
  // joining expects, so gm_1.ini and ct.dat are looked up there.
  ScopedReplacement<ColorDataFolderQuery> folderSeam_{ColorDataFolderSeam(),
                                                      [this] { return folder_.path() + "\\"; }};
  // The real factory; the source it made last is kept to ask for its native gamut.
  CColorDataObject* source_ = nullptr;
  // source_ is non-owning: the unique_ptr goes to the seam's caller, and the pointer stays usable
  // only while that owner keeps the object.
  ScopedReplacement<ColorDataSourceFactory> factory_{
      ColorDataSourceFactorySeam(), [this](HVOSDK::IDisplay& owner) {
        std::unique_ptr<CColorDataObject> made = CreateColorSpaceData(owner);
        source_ = made.get();
        return made;
      }};
  ScopedGdiRampRecorder gdi_;
};

TEST_F(ColourSourcesNvLabTest, AGmIniFileServesTheDisplayThroughTheNvidiaBackEnd) {
  // The native gamut gives only Rx, Ry, Gx and Gy, so Bx falls back to its default; the ramp gives
  // only Red[0] and the three [255] entries.
  WriteFile(
      "gm_1.ini",
      "[Display]\r\nPNPID=EIZ2347\r\n"
      "[NativeGamut]\r\nRx=0.6523\r\nRy=0.332\r\nGx=0.3066\r\nGy=0.6123\r\n"
      "[Gamuts]\r\n1=Lab\r\n[GammaRamps]\r\n1=Lab\r\n[ColorProfileTypes]\r\n1=Lab\r\n"
      "[Matrix_Lab]\r\nRx=0.9\r\nGx=0.05\r\nBx=0.02\r\nWp_Offx=0.01\r\nRy=0.03\r\n"
      "Gy=0.92\r\nBy=0.01\r\nWp_Offy=-0.02\r\nRz=0\r\nGz=0.04\r\nBz=0.95\r\nWp_Offz=0.03\r\n"
      "[GammaRamp_Lab]\r\nRed[0]=0\r\nRed[255]=60000\r\nGreen[255]=61000\r\nBlue[255]=62000\r\n"
      "[ColorProfileData_Lab]\r\nType=3\r\n");
  HVOSDK::IDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  ASSERT_NE(source_, nullptr);
  EXPECT_TRUE(source_->IsSourceValid()) << "matched by the lab monitor's PnP id";
  EXPECT_EQ(SourceName(display), kLabPnpId);
  EXPECT_EQ(ProfileNames(display), std::vector<std::string>{"ColorProfileData_Lab"});
  GamutXy gamut{};
  ASSERT_TRUE(source_->GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.6523f);
  EXPECT_FLOAT_EQ(gamut.gy, 0.6123f);
  // 0.1426 is the same Bx default the library source reports for an untouched display.
  EXPECT_FLOAT_EQ(gamut.bx, 0.1426f) << "absent: the default";

  // Clearing first makes back() the write caused by SetColorSpace rather than one from
  // InitColorMath.
  gdi_.Writes().clear();
  ASSERT_EQ(display->SetColorSpace("ColorProfileData_Lab"), 1);
  const std::string line = LastColorRecord();
  SCOPED_TRACE(line);
  // Row r holds the R, G, B and Wp_Off keys of one axis; row 1, for example, is Ry, Gy, By,
  // Wp_Offy = 0.03, 0.92, 0.01, -0.02.
  const float m[3][4] = {
      {0.9f, 0.05f, 0.02f, 0.01f}, {0.03f, 0.92f, 0.01f, -0.02f}, {0, 0.04f, 0.95f, 0.03f}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(RecordMatrix(line, r, c), m[r][c]) << r << c;
  }
  ASSERT_FALSE(gdi_.Writes().empty());
  const GammaRamp& ramp = gdi_.Writes().back().ramp;
  EXPECT_EQ(ramp.channel[0][255], 60000);
  EXPECT_EQ(ramp.channel[2][255], 62000);
  EXPECT_EQ(ramp.channel[1][0], 60000) << "Green[0] absent: Red[255] again";
}

TEST_F(ColourSourcesNvLabTest, ACtDatFileServesTheDisplayThroughTheNvidiaBackEnd) {
  ColorTableFixtureRecord record;
  record.name = "Lab";
  // The matrix is given column by column: its first three values 0.9, 0.03, 0 come back as column
  // 0 of the rows checked below.
  record.matrix = {0.9, 0.03, 0, 0.05, 0.92, 0.04, 0.02, 0.01, 0.95};
  record.profileSlots[14] = {3, 0, 0, 0};
  record.rampBase = {100, 200, 300};
  // Ordered rx, ry, gx, gy, bx, by, wx, wy; index 0 and index 7 are checked below.
  const float native[8] = {0.66f, 0.33f, 0.29f, 0.61f, 0.15f, 0.06f, 0.3127f, 0.329f};
  // The code is written in lower case although the monitor's PnP id is upper case, and the source
  // name reports it as written.
  ASSERT_TRUE(ColorTableWriter().Code("eiz2347").NativeGamut(native).Record(0, record).WriteFile(
      folder_.File("ct.dat")));
  HVOSDK::IDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  ASSERT_NE(source_, nullptr);
  EXPECT_TRUE(source_->IsSourceValid()) << "the code in another case";
  EXPECT_EQ(SourceName(display), "eiz2347");
  const std::vector<std::string> names = ProfileNames(display);
  // Only record 0 is written, yet every record slot of the table yields a profile name.
  ASSERT_EQ(names.size(), kColorTableRecordCount);
  EXPECT_EQ(names[0], "ColorProfileData_Lab");
  GamutXy gamut{};
  ASSERT_TRUE(source_->GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.66f);
  EXPECT_FLOAT_EQ(gamut.wy, 0.329f);

  ASSERT_EQ(display->SetColorSpace("ColorProfileData_Lab"), 1);
  const std::string line = LastColorRecord();
  SCOPED_TRACE(line);
  const float rows[3][3] = {{0.9f, 0.05f, 0.02f}, {0.03f, 0.92f, 0.01f}, {0, 0.04f, 0.95f}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(RecordMatrix(line, r, c), rows[r][c]) << r << c;
    EXPECT_EQ(RecordMatrix(line, r, 3), 0) << "ct.dat has no white-point offsets";
  }
  ASSERT_FALSE(gdi_.Writes().empty());
  // The expected 210 is green's base 200 plus the index 10.
  EXPECT_EQ(gdi_.Writes().back().ramp.channel[1][10], 210);
}

TEST_F(ColourSourcesNvLabTest, WithoutAnyFileTheSourceNameIsEmpty) {
  HVOSDK::IDisplay* display = ColourReadyDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(SourceName(display), "");
  EXPECT_TRUE(ProfileNames(display).empty());
  ASSERT_NE(source_, nullptr);
  // The source is created even without any file; ColourReadyDisplay still sees InitColorMath
  // return 1, while the source reports no data available.
  EXPECT_FALSE(source_->IsDataAvailable());
}

}  // namespace
