/*
 * Renders a capability-string parse result as one line of JSON from helpers that each return an
 * already-formed JSON value; Member pairs a quoted name with such a value, and JsonString quotes
 * every text. Absent optional fields appear as empty strings, each discrete record carries only as
 * many values as discreteValueCounts gives it, continuous records appear as bare codes, and code00
 * is an unquoted 1 or 0.
 */
#include "sim/capscheck/cap_parse_json.h"

#include <cstdio>
#include <optional>

namespace {

using capstring::CapParse;

// `json` goes in as given, so it must already be valid JSON.
std::string Member(const char* name, const std::string& json) {
  return JsonString(name) + ": " + json;
}

std::string Fields(const capstring::CapFields& f) {
  const auto text = [](const std::optional<std::string>& value) {
    return JsonString(value.value_or(""));
  };
  return "{" + Member("protocol", text(f.protocol)) + ", " + Member("model", text(f.model)) + ", " +
         Member("type", text(f.type)) + ", " + Member("mccs_ver", JsonString(f.mccsVersion)) +
         ", " + Member("mpu_ver", JsonString(f.mpuVersion)) + ", " +
         Member("asset_eep", JsonString(f.assetEep)) + ", " + Member("mswhql", text(f.mswhql)) +
         "}";
}

// Joins the first `count` numbers as a JSON array; a count of 0 gives "[]".
std::string Numbers(const int32_t* numbers, int32_t count) {
  std::string out = "[";
  for (int32_t i = 0; i < count; ++i) out += (i ? ", " : "") + std::to_string(numbers[i]);
  return out + "]";
}

std::string Discrete(const CapParse& parse) {
  std::string out = "[";
  for (int32_t i = 0; i < parse.discreteCount; ++i) {
    const capstring::VcpRecord& record = parse.discrete[i];
    out += (i ? ", {" : "{") + Member("code", std::to_string(record.code)) + ", " +
           Member("values", Numbers(record.values, parse.discreteValueCounts[i])) + "}";
  }
  return out + "]";
}

std::string Continuous(const CapParse& parse) {
  std::string out = "[";
  for (int32_t i = 0; i < parse.continuousCount; ++i) {
    out += (i ? ", " : "") + std::to_string(parse.continuous[i].code);
  }
  return out + "]";
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string CapParseJson(const CapParse& parse) {
  // Both sizes are computed by capstring over the full record arrays, not from the parsed counts.
  const int32_t discreteSize =
      capstring::DiscreteArraySize(parse.discrete, capstring::kDiscreteRecords);
  const int32_t continuousSize =
      capstring::ContinuousArraySize(parse.continuous, capstring::kContinuousRecords);
  return "{" + Member("fields", Fields(parse.fields)) + ", " + Member("discrete", Discrete(parse)) +
         ", " + Member("continuous", Continuous(parse)) + ", " +
         Member("code00", parse.codeZero ? "1" : "0") + ", " +
         Member("discrete_array_size", std::to_string(discreteSize)) + ", " +
         Member("continuous_array_size", std::to_string(continuousSize)) + "}";
}
