/*
 * Walks a folder tree through the table's listing calls. Search lower-cases the name, strips
 * trailing backslashes and starts SearchFolder at depth 0. SearchFolder lists each folder and
 * hands its entries to ExamineEntry, which recurses into subfolders. found_ ends every loop on the
 * way back up, and wholeName_, set by the public entry point, chooses how Matches compares.
 */
#include "sdk/ini/ini_file_finder.h"

#include <cctype>

namespace HVOSDK {

namespace {

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string WithoutTrailingBackslashes(std::string folder) {
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

bool IsSelfOrParent(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

CFileFinder::CFileFinder(const FileSearchTable& table) : table_(table) {}

bool CFileFinder::FindFileRecursive(std::string fileName, std::string folder,
                                    std::string* outFolder) {
  wholeName_ = false;
  return Search(fileName, folder, outFolder);
}

bool CFileFinder::FindFileNamed(std::string fileName, std::string folder, std::string* outFolder) {
  wholeName_ = true;
  return Search(fileName, folder, outFolder);
}

bool CFileFinder::Search(const std::string& fileName, const std::string& folder,
                         std::string* outFolder) {
  // found_ is not reset here, so it carries over from any earlier search on this finder.
  SearchFolder(LowerCase(fileName), WithoutTrailingBackslashes(folder), 0, outFolder);
  return found_;
}

bool CFileFinder::Matches(const FileSearchEntry& entry, const std::string& lowerName) const {
  const std::string lowerEntry = LowerCase(entry.name);
  if (!wholeName_) return lowerEntry.find(lowerName) != std::string::npos;
  // A folder whose attributes carry more than the directory bit is not entered by ExamineEntry and
  // reaches here; the bit test keeps it from matching as a whole name.
  return (entry.attributes & kFileAttributeDirectory) == 0 && lowerEntry == lowerName;
}

void CFileFinder::SearchFolder(const std::string& lowerName, const std::string& folder, int depth,
                               std::string* outFolder) {
  // Depth 0 is the starting folder, so folders down to 128 levels below it are listed.
  if (depth > kMaxDepth) {
    if (table_.log) table_.log("FindFileRecursive: folders nested too deep, not searched\n");
    return;
  }
  FileSearchEntry entry;
  void* search = table_.findFirst(folder + "\\*", &entry);
  if (search == nullptr) return;
  bool more = true;
  while (more && !found_) {
    if (!IsSelfOrParent(entry.name)) ExamineEntry(entry, lowerName, folder, depth, outFolder);
    // Stops before findNext, so the folder reported is the first hit in depth-first order.
    if (found_) break;
    more = table_.findNext(search, &entry);
  }
  table_.findClose(search);
}

void CFileFinder::ExamineEntry(const FileSearchEntry& entry, const std::string& lowerName,
                               const std::string& folder, int depth, std::string* outFolder) {
  // This is an equality test, not a bit test: a folder that is also hidden or read-only, for
  // example, is treated as a file entry.
  if (entry.attributes == kFileAttributeDirectory) {
    if (!entry.name.empty() && entry.name[0] != '.')
      SearchFolder(lowerName, folder + "\\" + entry.name, depth + 1, outFolder);
    return;
  }
  if (!Matches(entry, lowerName)) return;
  if (outFolder) *outFolder = folder;
  found_ = true;
}

}  // namespace HVOSDK
