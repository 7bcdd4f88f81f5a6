// labcheck: answers questions about a lab and checks a "collect" run's files against it.
//   labcheck check LABFILE                    the lab file is valid: its GPUs, monitors and meters
//   labcheck pnp LABFILE                      the PnP id of the monitor the lab's meter is aimed
//   at;
//                                             without a meter, of the lab's first monitor
//   labcheck screens LABFILE                  the monitors Windows must show for the lab (at least
//                                             1): the screens its session needs
//   labcheck screen LABFILE                   the place, in Windows' order from 0, of the monitor
//                                             pnp names: its screen in a lab session
//   labcheck integration LABFILE              the lab meter's integration delay per reading, in ms
//   labcheck expect LABFILE                   the 64 "euc.dat" lines the panel model gives
//   labcheck euc LABFILE EUC_DAT [LINES]      EUC_DAT holds exactly LINES (default 64) lines, each
//                                             the panel model's within rounding
//   labcheck native LABFILE NATIVE_BIN        NATIVE_BIN is a valid record of the panel model's
//                                             readings with the monitor's serial and PnP id
// Exit codes: 0 done (check passed), 1 check failed, 2 bad usage, unreadable or bad lab file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/lab/lab_adapters.h"
#include "sim/lab/lab_file.h"
#include "sim/lab/panel_model.h"
#include "sim/labcheck/output_check.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: labcheck check|pnp|screens|screen|integration|expect LABFILE\n"
               "       labcheck euc LABFILE EUC_DAT [LINES]\n"
               "       labcheck native LABFILE NATIVE_BIN\n");
  return 2;
}

bool ReadFile(const char* path, std::string* out) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->append(buffer, n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  LabFile lab;
  std::string error;
  if (!LoadLabFile(argv[2], &lab, &error)) {
    std::fprintf(stderr, "labcheck: %s: %s\n", argv[2], error.c_str());
    return 2;
  }
  if (mode == "check" && argc == 3) {
    std::printf("labcheck: %s: %zu GPU(s), %zu monitor(s), %zu meter(s)\n", argv[2],
                lab.gpus.size(), lab.Monitors().size(), lab.meters.size());
    return 0;
  }
  const std::vector<const LabMonitor*> shown = WindowsMonitorsOf(lab);
  if (mode == "screens" && argc == 3) {
    std::printf("%zu\n", shown.empty() ? size_t{1} : shown.size());
    return 0;
  }
  const LabMonitor* monitor = MeteredMonitor(lab);
  const bool firstIsTarget = monitor == nullptr && !lab.Monitors().empty();
  if (firstIsTarget && (mode == "pnp" || mode == "screen") && argc == 3) {
    std::fprintf(stderr,
                 "labcheck: %s: no meter names a monitor; the first monitor is the target\n",
                 argv[2]);
    monitor = lab.Monitors().front();
    if (mode == "pnp") {
      std::printf("%s\n", IdentityFromEdid(monitor->edid).pnpId.c_str());
      return 0;
    }
  }
  if (mode == "screen" && argc == 3 && monitor != nullptr) {
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] != monitor) continue;
      std::printf("%zu\n", i);
      return 0;
    }
    std::fprintf(stderr, "labcheck: %s: Windows shows no screen of the target monitor\n", argv[2]);
    return 2;
  }
  if (monitor == nullptr) {
    std::fprintf(stderr, "labcheck: %s: the lab has no meter aimed at a monitor\n", argv[2]);
    return 2;
  }
  const MonitorIdentity identity = IdentityFromEdid(monitor->edid);
  const std::vector<EucLine> expected = ExpectedEucLines(PanelModel(monitor->panel));

  if (mode == "pnp" && argc == 3) {
    std::printf("%s\n", identity.pnpId.c_str());
    return 0;
  }
  if (mode == "integration" && argc == 3) {
    std::printf("%u\n", static_cast<unsigned>(lab.meters.front().integrationMs));
    return 0;
  }
  if (mode == "expect" && argc == 3) {
    for (const EucLine& line : expected) std::printf("%s\n", FormatEucLine(line).c_str());
    return 0;
  }
  if ((mode == "euc" && (argc == 4 || argc == 5)) || (mode == "native" && argc == 4)) {
    std::string content;
    if (!ReadFile(argv[3], &content)) {
      std::fprintf(stderr, "labcheck: %s cannot be read\n", argv[3]);
      return 1;
    }
    std::string report;
    bool ok;
    if (mode == "euc") {
      int lines = kEucLineCount;
      if (argc == 5) {
        char* end = nullptr;
        const long v = std::strtol(argv[4], &end, 10);
        if (end == argv[4] || *end != '\0' || v < 0 || v > kEucLineCount) return Usage();
        lines = static_cast<int>(v);
      }
      ok = CheckEucDat(content, expected, lines, &report);
    } else {
      const std::vector<uint8_t> bytes(content.begin(), content.end());
      ok = CheckNativeBin(bytes, expected, identity, &report);
    }
    std::printf("labcheck: %s: %s%s\n", mode == "euc" ? "euc.dat" : "native.bin",
                ok ? "" : "FAIL: ", report.c_str());
    return ok ? 0 : 1;
  }
  return Usage();
}
