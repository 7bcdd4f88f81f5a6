/*
 * Implements CIniFile on the private-profile calls. Every getter reads the file anew and every
 * setter writes it through. The numeric and boolean forms pass through text via ToString and
 * FromString. The section calls convert between the NUL-separated list format and line vectors via
 * SplitProfileList and JoinProfileList.
 */
#include <windows.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "sdk/ini/ini_file.h"
#include "sdk/ini/ini_profile_list.h"
#include "sdk/ini/ini_text.h"
#include "sdk/sdk_log.h"

namespace HVOSDK {

CIniFile::CIniFile(const std::string& path) : path_(path) {
  std::memset(scratch_, 0, sizeof(scratch_));
}

CIniFile::~CIniFile() = default;

bool CIniFile::FileExists(const std::string& path) {
  struct _stat status;
  return _stat(path.c_str(), &status) == 0;
}

std::string CIniFile::ReadText(const std::string& section, const std::string& key,
                               const std::string& defaultValue) {
  // At 255 bytes, the call copies at most 254 characters plus the terminator; the forced
  // terminator guards a truncated copy.
  char buffer[kValueBufferSize] = {};
  GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                           sizeof(buffer), path_.c_str());
  buffer[sizeof(buffer) - 1] = '\0';
  return buffer;
}

int CIniFile::GetInt(std::string section, std::string key, int defaultValue) {
  // A missing key gives defaultValue.
  return static_cast<int>(
      GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, path_.c_str()));
}

float CIniFile::GetFloat(std::string section, std::string key, float defaultValue) {
  float value = 0.0f;
  // The default goes in as text, so a missing key parses back to it: 2.2f becomes "2.2" and reads
  // back as 2.2f. A value that is no number gives 0 from FromString.
  FromString(value, ReadText(section, key, ToString(defaultValue)));
  return value;
}

bool CIniFile::GetBool(std::string section, std::string key, bool defaultValue) {
  std::string text = ReadText(section, key, defaultValue ? "true" : "false");
  // This is a substring test: "untrue" reads as true, and "True" reads as false.
  return text.find("true") != std::string::npos;
}

std::string CIniFile::GetString(std::string section, std::string key, std::string defaultValue) {
  return ReadText(section, key, defaultValue);
}

void CIniFile::GetSectionNames(std::vector<std::string>* names) {
  if (names == nullptr) return;
  auto buffer = std::make_unique<char[]>(kSectionBufferSize);
  // The returned length excludes the final NUL; SplitProfileList also clamps it to the buffer, and
  // names past 4096 bytes are lost.
  DWORD length = GetPrivateProfileSectionNamesA(buffer.get(), kSectionBufferSize, path_.c_str());
  for (std::string& name : SplitProfileList(buffer.get(), length, kSectionBufferSize))
    names->push_back(std::move(name));
}

void CIniFile::ReadSectionLines(const std::string& section, int bufferSize,
                                std::vector<std::string>* lines) {
  if (lines == nullptr || bufferSize <= 0) return;
  auto buffer = std::make_unique<char[]>(bufferSize);
  DWORD length =
      GetPrivateProfileSectionA(section.c_str(), buffer.get(), bufferSize, path_.c_str());
  for (std::string& line : SplitProfileList(buffer.get(), length, bufferSize))
    lines->push_back(std::move(line));
}

void CIniFile::GetSection(std::string section, std::vector<std::string>* lines) {
  ReadSectionLines(section, kSectionBufferSize, lines);
}

bool CIniFile::WriteInt(std::string section, std::string key, int value) {
  return WriteString(section, key, ToString(value));
}

bool CIniFile::WriteFloat(std::string section, std::string key, float value) {
  return WriteString(section, key, ToString(value));
}

bool CIniFile::WriteBool(std::string section, std::string key, bool value) {
  return WriteString(section, key, value ? "true" : "false");
}

bool CIniFile::WriteString(std::string section, std::string key, std::string value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str()) !=
         FALSE;
}

bool CIniFile::WriteSection(std::string section, const std::vector<std::string>& lines) {
  std::string list;
  if (!JoinProfileList(lines, &list)) {
    if (g_sdkLog)
      g_sdkLog->Print(1, "CIniFile::WriteSection: empty line or NUL in section [%.64s]\n",
                      section.c_str());
    return false;
  }
  // data() of the joined list carries the embedded NULs and the closing double NUL that the call
  // reads up to.
  return WritePrivateProfileSectionA(section.c_str(), list.data(), path_.c_str()) != FALSE;
}

const char* CIniFile::GetStringBuffer(std::string section, std::string key, std::string& value) {
  // The buffer is cleared and terminated each time, so a shorter value leaves no bytes of the
  // previous one behind.
  std::memset(scratch_, 0, sizeof(scratch_));
  GetPrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), scratch_, sizeof(scratch_),
                           path_.c_str());
  scratch_[sizeof(scratch_) - 1] = '\0';
  value = scratch_;
  return scratch_;
}

// This is the body of the pure virtual; CZephIniFile and CGMIniFile call it explicitly.
bool CIniFile::CreateDefault() { return true; }

}  // namespace HVOSDK
