// The recursive search on real folders.
#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sdk/ini/ini_file_finder.h"
#include "tests/support/temp_dir.h"

namespace {

using HVOSDK::CFileFinder;

// The temporary stream creates or truncates the file, writes one byte and closes at the end of the
// statement.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

class FileFinderWinTest : public ::testing::Test {
 protected:
  // CreateDirectoryA makes one level only, so tests make nested folders parent first.
  std::string MakeFolder(const std::string& relative) {
    std::string path = dir_.path() + "\\" + relative;
    EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
    return path;
  }
  // A default-constructed finder searches from the temporary folder's root.
  bool Find(const std::string& name, std::string* out) {
    CFileFinder finder;
    return finder.FindFileRecursive(name, dir_.path(), out);
  }
  TempDir dir_;
};

// The file's name is in upper case and two levels down. The reported folder is the one holding it,
// without a trailing backslash.
TEST_F(FileFinderWinTest, FindsAFileTwoFoldersDown) {
  MakeFolder("a");
  std::string deep = MakeFolder("a\\b");
  Touch(deep + "\\GM_1.INI");
  std::string out;
  ASSERT_TRUE(Find("gm_1.ini", &out));
  EXPECT_EQ(deep, out);
}

// A file whose name contains the searched name is a hit. One that lacks it gives false.
TEST_F(FileFinderWinTest, FindsANameContainingTheSearchedName) {
  Touch(dir_.path() + "\\old_gm_1.ini.txt");
  std::string out;
  ASSERT_TRUE(Find("gm_1.ini", &out));
  EXPECT_EQ(dir_.path(), out);
  EXPECT_FALSE(Find("gm_2.ini", &out));
}

// The backup in the root contains "ct.dat" but is not equal to it. The named search passes it and
// reports the deeper folder.
TEST_F(FileFinderWinTest, TheNamedSearchPassesOverABackupToTheFileFurtherDown) {
  Touch(dir_.path() + "\\ct.dat.old");
  std::string deep = MakeFolder("zz");
  Touch(deep + "\\CT.DAT");
  CFileFinder finder;
  std::string out;
  ASSERT_TRUE(finder.FindFileNamed("ct.dat", dir_.path(), &out));
  EXPECT_EQ(deep, out);
  ASSERT_TRUE(DeleteFileA((deep + "\\CT.DAT").c_str()));
  // A fresh finder is used for the second search after the file is deleted. The backup alone gives
  // false.
  CFileFinder second;
  EXPECT_FALSE(second.FindFileNamed("ct.dat", dir_.path(), &out));
}

// With the hidden bit the folder is not entered. After the bit is cleared the same file is found
// and reported in that folder.
TEST_F(FileFinderWinTest, DoesNotEnterAHiddenFolder) {
  std::string hidden = MakeFolder("hidden");
  Touch(hidden + "\\ct.dat");
  ASSERT_TRUE(SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
  std::string out;
  EXPECT_FALSE(Find("ct.dat", &out));
  ASSERT_TRUE(SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(Find("ct.dat", &out));
  EXPECT_EQ(hidden, out);
}

// A folder that does not exist gives false and leaves out as it was.
TEST_F(FileFinderWinTest, AMissingFolderGivesFalse) {
  CFileFinder finder;
  std::string out = "unchanged";
  EXPECT_FALSE(finder.FindFileRecursive("gm_1.ini", dir_.path() + "\\missing", &out));
  EXPECT_EQ("unchanged", out);
}

}  // namespace
