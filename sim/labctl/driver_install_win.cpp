#include "sim/labctl/driver_install_win.h"

#include <windows.h>

#include <cstdlib>

#include "sim/labctl/igfx_register_win.h"
#include "sim/service/service_control_win.h"

namespace {

// One file of a stand-in: where the build puts it (relative to the build root) and the name the
// vendor's installer gives it in the system folder of its bitness.
struct StandInFile {
  const char* built;
  const char* installed;
  bool wow64;  // the 32-bit build: goes to syswow64 and may be absent
};

struct InstallContext {
  std::string labPath;
  std::string buildRoot;
  std::string* log;
  std::string* error;
};

struct StandIn {
  const char* driver;
  std::vector<StandInFile> files;
  // Runs after the files are in place (registration and the like); may be null.
  bool (*setUp)(const LabFile& lab, const InstallContext& context);
};

bool RegisterDisplayService(const LabFile& lab, const InstallContext& c);
bool RegisterIntelServer(const LabFile& lab, const InstallContext& c);

const std::vector<StandIn>& StandIns() {
  static const std::vector<StandIn> list = {
      {"nvidia",
       {{"win64\\sim\\nvapi\\nvapi64.dll", "nvapi64.dll", false},
        {"win32\\sim\\nvapi\\nvapi.dll", "nvapi.dll", true}},
       nullptr},
      {"amd",
       {{"win64\\sim\\adl\\atiadlxx.dll", "atiadlxx.dll", false},
        {"win32\\sim\\adl\\atiadlxx.dll", "atiadlxy.dll", true}},
       nullptr},
      // An older library that lacks some entries, under the same names.
      {"amd_partial",
       {{"win64\\sim\\adl\\partial\\atiadlxx.dll", "atiadlxx.dll", false},
        {"win32\\sim\\adl\\partial\\atiadlxx.dll", "atiadlxy.dll", true}},
       nullptr},
      {"service",
       {{"win64\\sim\\service\\hvo_service.exe", "hvo_service.exe", false}},
       &RegisterDisplayService},
      // The driver's COM server, registered as regsvr32 would (the 64-bit one: no 32-bit program
      // runs here).
      {"intel",
       {{"win64\\sim\\igfx\\igfxext.dll", "igfxext.dll", false},
        {"win32\\sim\\igfx\\igfxext.dll", "igfxext.dll", true}},
       &RegisterIntelServer},
      // The same server built without the free-threaded marshaler.
      {"intel-no-ftm",
       {{"win64\\sim\\igfx\\no-ftm\\igfxext.dll", "igfxext.dll", false},
        {"win32\\sim\\igfx\\no-ftm\\igfxext.dll", "igfxext.dll", true}},
       &RegisterIntelServer},
  };
  return list;
}

std::string WindowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The system folder of a bitness; empty when this prefix has none (no syswow64).
std::string SystemFolder(bool wow64) {
  char folder[MAX_PATH] = {};
  const UINT n =
      wow64 ? GetSystemWow64DirectoryA(folder, MAX_PATH) : GetSystemDirectoryA(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "";
  const DWORD attributes = GetFileAttributesA(folder);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return "";
  return folder;
}

bool InstallFile(const StandIn& standIn, const StandInFile& file, const InstallContext& c) {
  const std::string source = c.buildRoot + "\\" + file.built;
  const std::string folder = SystemFolder(file.wow64);
  if (!FileExists(source) || folder.empty()) {
    if (file.wow64) {
      *c.log += std::string(standIn.driver) + ": " + file.installed + " skipped (" +
                (folder.empty() ? "no syswow64 in this prefix" : source + " was not built") + ")\n";
      return true;
    }
    *c.error = std::string(standIn.driver) + ": " + source +
               " is missing (scripts/build.sh win64 builds it)";
    return false;
  }
  const std::string target = folder + "\\" + file.installed;
  if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) {
    *c.error = std::string(standIn.driver) + ": copying " + source + " to " + target +
               " failed (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  *c.log += std::string(standIn.driver) + ": " + source + " -> " + target + "\n";
  return true;
}

// The display service runs the installed hvo_service.exe with the lab and its trace on its
// command line; the lab session starts it.
bool RegisterDisplayService(const LabFile& lab, const InstallContext& c) {
  const std::string exe = SystemFolder(false) + "\\hvo_service.exe";
  const std::string imagePath = sim_service::ImagePath(exe, c.labPath, lab.trace);
  if (!sim_service::Install(imagePath, c.error)) return false;
  *c.log += "service: HvoService -> " + imagePath + "\n";
  return true;
}

bool RegisterIntelServer(const LabFile&, const InstallContext& c) {
  const std::string dll = SystemFolder(false) + "\\igfxext.dll";
  if (!RegisterComServer(dll, c.error)) return false;
  *c.log += "intel: registered " + dll + "\n";
  return true;
}

const StandIn* FindStandIn(const std::string& driver) {
  for (const StandIn& s : StandIns()) {
    if (driver == s.driver) return &s;
  }
  return nullptr;
}

}  // namespace

std::string StandInBuildRoot() {
  const char* root = std::getenv("JX_STANDIN_ROOT");
  if (root != nullptr && *root != '\0') return WindowsPath(root);
  char module[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string path(module, n < MAX_PATH ? n : 0);
  for (int up = 0; up < 4; ++up) {
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos) return ".";
    path.resize(slash);
  }
  return path;
}

bool InstallLabDrivers(const LabFile& lab, const std::string& labPath, const std::string& buildRoot,
                       std::string* log, std::string* error) {
  const InstallContext context{labPath, buildRoot, log, error};
  for (const std::string& driver : lab.drivers) {
    const StandIn* standIn = FindStandIn(driver);
    if (standIn == nullptr) {
      *error = "drivers: no stand-in named \"" + driver + "\"";
      return false;
    }
    for (const StandInFile& file : standIn->files) {
      if (!InstallFile(*standIn, file, context)) return false;
    }
    if (standIn->setUp != nullptr && !standIn->setUp(lab, context)) return false;
  }
  return true;
}

std::vector<std::string> KnownStandIns() {
  std::vector<std::string> names;
  for (const StandIn& s : StandIns()) names.push_back(s.driver);
  return names;
}
