/*
 * Copies the program files and the chosen ColorspaceData.dll from the build tree into
 * kColorspaceToolFolder, logging each copy and stopping at the first failure.
 */
#include "sim/labctl/colorspace_install_win.h"

#include <windows.h>

#include <vector>

namespace {

struct ShippedFile {
  std::string built;  // relative to the build root
  const char* installed;
};

std::vector<ShippedFile> FilesOf(const std::string& build) {
  // Only the build name "without_entry" selects the other library; any other non-empty name
  // installs the default one under the same target name.
  const std::string library = build == "without_entry"
                                  ? "win64\\sim\\colorspace\\without_entry\\ColorspaceData.dll"
                                  : "win64\\sim\\colorspace\\ColorspaceData.dll";
  return {{"win64\\app\\jx.exe", "jx.exe"},
          {"win64\\app\\Lumorav6.dll", "Lumorav6.dll"},
          {"win64\\app\\decrypt.dll", "decrypt.dll"},
          {"win64\\app\\Loader.lmcx", "Loader.lmcx"},
          {library, "ColorspaceData.dll"}};
}

}  // namespace

bool InstallColorspaceLibrary(const LabFile& lab, const std::string& buildRoot, std::string* log,
                              std::string* error) {
  const std::string& build = lab.colorspaceLibrary.build;
  if (build.empty()) return true;
  // Only the last folder level is created; a folder that already exists is accepted.
  if (!CreateDirectoryA(kColorspaceToolFolder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    *error = std::string("colorspace_library: cannot make ") + kColorspaceToolFolder;
    return false;
  }
  for (const ShippedFile& file : FilesOf(build)) {
    const std::string source = buildRoot + "\\" + file.built;
    const std::string target = std::string(kColorspaceToolFolder) + "\\" + file.installed;
    // FALSE lets the copy overwrite an earlier install; files copied before a failure stay in
    // place.
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) {
      *error = "colorspace_library: copying " + source + " to " + target + " failed (error " +
               std::to_string(GetLastError()) + "; scripts/build.sh win64 builds it)";
      return false;
    }
    *log += "colorspace_library (" + build + "): " + source + " -> " + target + "\n";
  }
  return true;
}
