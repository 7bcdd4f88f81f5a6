/*
 * Runs the whole parse of one capability string. It resets the result, loads a bounded working
 * copy, cuts out the binary block and closes open parentheses. Only then does it read the text
 * fields and walk the VCP list. Both of these search the prepared copy, not the caller's text.
 */
#include "sdk/capstring/rules/cap_string_parse.h"

#include <cstring>
#include <initializer_list>

#include "sdk/capstring/rules/cap_vcp_list.h"

namespace capstring {
namespace {

using namespace cache_layout;

void Reset(CapParse* out) {
  // Resetting first makes each result independent of earlier parses into the same object; records
  // beyond the counts read as code 0.
  out->fields = CapFields{};
  std::memset(out->discrete, 0, sizeof out->discrete);
  std::memset(out->discreteValueCounts, 0, sizeof out->discreteValueCounts);
  std::memset(out->continuous, 0, sizeof out->continuous);
  out->discreteCount = 0;
  out->continuousCount = 0;
  out->codeZero = false;
  out->missingOpenBraces = false;
}

// The value of the first keyword of `keywords` (tried in order) that occurs, cut to width - 1.
std::optional<std::string> Field(const CapText& text, std::initializer_list<const char*> keywords,
                                 size_t width) {
  for (const char* keyword : keywords) {
    const size_t position = FindKeyword(text, keyword);
    // width - 1 leaves room for the NUL of the slot field.
    if (position < text.length) return FieldValue(text, position, keyword, width - 1);
  }
  return std::nullopt;
}

void ReadFields(const CapText& text, CapFields* fields) {
  // 'prot' is tried before 'port'; the first keyword that occurs anywhere wins, even if the other
  // appears earlier in the text.
  fields->protocol = Field(text, {"prot", "port"}, kCapProtSize);
  fields->model = Field(text, {"model"}, kCapModelSize);
  fields->type = Field(text, {"type"}, kCapTypeSize);
  fields->mswhql = Field(text, {"mswhql"}, kCapMswhqlSize);
  // These three always receive a value, "n/a" when absent, while the optional fields stay empty so
  // the slot keeps what it held.
  fields->mccsVersion = Field(text, {"mccs_ver"}, kCapMccsVerSize).value_or("n/a");
  fields->mpuVersion = Field(text, {"mpu_ver"}, kCapMpuVerSize).value_or("n/a");
  fields->assetEep = Field(text, {"asset_eep"}, kCapAssetEepSize).value_or("n/a");
}

void ReadVcpList(const CapText& text, CapParse* out) {
  for (const char* keyword : {"vcp", "VCP"}) {
    const size_t position = FindKeyword(text, keyword);
    if (position < text.length) {
      // position + 4 skips the three keyword letters and the '(' after them, landing just inside
      // the list as WalkVcpList expects; lower-case "vcp" is searched first.
      WalkVcpList(text, position + 4, out);
      return;
    }
  }
}

}  // namespace

void ParseCapString(const char* text, size_t length, CapParse* out) {
  Reset(out);
  CapText working;
  LoadText(text, length, &working);
  CutBinBlock(&working);
  // BalanceParentheses both appends missing ')' and reports surplus ones; here the report is only
  // recorded.
  out->missingOpenBraces = BalanceParentheses(&working);
  ReadFields(working, &out->fields);
  ReadVcpList(working, out);
}

}  // namespace capstring
