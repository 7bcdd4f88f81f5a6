// The recursive search over a listing the test presents (drive roots, attribute mixes, loops).
#include "sdk/ini/ini_file_finder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/scoped_replacement.h"

namespace {

using HVOSDK::CFileFinder;
using HVOSDK::FileSearchEntry;
using HVOSDK::FileSearchTable;

// kHidden and kArchive are the Windows hidden and archive attribute bits. They let listings mix
// extra bits with the directory bit.
constexpr uint32_t kDir = HVOSDK::kFileAttributeDirectory;
constexpr uint32_t kHidden = 0x2;
constexpr uint32_t kArchive = 0x20;

// Folder listings by search pattern; a folder not in the map cannot be searched.
struct FakeListing {
  // Keys are full search patterns, such as "C:\\*", so a test also fixes how the finder builds the
  // pattern from the folder.
  std::map<std::string, std::vector<FileSearchEntry>> folders;
  // Patterns are recorded before the lookup, so searches that fail still show up here.
  std::vector<std::string> searched;  // patterns in the order they were started
  // Counts searches that have been started and not yet closed. TearDown requires it to be back at
  // zero.
  int open = 0;
  int entriesRead = 0;
  // Every folder below the pattern holds the same listing (a loop in the tree).
  std::vector<FileSearchEntry> everywhere;
  // When set, FakeFindFirst ignores folders and returns the listing in everywhere for any pattern.
  bool loops = false;
  std::vector<std::string> logged;
};
// The fakes are plain function pointers in a table and cannot carry state. They reach the current
// test's listing through this pointer, which the fixture sets.
FakeListing* g_listing = nullptr;

struct FakeSearch {
  std::vector<FileSearchEntry> entries;
  size_t next = 0;
};

// Returns null without opening a search for an unknown folder or an empty listing. Otherwise it
// hands back entry 0 directly and starts the cursor at 1.
void* FakeFindFirst(const std::string& pattern, FileSearchEntry* entry) {
  g_listing->searched.push_back(pattern);
  std::vector<FileSearchEntry> entries;
  if (g_listing->loops) {
    entries = g_listing->everywhere;
  } else {
    auto it = g_listing->folders.find(pattern);
    if (it == g_listing->folders.end()) return nullptr;
    entries = it->second;
  }
  if (entries.empty()) return nullptr;
  auto* search = new FakeSearch{entries, 1};
  *entry = entries[0];
  ++g_listing->open;
  ++g_listing->entriesRead;
  return search;
}

// Reports the end of the listing with false but leaves the handle open. Only FakeFindClose frees
// it.
bool FakeFindNext(void* handle, FileSearchEntry* entry) {
  auto* search = static_cast<FakeSearch*>(handle);
  if (search->next >= search->entries.size()) return false;
  *entry = search->entries[search->next++];
  ++g_listing->entriesRead;
  return true;
}

// Frees the search and balances the open count that FakeFindFirst raised.
void FakeFindClose(void* handle) {
  delete static_cast<FakeSearch*>(handle);
  --g_listing->open;
}

void FakeLog(const char* message) { g_listing->logged.push_back(message); }

const FileSearchTable kFakeTable = {&FakeFindFirst, &FakeFindNext, &FakeFindClose, &FakeLog};

class FileFinderTest : public ::testing::Test {
 protected:
  // The finder must close every search it opened, including one it leaves early on a hit.
  void TearDown() override { EXPECT_EQ(0, listing_.open) << "every search is closed"; }
  // Each call builds a fresh finder with the fake table, so no state carries over between
  // searches. Found() must agree with the return value.
  bool Find(const std::string& name, const std::string& folder, std::string* out) {
    CFileFinder finder(kFakeTable);
    bool found = finder.FindFileRecursive(name, folder, out);
    EXPECT_EQ(found, finder.Found());
    return found;
  }
  bool FindNamed(const std::string& name, const std::string& folder, std::string* out) {
    CFileFinder finder(kFakeTable);
    bool found = finder.FindFileNamed(name, folder, out);
    EXPECT_EQ(found, finder.Found());
    return found;
  }
  FakeListing listing_;
  // Declared after listing_, so listing_ already exists when g_listing is pointed at it for the
  // fixture's lifetime.
  ScopedReplacement<FakeListing*> shownListing_{g_listing, &listing_};
};

// The folder "C:\\" becomes the pattern "C:\\*", and the result has its trailing backslash
// removed. The search ends after the first listing because the hit is in it.
TEST_F(FileFinderTest, FindsTheFirstEntryOfADriveRoot) {
  listing_.folders["C:\\*"] = {{"gm_1.ini", kArchive}, {"Windows", kDir}};
  std::string out;
  ASSERT_TRUE(Find("gm_1.ini", "C:\\", &out));
  EXPECT_EQ("C:", out);
  EXPECT_EQ(std::vector<std::string>{"C:\\*"}, listing_.searched) << "stops at the hit";
}

// Depth-first in listing order: "data" comes before "zzz_gm_1.ini", which also contains the name.
// The walk goes down into data and panels and reports panels. The top-level file is never reached.
TEST_F(FileFinderTest, FindsAFileTwoFoldersDownDepthFirst) {
  listing_.folders["D:\\app\\*"] = {{".", kDir}, {"..", kDir}, {"data", kDir}, {"zzz_gm_1.ini", 0}};
  listing_.folders["D:\\app\\data\\*"] = {{".", kDir}, {"..", kDir}, {"panels", kDir}};
  listing_.folders["D:\\app\\data\\panels\\*"] = {{".", kDir}, {"..", kDir}, {"GM_1.INI", 0}};
  std::string out;
  ASSERT_TRUE(Find("gm_1.ini", "D:\\app", &out));
  EXPECT_EQ("D:\\app\\data\\panels", out);
  EXPECT_EQ(
      (std::vector<std::string>{"D:\\app\\*", "D:\\app\\data\\*", "D:\\app\\data\\panels\\*"}),
      listing_.searched);
}

// The search name and the entries differ in case. Only entries holding "gm_1.ini" as a contiguous
// substring, ignoring case, match. On a miss, out keeps its old text.
TEST_F(FileFinderTest, MatchesCaseBlindSubstrings) {
  const struct {
    const char* entry;
    bool match;
  } cases[] = {
      {"gm_1.ini", true}, {"GM_1.INI", true},  {"old_gm_1.ini.txt", true},
      {"gm_1.in", false}, {"gm_2.ini", false}, {"gm-1.ini", false},
  };
  for (const auto& c : cases) {
    listing_.folders["E:\\*"] = {{".", kDir}, {"..", kDir}, {c.entry, kArchive}};
    std::string out = "unchanged";
    EXPECT_EQ(c.match, Find("Gm_1.Ini", "E:", &out)) << c.entry;
    EXPECT_EQ(c.match ? "E:" : "unchanged", out) << c.entry;
  }
}

// The named search needs the whole entry name to equal the search name, ignoring case. An entry
// with the directory bit never counts, whatever other bits it has.
TEST_F(FileFinderTest, TheNamedSearchMatchesTheWholeNameCaseBlindAndNoFolder) {
  const struct {
    const char* entry;
    uint32_t attributes;
    bool match;
  } cases[] = {
      {"gm_1.ini", kArchive, true},         {"GM_1.INI", 0, true},
      {"gm_1.ini.bak", kArchive, false},    {"old_gm_1.ini.txt", kArchive, false},
      {"old_gm_1.ini", kArchive, false},    {"gm_1.in", kArchive, false},
      {"gm_1.ini", kDir | kArchive, false},  // a folder is no data file, whatever its name
      {"gm_1.ini", kDir | kHidden, false},
  };
  for (const auto& c : cases) {
    listing_.folders["E:\\*"] = {{".", kDir}, {"..", kDir}, {c.entry, c.attributes}};
    std::string out = "unchanged";
    EXPECT_EQ(c.match, FindNamed("Gm_1.Ini", "E:", &out)) << c.entry << " " << c.attributes;
    EXPECT_EQ(c.match ? "E:" : "unchanged", out) << c.entry << " " << c.attributes;
  }
}

// In folder a, "old_gm_1.ini.txt" is too long for the named search. The "gm_1.ini" entry has extra
// bits, so it is neither a file nor entered. The walk goes on to b.
TEST_F(FileFinderTest, TheNamedSearchWalksPastLongerNamesToTheFileInALaterFolder) {
  // The substring search stops at the backup it meets first; the named search goes on, through
  // the same folders in the same order, to the file itself.
  listing_.folders["D:\\app\\*"] = {
      {".", kDir}, {"..", kDir}, {"gm_1.ini.bak", 0}, {"a", kDir}, {"b", kDir}};
  listing_.folders["D:\\app\\a\\*"] = {{"old_gm_1.ini.txt", 0}, {"gm_1.ini", kDir | kArchive}};
  listing_.folders["D:\\app\\b\\*"] = {{"GM_1.ini", 0}};
  std::string out;
  ASSERT_TRUE(Find("gm_1.ini", "D:\\app", &out));
  EXPECT_EQ("D:\\app", out);
  // Cleared so the second search's patterns are checked on their own. The trailing backslash on
  // its folder gives the same patterns.
  listing_.searched.clear();
  ASSERT_TRUE(FindNamed("gm_1.ini", "D:\\app\\", &out));
  EXPECT_EQ("D:\\app\\b", out);
  EXPECT_EQ((std::vector<std::string>{"D:\\app\\*", "D:\\app\\a\\*", "D:\\app\\b\\*"}),
            listing_.searched);
  // Without the file itself the walk ends without a hit and leaves out alone.
  listing_.folders["D:\\app\\b\\*"] = {{"GM_1.ini.orig", 0}};
  out = "unchanged";
  EXPECT_FALSE(FindNamed("gm_1.ini", "D:\\app", &out));
  EXPECT_EQ("unchanged", out);
}

// "native.bin.d" carries archive as well as directory, so it is not entered. Its own name contains
// the search name, so it is the hit and out is the folder holding it.
TEST_F(FileFinderTest, EntersOnlyPlainFoldersAndTakesOtherFoldersAsCandidates) {
  // A hidden folder and a dot folder are not entered; a folder with more attribute bits is a
  // candidate by its own name.
  listing_.folders["F:\\*"] = {{".", kDir},
                               {"..", kDir},
                               {"hidden", kDir | kHidden},
                               {".git", kDir},
                               {"native.bin.d", kDir | kArchive}};
  listing_.folders["F:\\hidden\\*"] = {{"native.bin", 0}};
  listing_.folders["F:\\.git\\*"] = {{"native.bin", 0}};
  std::string out;
  ASSERT_TRUE(Find("native.bin", "F:", &out));
  EXPECT_EQ("F:", out);
  EXPECT_EQ(std::vector<std::string>{"F:\\*"}, listing_.searched);
}

// Neither listing below is ever requested. Only the root pattern is searched, and the search
// fails.
TEST_F(FileFinderTest, DotFoldersAndHiddenFoldersHideTheirFiles) {
  listing_.folders["F:\\*"] = {{"hidden", kDir | kHidden}, {".cache", kDir}};
  listing_.folders["F:\\hidden\\*"] = {{"ct.dat", 0}};
  listing_.folders["F:\\.cache\\*"] = {{"ct.dat", 0}};
  std::string out;
  EXPECT_FALSE(Find("ct.dat", "F:", &out));
  EXPECT_EQ(std::vector<std::string>{"F:\\*"}, listing_.searched);
}

// A folder with no listing gives false and leaves out untouched.
TEST_F(FileFinderTest, AFolderThatCannotBeSearchedGivesFalse) {
  std::string out = "unchanged";
  EXPECT_FALSE(Find("gm_1.ini", "Q:\\missing", &out));
  EXPECT_EQ("unchanged", out);
  // A null out pointer is accepted on a miss.
  EXPECT_FALSE(Find("gm_1.ini", "Q:\\missing", nullptr));
}

// The pattern built from "C:\\tool\\" is "C:\\tool\\*", and out comes back without the backslash.
TEST_F(FileFinderTest, TrailingBackslashesAreCutFromTheFolder) {
  listing_.folders["C:\\tool\\*"] = {{"ct.dat", 0}};
  std::string out;
  ASSERT_TRUE(Find("ct.dat", "C:\\tool\\", &out));
  EXPECT_EQ("C:\\tool", out);
}

// Every listing holds one plain folder "again", so each level opens one more. The walk ends only
// at the depth limit.
TEST_F(FileFinderTest, ALoopingListingEndsAtTheDepthLimit) {
  listing_.loops = true;
  listing_.everywhere = {{"again", kDir}};
  std::string out;
  EXPECT_FALSE(Find("gm_1.ini", "C:", &out));
  // One search for the start folder plus one for each of the kMaxDepth nested levels.
  EXPECT_EQ(static_cast<size_t>(CFileFinder::kMaxDepth + 1), listing_.searched.size());
  // The cut-off is logged once, through the table's log entry, and contains "too deep".
  ASSERT_EQ(1u, listing_.logged.size());
  EXPECT_NE(std::string::npos, listing_.logged[0].find("too deep"));
}

}  // namespace
