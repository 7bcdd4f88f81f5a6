// capscheck: reads capability strings from standard input, one per line as the monitor cache
// stores them, parses each with the product's parser and prints one line of JSON per input
// line (see cap_parse_json.h). A line longer than the slot's text holds is cut to that length,
// with a note on standard error. Exit code 0, or 1 when standard input cannot be read.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "sdk/capstring/rules/cap_string_parse.h"
#include "sim/capscheck/cap_parse_json.h"

int main() {
  auto parse = std::make_unique<capstring::CapParse>();
  std::string line;
  for (long number = 1; std::getline(std::cin, line); ++number) {
    if (line.size() > capstring::kMaxTextLength) {
      std::fprintf(stderr, "capscheck: line %ld: %zu characters cut to %zu\n", number, line.size(),
                   capstring::kMaxTextLength);
      line.resize(capstring::kMaxTextLength);
    }
    capstring::ParseCapString(line.data(), line.size(), parse.get());
    std::printf("%s\n", CapParseJson(*parse).c_str());
  }
  return std::cin.bad() ? 1 : 0;
}
