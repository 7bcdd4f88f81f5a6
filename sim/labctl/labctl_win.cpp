// labctl: checks a lab file and writes its Wine-side registry fixture.
//   labctl check FILE     parse only
//   labctl fixture FILE   parse, then write the fixture
// Exit codes: 0 done, 1 the fixture could not be written, 2 bad lab file or bad usage.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "sim/lab/lab_file.h"
#include "sim/labctl/registry_fixture_win.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: labctl check|fixture LABFILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const bool fixture = std::strcmp(argv[1], "fixture") == 0;
  if (!fixture && std::strcmp(argv[1], "check") != 0) return Usage();
  LabFile lab;
  std::string error;
  if (!LoadLabFile(argv[2], &lab, &error)) {
    std::fprintf(stderr, "labctl: %s: %s\n", argv[2], error.c_str());
    return 2;
  }
  if (!fixture) {
    std::printf("labctl: %s: lab \"%s\" is valid (%u monitors)\n", argv[2], lab.name.c_str(),
                static_cast<unsigned>(lab.Monitors().size()));
    return 0;
  }
  std::string log;
  if (!WriteLabFixture(lab, &log, &error)) {
    std::fprintf(stderr, "labctl: fixture for %s failed: %s\n", argv[2], error.c_str());
    return 1;
  }
  std::fputs(log.c_str(), stdout);
  return 0;
}
