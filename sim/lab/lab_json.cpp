/*
 * Implements LabJson's strict reading of one JSON object. Each typed accessor first looks its key
 * up through Find, which records the key as asked for. An absent key leaves the output untouched.
 * A present value is checked for type and range, and any mismatch throws LabFieldError through
 * Fail. Object and Objects wrap child objects in new readers whose paths extend this one ("a.b",
 * "a.b[2]"), each with its own set of known keys. Finish belongs after every accessor call on an
 * object, since it refuses each present key that Find has not yet seen, except "comment".
 */
#include "sim/lab/lab_json.h"

#include <cstdlib>
#include <utility>

namespace {

// Accepts 0-9, a-f and A-F; any other character returns false and leaves *v as it was.
bool ParseHexDigit(char c, uint8_t* v) {
  if (c >= '0' && c <= '9')
    *v = static_cast<uint8_t>(c - '0');
  else if (c >= 'a' && c <= 'f')
    *v = static_cast<uint8_t>(c - 'a' + 10);
  else if (c >= 'A' && c <= 'F')
    *v = static_cast<uint8_t>(c - 'A' + 10);
  else
    return false;
  return true;
}

}  // namespace

LabJson::LabJson(const nlohmann::json& value, std::string path)
    : value_(&value), path_(std::move(path)) {
  // An empty path stands for the top-level object, which the error names "(lab)".
  if (!value.is_object())
    throw LabFieldError(path_.empty() ? "(lab)" : path_, "expected an object");
}

// With path "panel" the key "gamma" gives "panel.gamma"; with an empty path it gives just "gamma".
std::string LabJson::Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

void LabJson::Fail(const char* key, const std::string& what) const {
  throw LabFieldError(Path(key), what);
}

bool LabJson::Has(const char* key) const { return value_->contains(key); }

// Every accessor calls this first, so Finish treats a key as known once it has been asked for,
// whether or not it was present.
const nlohmann::json* LabJson::Find(const char* key) {
  known_.insert(key);
  const auto it = value_->find(key);
  return it == value_->end() ? nullptr : &*it;
}

void LabJson::Uint(const char* key, uint64_t maximum, uint64_t* out) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return;
  const std::string range = "expected an integer 0.." + std::to_string(maximum);
  uint64_t n = 0;
  // A JSON number passes only as a non-negative integer; negative or fractional numbers reach the
  // final else and fail.
  if (v->is_number_unsigned()) {
    n = v->get<uint64_t>();
  } else if (v->is_string()) {
    const std::string s = v->get<std::string>();
    // Needs "0x" or "0X" and 1 to 16 digits (length 3..18), so the shift loop cannot overflow 64
    // bits; "0x1F" gives n = 31.
    if (s.size() < 3 || s.size() > 18 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X'))
      Fail(key, range);
    for (size_t i = 2; i < s.size(); ++i) {
      uint8_t d = 0;
      if (!ParseHexDigit(s[i], &d)) Fail(key, range);
      n = (n << 4) | d;
    }
  } else {
    Fail(key, range);
  }
  // The maximum applies to both the number and the hex form.
  if (n > maximum) Fail(key, range);
  *out = n;
}

void LabJson::Int32(const char* key, int32_t* out) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return;
  // Floats fail here; non-negative integers are then read as uint64_t because nlohmann marks them
  // unsigned.
  if (!v->is_number_integer()) Fail(key, "expected a 32-bit integer");
  if (v->is_number_unsigned()) {
    const uint64_t u = v->get<uint64_t>();
    if (u > 0x7FFFFFFFu) Fail(key, "expected a 32-bit integer");
    *out = static_cast<int32_t>(u);
    return;
  }
  const int64_t s = v->get<int64_t>();
  if (s < INT32_MIN || s > INT32_MAX) Fail(key, "expected a 32-bit integer");
  *out = static_cast<int32_t>(s);
}

void LabJson::Double(const char* key, double low, double high, double* out) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return;
  const std::string range =
      "expected a number " + std::to_string(low) + ".." + std::to_string(high);
  if (!v->is_number()) Fail(key, range);
  const double d = v->get<double>();
  // The negated test also rejects NaN, for which both comparisons are false.
  if (!(d >= low && d <= high)) Fail(key, range);
  *out = d;
}

void LabJson::Bool(const char* key, bool* out) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return;
  if (!v->is_boolean()) Fail(key, "expected true or false");
  *out = v->get<bool>();
}

void LabJson::String(const char* key, size_t maxLength, std::string* out) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return;
  if (!v->is_string()) Fail(key, "expected a text");
  std::string s = v->get<std::string>();
  // The limit counts bytes of the stored string, so a multibyte UTF-8 character counts more than
  // once.
  if (s.size() > maxLength) Fail(key, "at most " + std::to_string(maxLength) + " characters");
  *out = std::move(s);
}

void LabJson::Strings(const char* key, size_t maxCount, size_t maxLength,
                      std::vector<std::string>* out) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return;
  const std::string what = "expected a list of at most " + std::to_string(maxCount) +
                           " texts of 1.." + std::to_string(maxLength) + " characters";
  if (!v->is_array() || v->size() > maxCount) Fail(key, what);
  // Built apart and assigned only at the end, so a failure midway leaves *out as it was.
  std::vector<std::string> list;
  for (const nlohmann::json& e : *v) {
    if (!e.is_string()) Fail(key, what);
    std::string s = e.get<std::string>();
    if (s.empty() || s.size() > maxLength) Fail(key, what);
    list.push_back(std::move(s));
  }
  *out = std::move(list);
}

void LabJson::Uints(const char* key, size_t maxCount, uint32_t maximum, std::vector<uint32_t>* out,
                    uint32_t minimum) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return;
  const std::string what = "expected a list of at most " + std::to_string(maxCount) + " integers " +
                           std::to_string(minimum) + ".." + std::to_string(maximum);
  if (!v->is_array() || v->size() > maxCount) Fail(key, what);
  std::vector<uint32_t> list;
  for (const nlohmann::json& e : *v) {
    // Only non-negative integers pass; with the default minimum 1 a zero is refused, and since
    // maximum is a uint32_t the cast below keeps every bit.
    if (!e.is_number_unsigned() || e.get<uint64_t>() < minimum || e.get<uint64_t>() > maximum)
      Fail(key, what);
    list.push_back(static_cast<uint32_t>(e.get<uint64_t>()));
  }
  *out = std::move(list);
}

void LabJson::Doubles(const char* key, size_t count, double low, double high, double* out) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return;
  const std::string what = "expected " + std::to_string(count) + " numbers " + std::to_string(low) +
                           ".." + std::to_string(high);
  // The length must equal count exactly. out needs room for count values, and values are stored as
  // they pass, so a failure on a later element leaves the earlier ones written.
  if (!v->is_array() || v->size() != count) Fail(key, what);
  for (size_t i = 0; i < count; ++i) {
    const nlohmann::json& e = (*v)[i];
    if (!e.is_number()) Fail(key, what);
    const double d = e.get<double>();
    if (!(d >= low && d <= high)) Fail(key, what);
    out[i] = d;
  }
}

void LabJson::HexBytes(const char* key, size_t maxBytes, std::vector<uint8_t>* out) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return;
  const std::string what = "expected hex bytes (1.." + std::to_string(maxBytes) + ")";
  if (!v->is_string()) Fail(key, what);
  const std::string s = v->get<std::string>();
  std::vector<uint8_t> bytes;
  // Blanks may stand only between pairs: "0A 1" fails on the lone digit, and "0 A" fails because
  // the pair is split.
  for (size_t i = 0; i < s.size();) {
    if (s[i] == ' ' || s[i] == '\n' || s[i] == '\t') {
      ++i;
      continue;
    }
    uint8_t hi = 0, lo = 0;
    if (i + 1 >= s.size() || !ParseHexDigit(s[i], &hi) || !ParseHexDigit(s[i + 1], &lo))
      Fail(key, what);
    bytes.push_back(static_cast<uint8_t>((hi << 4) | lo));
    // Checked after each push, so an overlong string fails as soon as byte maxBytes + 1 is
    // decoded.
    if (bytes.size() > maxBytes) Fail(key, what);
    i += 2;
  }
  // An empty or blank-only string decodes to no bytes and fails, because at least one byte is
  // required.
  if (bytes.empty()) Fail(key, what);
  *out = std::move(bytes);
}

LabJson LabJson::Object(const char* key) {
  const nlohmann::json* v = Find(key);
  // An absent child reads from a shared empty object, so its accessors leave every output
  // unchanged and its Finish has nothing to refuse.
  static const nlohmann::json kEmpty = nlohmann::json::object();
  if (v == nullptr) return LabJson(kEmpty, Path(key));
  if (!v->is_object()) Fail(key, "expected an object");
  return LabJson(*v, Path(key));
}

std::vector<LabJson> LabJson::Objects(const char* key) {
  std::vector<LabJson> list;
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return list;
  if (!v->is_array()) Fail(key, "expected a list");
  for (size_t i = 0; i < v->size(); ++i) {
    // Each element gets an indexed path such as "monitors[2]", used for its error here and by the
    // child reader.
    const std::string path = Path(key) + "[" + std::to_string(i) + "]";
    if (!(*v)[i].is_object()) throw LabFieldError(path, "expected an object");
    list.emplace_back((*v)[i], path);
  }
  return list;
}

void LabJson::Finish() const {
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    // "comment" is accepted in every object without being asked for.
    if (it.key() == "comment") continue;
    if (known_.count(it.key()) == 0) throw LabFieldError(Path(it.key().c_str()), "unknown field");
  }
}
