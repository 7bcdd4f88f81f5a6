// Typed, strict access to one JSON object of a lab file. Every key read is remembered, so that
// Finish() can refuse any key nobody asked for. A bad value throws LabFieldError naming the
// field's full path; the lab-file parser catches it and turns it into its error text.
// Internal to sim/lab (it needs nlohmann-json, which only this library sees).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class LabFieldError : public std::runtime_error {
 public:
  LabFieldError(const std::string& field, const std::string& what)
      : std::runtime_error(field + ": " + what) {}
};

class LabJson {
 public:
  // `value` must be an object, else LabFieldError for `path`.
  LabJson(const nlohmann::json& value, std::string path);

  bool Has(const char* key) const;
  std::string Path(const char* key) const;

  // Optional fields: an absent key leaves *out unchanged. Integers may be written as JSON
  // numbers or as "0x.." strings.
  void Uint(const char* key, uint64_t maximum, uint64_t* out);
  template <typename T>
  void UintAs(const char* key, T* out, uint64_t maximum) {
    uint64_t v = *out;
    Uint(key, maximum, &v);
    *out = static_cast<T>(v);
  }
  void Int32(const char* key, int32_t* out);
  void Double(const char* key, double low, double high, double* out);
  void Bool(const char* key, bool* out);
  void String(const char* key, size_t maxLength, std::string* out);
  // An array of exactly `count` numbers within [low, high].
  void Doubles(const char* key, size_t count, double low, double high, double* out);
  // A list of at most maxCount texts of 1..maxLength characters each.
  void Strings(const char* key, size_t maxCount, size_t maxLength, std::vector<std::string>* out);
  // A list of at most maxCount integers minimum..maximum.
  void Uints(const char* key, size_t maxCount, uint32_t maximum, std::vector<uint32_t>* out,
             uint32_t minimum = 1);
  // Bytes as a hex string (blanks allowed between digits pairs) of 1..maxBytes bytes.
  void HexBytes(const char* key, size_t maxBytes, std::vector<uint8_t>* out);

  // Child objects and arrays of objects; an absent key gives an empty list.
  LabJson Object(const char* key);
  std::vector<LabJson> Objects(const char* key);

  // Refuses every key that no accessor named. "comment" is allowed anywhere.
  void Finish() const;

  const std::string& path() const { return path_; }
  [[noreturn]] void Fail(const char* key, const std::string& what) const;

 private:
  const nlohmann::json* Find(const char* key);

  const nlohmann::json* value_;
  std::string path_;
  std::set<std::string> known_;
};
