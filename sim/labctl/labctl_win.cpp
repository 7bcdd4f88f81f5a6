// labctl: checks a lab file and writes its Wine-side fixture.
//   labctl check FILE     parse only (and check the driver names)
//   labctl fixture FILE   parse, write the registry fixture, install the lab's driver stand-ins
//                         and its colour-space library beside a copy of jx.exe
//   labctl service start|stop   start or stop the display service stand-in, when it is
//                               registered, and wait (bounded) until it runs or has stopped
// Exit codes: 0 done, 1 the fixture could not be written, 2 bad lab file or bad usage.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/lab/lab_file.h"
#include "sim/labctl/colorspace_install_win.h"
#include "sim/labctl/driver_install_win.h"
#include "sim/labctl/registry_fixture_win.h"
#include "sim/service/service_control_win.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: labctl check|fixture LABFILE | labctl service start|stop\n");
  return 2;
}

int ServiceCommand(const char* verb) {
  const bool start = std::strcmp(verb, "start") == 0;
  if (!start && std::strcmp(verb, "stop") != 0) return Usage();
  if (!sim_service::Registered()) return 0;
  std::string error;
  if (!(start ? sim_service::Start(&error) : sim_service::Stop(&error))) {
    std::fprintf(stderr, "labctl: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

bool KnownDrivers(const LabFile& lab, std::string* error) {
  const std::vector<std::string> known = KnownStandIns();
  for (const std::string& driver : lab.drivers) {
    if (std::find(known.begin(), known.end(), driver) == known.end()) {
      *error = "drivers: no stand-in named \"" + driver + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  if (std::strcmp(argv[1], "service") == 0) return ServiceCommand(argv[2]);
  const bool fixture = std::strcmp(argv[1], "fixture") == 0;
  if (!fixture && std::strcmp(argv[1], "check") != 0) return Usage();
  LabFile lab;
  std::string error;
  if (!LoadLabFile(argv[2], &lab, &error) || !KnownDrivers(lab, &error)) {
    std::fprintf(stderr, "labctl: %s: %s\n", argv[2], error.c_str());
    return 2;
  }
  if (!fixture) {
    std::printf("labctl: %s: lab \"%s\" is valid (%u monitors)\n", argv[2], lab.name.c_str(),
                static_cast<unsigned>(lab.Monitors().size()));
    return 0;
  }
  std::string log;
  if (!WriteLabFixture(lab, &log, &error) ||
      !InstallLabDrivers(lab, argv[2], StandInBuildRoot(), &log, &error) ||
      !InstallColorspaceLibrary(lab, StandInBuildRoot(), &log, &error)) {
    std::fprintf(stderr, "labctl: fixture for %s failed: %s\n", argv[2], error.c_str());
    return 1;
  }
  std::fputs(log.c_str(), stdout);
  return 0;
}
