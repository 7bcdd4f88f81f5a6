// Typed access to one Windows ini file through the private-profile calls. The object holds only
// the path: every call reads or writes the file.
#pragma once

#include <string>
#include <vector>

namespace HVOSDK {

class CIniFile {
 public:
  static constexpr int kValueBufferSize = 255;
  static constexpr int kSectionBufferSize = 4096;

  explicit CIniFile(const std::string& path);
  CIniFile(const CIniFile&) = delete;
  CIniFile& operator=(const CIniFile&) = delete;

  // True when the status of `path` (any path, not only this file's) can be read.
  virtual bool FileExists(const std::string& path);
  virtual ~CIniFile();

  virtual int GetInt(std::string section, std::string key, int defaultValue);
  // A value that is no number gives 0.
  virtual float GetFloat(std::string section, std::string key, float defaultValue);
  // True when the value contains "true" (case-sensitive) anywhere.
  virtual bool GetBool(std::string section, std::string key, bool defaultValue);
  // At most 254 characters.
  virtual std::string GetString(std::string section, std::string key, std::string defaultValue);
  // Appends the non-empty section names, in file order.
  virtual void GetSectionNames(std::vector<std::string>* names);
  // Appends the section's non-empty lines ("key=value").
  virtual void GetSection(std::string section, std::vector<std::string>* lines);

  virtual bool WriteInt(std::string section, std::string key, int value);
  virtual bool WriteFloat(std::string section, std::string key, float value);
  virtual bool WriteBool(std::string section, std::string key, bool value);
  virtual bool WriteString(std::string section, std::string key, std::string value);
  // Replaces the section with `lines`. Refused (false) for an empty line or one holding a NUL,
  // which the section format cannot carry.
  virtual bool WriteSection(std::string section, const std::vector<std::string>& lines);

  // Reads the value with `value` as default into the scratch buffer, assigns it to `value` and
  // returns the buffer (valid until the next call on this object).
  virtual const char* GetStringBuffer(std::string section, std::string key, std::string& value);
  // Each file kind decides. The body here, for the files that have nothing to create, answers
  // true.
  virtual bool CreateDefault() = 0;

  const std::string& Path() const { return path_; }

 protected:
  // Reads a section of at most `bufferSize` bytes and appends its non-empty lines.
  void ReadSectionLines(const std::string& section, int bufferSize,
                        std::vector<std::string>* lines);

 private:
  std::string ReadText(const std::string& section, const std::string& key,
                       const std::string& defaultValue);

  std::string path_;
  char scratch_[kValueBufferSize];
};

}  // namespace HVOSDK
