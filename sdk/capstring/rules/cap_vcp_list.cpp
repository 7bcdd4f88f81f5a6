#include "sdk/capstring/rules/cap_vcp_list.h"

namespace capstring {
namespace {

// The text as the walk reads it: lower-case hex letters as upper case, NUL from the end on.
class Reader {
 public:
  explicit Reader(const CapText& text) : text_(text) {}
  char At(size_t i) const { return i < text_.length ? UpperHexLetter(text_.bytes[i]) : '\0'; }
  bool AtEnd(size_t i) const { return i >= text_.length; }

 private:
  const CapText& text_;
};

// One value of a list at `*i`: two characters when the second lies in the digit range,
// otherwise one (read as a single low digit).
int32_t ReadValue(const Reader& reader, size_t* i) {
  const char first = reader.At(*i);
  const char second = reader.At(*i + 1);
  if (InDigitRange(second)) {
    *i += 2;
    return ParseHexByte(second, first);
  }
  *i += 1;
  return ParseHexByte(first, '\0');
}

// The value list of a discrete record from `*i` (just inside its '(') up to the ')' that matches
// it; inner parentheses nest and are read as values too. Returns the values stored.
int32_t ReadValueList(const Reader& reader, size_t* i, VcpRecord* record) {
  int32_t stored = 0;
  int depth = 1;
  while (!reader.AtEnd(*i)) {
    const char c = reader.At(*i);
    if (c == ' ') {
      ++*i;
      continue;
    }
    if (c == ')' && depth == 1) {
      ++*i;
      break;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    const int32_t value = ReadValue(reader, i);
    if (size_t(stored) < kValueCount) record->values[stored++] = value;
  }
  return stored;
}

void AddDiscrete(const Reader& reader, int32_t code, size_t* i, CapParse* out) {
  VcpRecord record = {kDiscreteKind, code, {}};
  const int32_t values = ReadValueList(reader, i, &record);
  if (size_t(out->discreteCount) >= kDiscreteRecords) return;
  out->discreteValueCounts[out->discreteCount] = values;
  out->discrete[out->discreteCount++] = record;
}

void AddContinuous(int32_t code, CapParse* out) {
  if (code == 0) {
    out->codeZero = true;
    return;
  }
  if (size_t(out->continuousCount) >= kContinuousRecords) return;
  out->continuous[out->continuousCount++] = {kContinuousKind, code, {}};
}

// The code at `*i` and what follows it.
void ReadCode(const Reader& reader, size_t* i, CapParse* out) {
  const int32_t code = ParseHexByte(reader.At(*i + 1), reader.At(*i));
  if (reader.At(*i + 2) == '(') {
    *i += 3;
    AddDiscrete(reader, code, i, out);
    return;
  }
  *i += 2;
  AddContinuous(code, out);
}

// The marks a step may start with: a '(', then a ')', then a blank, each at most once. Returns
// whether any was consumed.
bool ConsumeMarks(const Reader& reader, size_t* i, int* depth) {
  const size_t from = *i;
  if (reader.At(*i) == '(') {
    ++*depth;
    ++*i;
  }
  if (reader.At(*i) == ')') {
    --*depth;
    ++*i;
  }
  if (reader.At(*i) == ' ') ++*i;
  return *i != from;
}

}  // namespace

void WalkVcpList(const CapText& text, size_t start, CapParse* out) {
  const Reader reader(text);
  size_t i = start;
  int depth = 1;
  int skipped = 0;
  while (depth > 0 && skipped < kSkipLimit && !reader.AtEnd(i)) {
    const bool consumed = ConsumeMarks(reader, &i, &depth);
    if (depth == 0 || reader.AtEnd(i)) break;
    if (InDigitRange(reader.At(i))) {
      ReadCode(reader, &i, out);
    } else if (!consumed) {
      ++skipped;
      ++i;
    }
  }
}

}  // namespace capstring
