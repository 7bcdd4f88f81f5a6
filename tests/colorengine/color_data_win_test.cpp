// The data framework: the factory's order over folder layouts (each file under its own name
// only), the source without data with its signal and its log line, the holder's look-ups and the
// monitor PnP codes from the display enumeration.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <typeinfo>

#include "colorengine/color_space_data_bin.h"
#include "colorengine/color_space_data_dll.h"
#include "colorengine/color_space_data_factory.h"
#include "colorengine/color_space_data_holder.h"
#include "colorengine/color_space_data_ini.h"
#include "colorengine/no_color_space_data.h"
#include "colorengine/rules/ini_name_pool.h"
#include "colorengine/rules/monitor_pnp_codes.h"
#include "sdk/ini/ini_file_finder.h"
#include "sdk/sdk_log.h"
#include "sdk/system_queries.h"
#include "tests/colorengine/color_source_fixture_win.h"
#include "tests/colorengine/color_table_writer.h"

namespace {

void WriteFile(const std::string& path, const std::string& text = "x") {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

using ColorDataTest = ColorEngineTest;

// What a file of a layout holds: one byte that is no data, a "ct.dat" of the test display's
// panel, or a gm ini file bound to that panel.
enum class Content { kJunk, kPanelTable, kPanelIni };

struct LayoutFile {
  const char* path;
  Content content = Content::kJunk;
};

void WriteLayoutFile(const std::string& path, Content content, const std::string& pnpId) {
  if (content == Content::kPanelTable) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(ColorTableWriter().Code(pnpId).WriteFile(path)) << path;
    return;
  }
  WriteFile(path, content == Content::kPanelIni ? "[Display]\r\nPNPID=" + pnpId + "\r\n" : "x");
}

}  // namespace

TEST_F(ColorDataTest, TheFactoryChoosesByTheFilesInOrBelowTheFolder) {
  // Each file counts under its own name only: a name that merely contains a source's file name
  // is passed over, and a real file further down is still found.
  const struct {
    const char* what;
    std::vector<LayoutFile> files;
    const std::type_info& expected;
    bool data;  // what the chosen source's loader reports
    // The layout shows a backup that the substring walk for "gm_1.ini" meets before the file.
    bool backupMetFirst = false;
  } layouts[] = {
      {"no file", {}, typeid(CNOColorSpaceData), false},
      {"a pool ini in a sub-folder before ct.dat beside it",
       {{"data\\gm_3.ini"}, {"ct.dat", Content::kPanelTable}},
       typeid(CColorSpaceDataIni),
       true},
      {"ct.dat beside the executable",
       {{"ct.dat", Content::kPanelTable}},
       typeid(CColorSpaceDataBinVEL2),
       true},
      {"ct.dat only in a sub-folder, which its loader does not open",
       {{"a\\b\\ct.dat", Content::kPanelTable}},
       typeid(CColorSpaceDataBinVEL2),
       false},
      {"ct.dat before the library",
       {{"colorspacedata.dll"}, {"ct.dat", Content::kPanelTable}},
       typeid(CColorSpaceDataBinVEL2),
       true},
      {"the library alone", {{"lib\\ColorSpaceData.dll"}}, typeid(CColorSpaceDataDll), true},
      {"a name that only contains a pool name",
       {{"old_GM_2.INI.bak"}},
       typeid(CNOColorSpaceData),
       false},
      {"a backup of a pool name beside ct.dat",
       {{"gm_1.ini.bak"}, {"ct.dat", Content::kPanelTable}},
       typeid(CColorSpaceDataBinVEL2),
       true},
      {"a backup met first, the pool file itself in a later folder",
       {{"gm_1.ini.bak"}, {"zz\\gm_1.ini", Content::kPanelIni}},
       typeid(CColorSpaceDataIni),
       true,
       true},
      {"a backup of ct.dat alone", {{"ct.dat.old"}}, typeid(CNOColorSpaceData), false},
      {"a backup of the library alone",
       {{"colorspacedata.dll.bak"}},
       typeid(CNOColorSpaceData),
       false},
      {"other ini files", {{"gm_7.ini"}, {"gm.ini"}}, typeid(CNOColorSpaceData), false},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.what);
    TempDir folder;
    ScopedReplacement<ColorDataFolderQuery> seam(ColorDataFolderSeam(),
                                                 [&folder] { return folder.path() + "\\"; });
    for (const LayoutFile& file : layout.files) {
      WriteLayoutFile(folder.File(file.path), file.content, display_.pnpId);
    }
    if (layout.backupMetFirst) {
      std::string hit;
      ASSERT_TRUE(HVOSDK::CFileFinder().FindFileRecursive("gm_1.ini", folder.path(), &hit));
      ASSERT_EQ(hit, folder.path()) << "the layout must show the backup first";
    }
    g_iniNamePool.clear();
    FillIniNamePool();
    ScopedSdkLog log;
    const std::unique_ptr<CColorDataObject> source = CreateColorSpaceData(display_);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(typeid(*source), layout.expected);
    source->DataLoadThread();
    EXPECT_EQ(source->IsDataAvailable(), layout.data);
    // The source without data is chosen with a line that says where nothing was found.
    const bool none = layout.expected == typeid(CNOColorSpaceData);
    EXPECT_EQ(log.Lines("display 3 has no colour-space data, built-in sRGB serves").size(),
              none ? 1u : 0u);
    EXPECT_EQ(log.Lines("below \"" + folder.path() + "\\\"").size(), none ? 1u : 0u);
  }
}

TEST_F(ColorDataTest, TheNoDataLineFitsTheLogWithTheEndOfALongFolder) {
  // The SDK log drops a message over CSdkLog::kMaxMessage whole; the rest of this line takes 144
  // characters, so a folder of 116 fits as it is and a longer one keeps its end behind "...".
  const std::string head = "in or below \"";
  const std::string tail = "\"; display 3 has no colour-space data, built-in sRGB serves";
  for (const size_t length : {size_t{12}, size_t{116}, size_t{117}, size_t{250}}) {
    SCOPED_TRACE(length);
    // A folder that does not exist, its characters unlike each other so that a cut shows.
    std::string folder = "C:\\";
    while (folder.size() < length - 1) folder += static_cast<char>('a' + folder.size() % 26);
    folder += "\\";
    ASSERT_EQ(folder.size(), length);
    ScopedReplacement<ColorDataFolderQuery> seam(ColorDataFolderSeam(),
                                                 [&folder] { return folder; });
    FillIniNamePool();
    ScopedSdkLog log;
    const std::unique_ptr<CColorDataObject> source = CreateColorSpaceData(display_);
    EXPECT_EQ(typeid(*source), typeid(CNOColorSpaceData));
    const std::vector<std::string> lines = log.Lines(tail);
    ASSERT_EQ(lines.size(), 1u) << "the line is written";
    const std::string& line = lines[0];
    EXPECT_LE(line.size(), static_cast<size_t>(CSdkLog::kMaxMessage));
    const bool whole = length <= 116;
    EXPECT_EQ(line.size(), whole ? 144 + length : static_cast<size_t>(CSdkLog::kMaxMessage));
    const std::string shown = whole ? folder : "..." + folder.substr(length - 113);
    EXPECT_NE(line.find(head + shown + tail), std::string::npos) << line;
  }
}

TEST_F(ColorDataTest, AnUnknownExecutableFolderIsNotSearched) {
  // The executable's folder is unknown when its path does not fit; the search must not start
  // from the root of the current drive, below which this file lies.
  WriteFile(folder_.File("ct.dat"));
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof(current), current);
  ASSERT_TRUE(SetCurrentDirectoryA(folder_.path().c_str()));
  ScopedReplacement<ColorDataFolderQuery> seam(ColorDataFolderSeam(), [] { return std::string(); });
  FillIniNamePool();
  const std::unique_ptr<CColorDataObject> source = CreateColorSpaceData(display_);
  SetCurrentDirectoryA(current);
  EXPECT_EQ(typeid(*source), typeid(CNOColorSpaceData));
}

TEST_F(ColorDataTest, APoolNameAlreadyTakenIsNotLookedFor) {
  WriteFile(folder_.File("gm_1.ini"));
  FillIniNamePool();
  ASSERT_TRUE(RemoveIniPoolName("gm_1.ini"));
  const std::unique_ptr<CColorDataObject> source = CreateColorSpaceData(display_);
  EXPECT_EQ(typeid(*source), typeid(CNOColorSpaceData));
}

TEST_F(ColorDataTest, AHolderRefillsTheEmptyPoolAndMakesTheSourceWithoutDataInAnEmptyFolder) {
  ASSERT_TRUE(g_iniNamePool.empty());
  CColorSpaceDataHolder holder(display_);
  EXPECT_EQ(g_iniNamePool.size(), 6u);
  EXPECT_EQ(typeid(holder.Source()), typeid(CNOColorSpaceData));
  EXPECT_EQ(holder.DisplayIndex(), kDisplayIndex);
}

TEST_F(ColorDataTest, TheSourceWithoutDataSignalsTheDisplaysEventAndReportsNoData) {
  // The event the holder creates, opened as any waiter would.
  CColorSpaceDataHolder holder(display_);
  const HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, "CSEvent3");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CColorDataObject& source = holder.Source();
  EXPECT_TRUE(source.IsDataAvailable());
  EXPECT_EQ(source.DataLoadThread(), 1);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  // Auto-reset: the one signal is taken.
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(event);

  EXPECT_FALSE(source.IsDataAvailable());
  EXPECT_TRUE(source.IsSourceValid());
  GamutXy gamut{};
  ASSERT_TRUE(source.GetNativeGamut(&gamut));
  EXPECT_FLOAT_EQ(gamut.rx, 0.64f);
  EXPECT_FLOAT_EQ(gamut.gy, 0.60f);
  EXPECT_FLOAT_EQ(gamut.wx, 0.313f);
  EXPECT_FLOAT_EQ(gamut.wy, 0.329f);
  std::vector<std::string> names = {"kept"};
  ColorSpaceMap map;
  EXPECT_FALSE(source.GetGamutNames(names));
  EXPECT_FALSE(source.GetRampNames(names));
  EXPECT_FALSE(source.GetProfileNames(names));
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
  EXPECT_FALSE(source.GetColorSpaceMap(map));
  EXPECT_FALSE(source.GetColorProfileMap(map));
}

TEST_F(ColorDataTest, TheHolderCopiesAtMost99CharactersOfTheSourceName) {
  ScopedMapSourceFactory factory;
  for (size_t length : {0u, 7u, 99u, 100u, 254u}) {
    factory.recipe.sourceName = std::string(length, 'P');
    CColorSpaceDataHolder holder(display_);
    holder.Source().DataLoadThread();
    char buffer[CColorSpaceDataHolder::kSourceNameBufferSize + 4];
    std::memset(buffer, 0, CColorSpaceDataHolder::kSourceNameBufferSize);
    std::memset(buffer + CColorSpaceDataHolder::kSourceNameBufferSize, '#', 4);
    EXPECT_EQ(holder.GetSourceName(buffer), 1);
    EXPECT_EQ(std::string(buffer), std::string(std::min<size_t>(length, 99), 'P')) << length;
    EXPECT_EQ(std::string(buffer + 100, 4), "####");
  }
}

TEST_F(ColorDataTest, AProfileIsFoundByTheTextAfterTheLastUnderscore) {
  ScopedMapSourceFactory factory;
  ColorSpaceRecord srgb = RecordWithRamp(1);
  srgb.profile.whtX = 3127;
  ColorSpaceRecord empty = RecordWithRamp(2);
  empty.profile.whtX = 1;
  factory.recipe.colorSpaces = {{"sRGB", srgb}, {"b", RecordWithRamp(3)}, {"", empty}};
  CColorSpaceDataHolder holder(display_);
  ColorProfileValues values{};
  EXPECT_FALSE(holder.GetColorProfile("ColorProfileData_sRGB", &values));  // maps not copied yet
  holder.Source().DataLoadThread();
  holder.CopySourceMaps();
  ASSERT_TRUE(holder.GetColorProfile("ColorProfileData_sRGB", &values));
  EXPECT_EQ(values.whtX, 3127);
  ASSERT_TRUE(holder.GetColorProfile("NoUnderscore", &values));
  EXPECT_EQ(values.whtX, 1);
  values.whtX = 77;
  EXPECT_FALSE(holder.GetColorProfile("ColorProfileData_a_c", &values));
  EXPECT_EQ(values.whtX, 77);
  EXPECT_TRUE(holder.GetColorProfile("ColorProfileData_a_b", &values));
}

TEST_F(ColorDataTest, TheHoldersProfileNamesReplaceTheCallersAlsoWhenEmpty) {
  ScopedMapSourceFactory factory;
  CColorSpaceDataHolder holder(display_);
  std::vector<std::string> names = {"old"};
  EXPECT_FALSE(holder.GetColorProfileNames(names));
  EXPECT_TRUE(names.empty());
  factory.recipe.profileNames = {"ColorProfileData_sRGB"};
  CColorSpaceDataHolder second(display_);
  second.Source().DataLoadThread();
  EXPECT_TRUE(second.GetColorProfileNames(names));
  EXPECT_EQ(names, factory.recipe.profileNames);
}

namespace {

// Adapters and monitors the enumeration shows to setupDisplayPNPcodes.
struct FakeMonitor {
  const char* deviceId;
  DWORD flags;
};
struct FakeAdapter {
  const char* name;
  std::vector<FakeMonitor> monitors;
};
std::vector<FakeAdapter> g_adapters;
int g_monitorCount = 0;

BOOL WINAPI FakeEnumDisplayDevices(LPCSTR device, DWORD index, PDISPLAY_DEVICEA record, DWORD) {
  if (device == nullptr) {
    if (index >= g_adapters.size()) return FALSE;
    std::strncpy(record->DeviceName, g_adapters[index].name, sizeof(record->DeviceName) - 1);
    return TRUE;
  }
  for (const FakeAdapter& adapter : g_adapters) {
    if (std::strcmp(adapter.name, device) != 0) continue;
    if (index >= adapter.monitors.size()) return FALSE;
    std::strncpy(record->DeviceID, adapter.monitors[index].deviceId, sizeof(record->DeviceID) - 1);
    record->StateFlags = adapter.monitors[index].flags;
    return TRUE;
  }
  return FALSE;
}

int WINAPI FakeSystemMetrics(int index) { return index == SM_CMONITORS ? g_monitorCount : 0; }

SystemQueries FakeQueries() {
  SystemQueries queries = SystemQueriesSeam().Real();
  queries.enumDisplayDevicesA = &FakeEnumDisplayDevices;
  queries.getSystemMetrics = &FakeSystemMetrics;
  return queries;
}

}  // namespace

TEST_F(ColorDataTest, SetupDisplayPnpCodesStoresTheActiveMonitorsByTheAdaptersLastDigit) {
  ScopedReplacement<SystemQueries> system(SystemQueriesSeam(), FakeQueries());
  const DWORD active = 0x1;
  g_monitorCount = 3;
  g_adapters = {
      {"\\\\.\\DISPLAY1", {{"MONITOR\\ABC1234\\{guid}\\0001", active}}},
      {"\\\\.\\DISPLAY2", {{"MONITOR\\LONGCODE9\\{guid}\\0002", active}}},
      {"\\\\.\\DISPLAY3", {{"MONITOR\\MIR0001\\{guid}\\0003", active | 0x8}}},
      {"\\\\.\\DISPLAY4", {{"MONITOR\\OFF0001\\{guid}\\0004", 0}}},
      {"\\\\.\\DISPLAY7", {{"MONITOR\\SEV0007\\{guid}\\0007", active}}},
      {"\\\\.\\DISPLAYX", {{"MONITOR\\XXX0001\\{guid}\\0008", active}}},
      {"\\\\.\\DISPLAY10", {{"Monitor\\TEN0010&REV\\0009", active}, {"MONITOR\\NOEND", active}}},
  };
  std::strcpy(g_monitorPnpCodes[3], "STALE");
  CNOColorSpaceData source(display_);
  EXPECT_EQ(source.setupDisplayPNPcodes(), 0);
  EXPECT_STREQ(g_monitorPnpCodes[0], "TEN0010");
  EXPECT_STREQ(g_monitorPnpCodes[1], "ABC1234");
  EXPECT_STREQ(g_monitorPnpCodes[2], "UNKNOWN");
  EXPECT_STREQ(g_monitorPnpCodes[3], "");
  EXPECT_STREQ(g_monitorPnpCodes[4], "");
  EXPECT_STREQ(g_monitorPnpCodes[5], "");

  // With one monitor counted, a known panel stored first keeps its row against a later monitor
  // of the same display number; an unknown one does not.
  g_monitorCount = 1;
  g_adapters = {
      {"\\\\.\\DISPLAY1",
       {{"MONITOR\\LGD0308\\{guid}\\0001", active}, {"MONITOR\\ABC1234\\{guid}\\0002", active}}},
      {"\\\\.\\DISPLAY2",
       {{"MONITOR\\DEF5678\\{guid}\\0001", active}, {"MONITOR\\ABC1234\\{guid}\\0002", active}}}};
  source.setupDisplayPNPcodes();
  EXPECT_STREQ(g_monitorPnpCodes[1], "LGD0308");
  EXPECT_STREQ(g_monitorPnpCodes[2], "ABC1234");
  g_adapters.clear();
  ClearMonitorPnpCodes();
}
