/*
 * Formats trace text: TraceWriter flattens line breaks and passes each whole line to the
 * platform's AppendTraceLine, TraceHex and TraceHex32 render bytes and values, and ReadTraceLines
 * splits a trace file back into lines.
 */
#include "sim/lab/trace.h"

#include <cstdio>
#include <fstream>
#include <utility>

namespace {

std::string OneLine(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

}  // namespace

TraceWriter::TraceWriter(std::string path) : path_(std::move(path)) {}

bool TraceWriter::Write(const std::string& who, const std::string& what) const {
  // A writer without a path reports success and writes nothing.
  if (path_.empty()) return true;
  return AppendTraceLine(path_, OneLine(who) + " " + OneLine(what) + "\n");
}

std::string TraceHex(const uint8_t* bytes, size_t n, size_t limit) {
  std::string text;
  // Bytes 82 01 10 with limit 2 give "82 01 ..".
  for (size_t i = 0; i < n && i < limit; ++i) {
    char b[4];
    std::snprintf(b, sizeof(b), "%02X", bytes[i]);
    if (!text.empty()) text += ' ';
    text += b;
  }
  if (n > limit) text += " ..";
  return text;
}

std::string TraceHex32(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%X", value);
  return text;
}

std::vector<std::string> ReadTraceLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Read in binary, so a CRLF line end leaves a '\r' that is removed here; a file that cannot be
    // opened yields no lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}
