// Recursive search of a folder tree for a file whose name contains a given name, or is that name.
#pragma once

#include <cstdint>
#include <string>

namespace HVOSDK {

// The attribute bit of a folder entry, as the Windows directory search reports it.
constexpr uint32_t kFileAttributeDirectory = 0x10;

struct FileSearchEntry {
  std::string name;
  uint32_t attributes = 0;
};

// The directory listing the finder walks. `findFirst` starts a search on a pattern such as
// "C:\data\*" and fills the first entry; it returns nullptr when the folder cannot be searched.
// `findNext` fills the following entry and returns false at the end; `findClose` ends the search.
// `log` (may be null) receives the finder's complaints about the listing.
struct FileSearchTable {
  void* (*findFirst)(const std::string& pattern, FileSearchEntry* entry);
  bool (*findNext)(void* search, FileSearchEntry* entry);
  void (*findClose)(void* search);
  void (*log)(const char* message);
};

// The listing of the Windows file system (FindFirstFileA and its companions), logging to the
// SDK log.
const FileSearchTable& WindowsFileSearchTable();

// One finder serves one search: it keeps the found flag across the recursion.
class CFileFinder {
 public:
  // Searches the Windows file system.
  CFileFinder();
  explicit CFileFinder(const FileSearchTable& table);

  // Searches `folder` and, depth first, its plain subfolders (no attribute besides the directory
  // bit, name not starting with ".") for an entry whose lower-cased name contains the lower-cased
  // `fileName`. On a hit `outFolder` (may be null) receives the folder holding it, without a
  // trailing backslash. Returns the found flag.
  bool FindFileRecursive(std::string fileName, std::string folder, std::string* outFolder);

  // The same walk for the file of exactly that name, compared case-blind as Windows compares
  // names: a longer name ("gm_1.ini.bak", "old_ct.dat") and a folder of that name are passed
  // over, and the walk goes on to the file itself if there is one.
  bool FindFileNamed(std::string fileName, std::string folder, std::string* outFolder);

  bool Found() const { return found_; }

  // Folders nested deeper than this are not entered (a listing that loops would never end).
  static constexpr int kMaxDepth = 128;

 private:
  bool Search(const std::string& fileName, const std::string& folder, std::string* outFolder);
  bool Matches(const FileSearchEntry& entry, const std::string& lowerName) const;
  void SearchFolder(const std::string& lowerName, const std::string& folder, int depth,
                    std::string* outFolder);
  void ExamineEntry(const FileSearchEntry& entry, const std::string& lowerName,
                    const std::string& folder, int depth, std::string* outFolder);

  const FileSearchTable& table_;
  bool found_ = false;
  bool wholeName_ = false;
};

}  // namespace HVOSDK
