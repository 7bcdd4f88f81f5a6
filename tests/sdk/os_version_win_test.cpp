/*
 * Tests GetOSVersion and IsWow64 against a faked system. The fixture swaps in a SystemQueries
 * whose version call and WOW64 probe lookup route to FakeSystem. It sends SDK log output into
 * FakeSystem::printed and clears the cached g_osVersion, so each test starts from an uncached
 * state. A final test checks the live result against the classifier applied to the real system's
 * answers.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/os_version.h"
#include "sdk/sdk_log.h"
#include "sdk/system_queries.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

namespace {

// What the faked system reports.
struct FakeSystem {
  // Statics, because the fake functions are passed as plain function pointers and can reach state
  // only this way.
  static OSVERSIONINFOEXA version;
  static bool extendedFails;
  static bool plainFails;
  static int calls;
  static BOOL wow64;
  static bool hasIsWow64;
  static bool wow64Fails;
  static std::string printed;

  // Tells the extended record from the plain one by its declared size and copies only that many
  // bytes. A plain record therefore gets no service-pack number. The copy also overwrites the size
  // field with the fake record's own, which is zero after the reset, so the caller's size is put
  // back.
  static BOOL WINAPI GetVersionEx(LPOSVERSIONINFOA record) {
    ++calls;
    const bool extended = record->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA);
    if (extended ? extendedFails : plainFails) return FALSE;
    const DWORD size = record->dwOSVersionInfoSize;
    memcpy(record, &version, size);
    record->dwOSVersionInfoSize = size;
    return TRUE;
  }
  // ERROR_ACCESS_DENIED is error code 5, the number the failing-probe test expects in the log.
  static BOOL WINAPI IsWow64Process(HANDLE, PBOOL result) {
    if (wow64Fails) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    *result = wow64;
    return TRUE;
  }
  // Returning null stands for a system that lacks the IsWow64Process function.
  static IsWow64ProcessFunction Find() { return hasIsWow64 ? IsWow64Process : nullptr; }
  // Like a debugger's output, it leaves its own last error behind.
  static void Output(const char* text) {
    printed += text;
    // Because printing changes the last error, the logged code 5 shows that IsWow64 reads the
    // error before any log call.
    SetLastError(ERROR_INVALID_DATA);
  }
};
OSVERSIONINFOEXA FakeSystem::version;
bool FakeSystem::extendedFails;
bool FakeSystem::plainFails;
int FakeSystem::calls;
BOOL FakeSystem::wow64;
bool FakeSystem::hasIsWow64;
bool FakeSystem::wow64Fails;
std::string FakeSystem::printed;

// The faked system's answers, a fresh SDK sink whose lines the test reads (it only speaks while
// "PRINTD" names a file) and no cached version.
class OsVersionWinTest : public ::testing::Test {
 protected:
  // The statics outlive each test, so every field is reset here. A value-initialized record has
  // all fields zero.
  OsVersionWinTest() {
    FakeSystem::version = OSVERSIONINFOEXA();
    FakeSystem::extendedFails = FakeSystem::plainFails = false;
    FakeSystem::calls = 0;
    FakeSystem::wow64 = FALSE;
    FakeSystem::hasIsWow64 = true;
    FakeSystem::wow64Fails = false;
    FakeSystem::printed.clear();
  }
  // Sets only the four fields the classification reads.
  static void Report(DWORD platform, DWORD major, DWORD minor, WORD servicePack) {
    FakeSystem::version.dwPlatformId = platform;
    FakeSystem::version.dwMajorVersion = major;
    FakeSystem::version.dwMinorVersion = minor;
    FakeSystem::version.wServicePackMajor = servicePack;
  }
  // Starts from the real queries and replaces only the version call and the probe lookup.
  static SystemQueries FakeQueries() {
    SystemQueries fake = SystemQueriesSeam().Real();
    fake.getVersionExA = FakeSystem::GetVersionEx;
    fake.findIsWow64Process = FakeSystem::Find;
    return fake;
  }

 private:
  TempDir logDir_;
  // Follows logDir_ in declaration order, so the log path exists when the variable is set.
  ScopedEnvironmentVariable printd_{"PRINTD", logDir_.File("sdk.log").c_str()};
  ScopedReplacement<SdkLogSink> sink_{SdkLogSinkSeam(), "PRINTD", &FakeSystem::Output};
  ScopedReplacement<SystemQueries> queries_{SystemQueriesSeam(), FakeQueries()};
  // Sets the cache to 0 for the test's duration, so GetOSVersion queries the fake.
  ScopedReplacement<int32_t> osVersion_{g_osVersion, 0};
};

// The second call is served from g_osVersion: one system query and one log line in total.
TEST_F(OsVersionWinTest, Windows7On64BitIsLoggedOnceAndCached) {
  Report(VER_PLATFORM_WIN32_NT, 6, 1, 1);
  FakeSystem::wow64 = TRUE;
  EXPECT_EQ(WIN_VER_7_64, GetOSVersion());
  EXPECT_EQ(WIN_VER_7_64, GetOSVersion());
  EXPECT_EQ(1, FakeSystem::calls);
  EXPECT_EQ(WIN_VER_7_64, g_osVersion);
  EXPECT_EQ("[GetOSVersion] WIN_VER_7_64\n", FakeSystem::printed);
}

TEST_F(OsVersionWinTest, PlainRecordServesWhenTheExtendedOneFails) {
  Report(VER_PLATFORM_WIN32_NT, 5, 1, 2);
  FakeSystem::extendedFails = true;
  // The plain record carries no service-pack number, so this is plain XP.
  EXPECT_EQ(WIN_VER_XP, GetOSVersion());
  EXPECT_EQ(2, FakeSystem::calls);
}

// A zero result is not cached. The failed read costs 2 calls, the unknown 5.3 costs 1 and the XP
// SP3 read costs 1, for 4 in all.
TEST_F(OsVersionWinTest, UnreadableOrUnknownVersionIsRetriedNextTime) {
  FakeSystem::extendedFails = FakeSystem::plainFails = true;
  EXPECT_EQ(0, GetOSVersion());
  EXPECT_EQ(0, g_osVersion);
  FakeSystem::extendedFails = FakeSystem::plainFails = false;
  Report(VER_PLATFORM_WIN32_NT, 5, 3, 0);
  EXPECT_EQ(0, GetOSVersion());
  EXPECT_EQ(0, g_osVersion);
  Report(VER_PLATFORM_WIN32_NT, 5, 1, 3);
  EXPECT_EQ(WIN_VER_XP_SP3, GetOSVersion());
  EXPECT_EQ(4, FakeSystem::calls);
}

// With no probe function IsWow64 is false and says so, and 6.2 then classifies as the 32-bit
// Windows 8.
TEST_F(OsVersionWinTest, MissingWow64ProbeCountsAs32Bit) {
  Report(VER_PLATFORM_WIN32_NT, 6, 2, 0);
  FakeSystem::hasIsWow64 = false;
  EXPECT_FALSE(IsWow64());
  EXPECT_EQ("\n fnIsWow64Process is NULL pointer.", FakeSystem::printed);
  FakeSystem::printed.clear();
  EXPECT_EQ(WIN_VER_8, GetOSVersion());
}

TEST_F(OsVersionWinTest, FailingWow64ProbeLogsItsOwnError) {
  FakeSystem::wow64Fails = true;
  EXPECT_FALSE(IsWow64());
  EXPECT_EQ("\n fnIsWow64Process fail\n dwErrorCode = 5", FakeSystem::printed);
}

// The expected code comes from the same classifier fed the real system's answers. The ASSERT_NE
// requires the test machine to be a recognized system. The return value of IsWow64Process is
// ignored, so wow64 stays FALSE if it fails.
TEST(OsVersionLiveTest, LiveCodeIsTheClassificationOfWhatTheSystemReports) {
  ScopedReplacement<int32_t> uncached(g_osVersion, 0);
  OSVERSIONINFOEXA record = {};
  record.dwOSVersionInfoSize = sizeof(record);
  ASSERT_TRUE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&record)));
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  OsVersionFacts facts;
  facts.platformId = record.dwPlatformId;
  facts.major = record.dwMajorVersion;
  facts.minor = record.dwMinorVersion;
  facts.servicePackMajor = record.wServicePackMajor;
  facts.wow64 = wow64 != FALSE;
  const int32_t expected = ClassifyOsVersion(facts).code;
  ASSERT_NE(0, expected);
  EXPECT_EQ(expected, GetOSVersion());
  EXPECT_FALSE(IsWin2000ToServer2003(GetOSVersion()));
}

}  // namespace
