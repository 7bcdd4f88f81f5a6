/*
 * Tests CCaching, which names a file mapping after the OS version, creates or opens it and exposes
 * its view. It also tests CacheSlot, CacheBlock and CCaching::ClearCache, which reach the block
 * through g_cache. ScopedReplacement swaps g_cache, g_ddcLog, g_osVersion and the log sink for one
 * scope. ForeignView opens the mapping by name on its own to show that both views share memory.
 * Log lines are checked through a CSdkLog placed in g_ddcLog.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/os_version.h"
#include "sdk/sdk_log.h"
#include "tests/support/scoped_environment_win.h"
#include "tests/support/scoped_replacement.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace cache_layout;

// A second, independent view of the named block, as another process would have it.
class ForeignView {
 public:
  explicit ForeignView(const char* name) {
    // A null mapping_ leaves view_ null too; a size of 0 maps the whole block.
    mapping_ = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    if (mapping_ != nullptr)
      view_ = static_cast<uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0));
  }
  ~ForeignView() {
    if (view_ != nullptr) UnmapViewOfFile(view_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
  }
  uint8_t* view() const { return view_; }

 private:
  HANDLE mapping_ = nullptr;
  uint8_t* view_ = nullptr;
};

bool AllZero(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != 0) return false;
  }
  return true;
}

TEST(CachingTest, MapsTheNamedBlockWithoutGlobalPrefixOnCurrentSystems) {
  CCaching cache;
  ASSERT_NE(nullptr, cache.View());
  EXPECT_TRUE(cache.Initialised());
  EXPECT_STREQ("_TestEnumerator_Caching", cache.MappingName());

  ForeignView other("_TestEnumerator_Caching");
  ASSERT_NE(nullptr, other.view());
  // A write through either view appears in the other; slot 8 starts at kSlotSize * 8.
  WriteCacheInt32(cache.View(), kGpuCount, 3);
  EXPECT_EQ(3, ReadCacheInt32(other.view(), kGpuCount));
  other.view()[kSlotSize * 8 + kEdid] = 0x5A;
  EXPECT_EQ(0x5A, cache.View()[kSlotSize * 8 + kEdid]);
}

TEST(CachingTest, CreatingTheCacheZeroesABlockAnotherInstanceFilled) {
  CCaching first;
  ASSERT_NE(nullptr, first.View());
  std::memset(first.View(), 0xAB, kBlockSize);
  // Constructing the second object zeroes the shared block, as the first object's view shows.
  CCaching second;
  ASSERT_NE(nullptr, second.View());
  EXPECT_TRUE(AllZero(first.View(), kBlockSize));
}

TEST(CachingTest, ClearCacheKeepsGpuCountAndValidFlag) {
  CCaching cache;
  ASSERT_NE(nullptr, cache.View());
  ScopedReplacement<CCaching*> global(g_cache, &cache);
  uint8_t* block = cache.View();
  // The slots are filled with 0x11, and each trailer field is given its own value.
  std::memset(block, 0x11, kSlotsSize);
  WriteCacheInt32(block, kReserved, 7);
  WriteCacheInt32(block, kDisplayCount, 2);
  WriteCacheInt32(block, kGpuCount, 4);
  WriteCacheInt32(block, kValidFlag, 1);

  // ClearCache zeroes the slots and the display count but keeps the GPU count, the valid flag and
  // kReserved.
  EXPECT_TRUE(CCaching::ClearCache());
  EXPECT_TRUE(AllZero(block, kSlotsSize));
  EXPECT_EQ(0, ReadCacheInt32(block, kDisplayCount));
  EXPECT_EQ(4, ReadCacheInt32(block, kGpuCount));
  EXPECT_EQ(1, ReadCacheInt32(block, kValidFlag));
  EXPECT_EQ(7, ReadCacheInt32(block, kReserved));
}

TEST(CachingTest, SlotAccessorAcceptsOnlyZeroToEight) {
  CCaching cache;
  ASSERT_NE(nullptr, cache.View());
  ScopedReplacement<CCaching*> global(g_cache, &cache);
  for (int index = 0; index <= kLastSlot; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(cache.View() + static_cast<size_t>(index) * kSlotSize, CacheSlot(index));
  }
  // Values below 0, values past kLastSlot and the int extremes all give null.
  for (int index : {-1, 9, 10, 1000, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(nullptr, CacheSlot(index));
  }
  EXPECT_EQ(cache.View(), CacheBlock());
  // The last slot's capability block ends where the trailer starts.
  EXPECT_EQ(cache.View() + kReserved,
            CacheSlot(kLastSlot) + kContinuousVcp + kContinuousVcpCount * kVcpRecordSize);
}

TEST(CachingTest, WithoutCacheOrViewNothingIsReachable) {
  {
    ScopedReplacement<CCaching*> none(g_cache, nullptr);
    EXPECT_EQ(nullptr, CacheSlot(0));
    EXPECT_EQ(nullptr, CacheBlock());
    // With no cache, ClearCache still reports success.
    EXPECT_TRUE(CCaching::ClearCache());
  }
  // An object of another kind that holds the name makes the mapping fail.
  HANDLE squatter = CreateEventA(nullptr, TRUE, FALSE, "_TestEnumerator_Caching");
  ASSERT_NE(nullptr, squatter);
  {
    CCaching cache;
    EXPECT_EQ(nullptr, cache.View());
    EXPECT_TRUE(cache.Initialised());
    ScopedReplacement<CCaching*> global(g_cache, &cache);
    EXPECT_EQ(nullptr, CacheSlot(1));
    EXPECT_EQ(nullptr, CacheBlock());
    EXPECT_TRUE(CCaching::ClearCache());
  }
  CloseHandle(squatter);
}

TEST(CachingTest, LogsTheMappingThroughTheDdcLog) {
  std::unique_ptr<CSdkLog> log(new CSdkLog(0));
  {
    ScopedReplacement<CSdkLog*> ddcLog(g_ddcLog, log.get());
    CCaching cache;
  }
  // Three lines: the name, the mapping handle (its value varies, so only the prefix is checked)
  // and the MapViewOfFile error.
  ASSERT_EQ(3u, log->LineCount());
  EXPECT_EQ("else m_MapObjectName is:_TestEnumerator_Caching\n", log->Line(0));
  EXPECT_EQ(0u, log->Line(1).rfind("else m_MapObject is:", 0));
  EXPECT_EQ("if MapViewOfFile GetLastError() is:0\n", log->Line(2));
}

// Installed as the PRINTD sink, it leaves ERROR_INVALID_DATA as the last error, so an error read
// after logging would not be the mapping's own.
void SpoilLastError(const char*) { SetLastError(ERROR_INVALID_DATA); }

// On Windows 2000 to Server 2003 the name is global, and the line about CreateFileMapping gives
// the error that call left, whatever the lines logged before it did to the last error.
TEST(CachingTest, GlobalNameLogsTheMappingsOwnError) {
  TempDir dir;
  ScopedEnvironmentVariable printd("PRINTD", dir.File("sdk.log").c_str());
  CSdkLog log(0);
  {
    ScopedReplacement<SdkLogSink> sink(SdkLogSinkSeam(), "PRINTD", &SpoilLastError);
    // WIN_VER_XP makes the name global.
    ScopedReplacement<int32_t> os(g_osVersion, WIN_VER_XP);
    ScopedReplacement<CSdkLog*> ddcLog(g_ddcLog, &log);
    CCaching first;
    CCaching second;  // opens the block the first one made
    EXPECT_STREQ("Global\\_TestEnumerator_Caching", second.MappingName());
  }
  ASSERT_EQ(8u, log.LineCount());
  EXPECT_EQ("if m_MapObjectName is:Global\\_TestEnumerator_Caching\n", log.Line(0));
  EXPECT_EQ("if CreateFileMapping GetLastError() is:0\n", log.Line(2));
  EXPECT_EQ("if CreateFileMapping GetLastError() is:183\n", log.Line(6)) << "ERROR_ALREADY_EXISTS";
}

}  // namespace
