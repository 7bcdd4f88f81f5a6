// The stand-ins' trace: one line per call, appended to the file the lab names. Every line is
// written by one append of the whole line to a file opened for appending and closed again, so
// lines from several threads and processes never interleave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TraceWriter {
 public:
  // An empty path makes a writer that writes nothing.
  explicit TraceWriter(std::string path);

  // Appends `who` and `what` as "who what\n". Line breaks inside either become blanks.
  // Returns false when the file could not be written.
  bool Write(const std::string& who, const std::string& what) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Appends `line` (which must end in "\n") to the file in one write; the platform part.
bool AppendTraceLine(const std::string& path, const std::string& line);

// Hex bytes separated by blanks ("82 01 10"), as trace lines show them; at most `limit` bytes,
// then "..".
std::string TraceHex(const uint8_t* bytes, size_t n, size_t limit = 64);

// A 32-bit value as trace lines show it: "0x" and upper-case hexadecimal digits ("0x1A2").
std::string TraceHex32(uint32_t value);

// The lines of a trace file without their line ends; empty when it cannot be read.
std::vector<std::string> ReadTraceLines(const std::string& path);
