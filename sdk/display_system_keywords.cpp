/*
 * Turns a lower-cased adapter description into back-end family names by keyword, gives each
 * enumeration mode its back-end name suffix, and lower-cases ASCII letters.
 */
#include "sdk/display_system_keywords.h"

const char* const kFallbackFamilies[3] = {"amd", "nvidia", "intel"};

namespace {

struct Keyword {
  const char* word;
  const char* family;
};

// Matching is by plain substring, so "amd radeon" yields "amd" twice: once for "amd" and once for
// "radeon".
constexpr Keyword kKeywords[] = {
    {"nvidia", "nvidia"}, {"geforce", "nvidia"}, {"quadro", "nvidia"},
    {"amd", "amd"},       {"ati", "amd"},        {"radeon", "amd"},
    {"firegl", "amd"},    {"firepro", "amd"},    {"intel", "intel"},
};

}  // namespace

std::vector<std::string> FamiliesForAdapter(const std::string& description) {
  std::vector<std::string> families;
  for (const Keyword& keyword : kKeywords) {
    if (description.find(keyword.word) != std::string::npos) families.emplace_back(keyword.family);
  }
  return families;
}

std::string BackEndSuffix(int mode) {
  if (mode == 1) return "_noddcci";
  if (mode == 2) return "_ddcci";
  return std::string();
}

std::string LowerAscii(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}
