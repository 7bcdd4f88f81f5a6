#include <string>

#include "colorengine/color_data_files.h"
#include "colorengine/color_space_data_bin.h"
#include "colorengine/color_space_data_dll.h"
#include "colorengine/color_space_data_factory.h"
#include "colorengine/color_space_data_ini.h"
#include "colorengine/no_color_space_data.h"
#include "colorengine/rules/ini_name_pool.h"
#include "sdk/display_interface.h"
#include "sdk/sdk_log.h"

namespace {

constexpr int kLogLevel = 3;
const char kFolderCut[] = "...";

// The folder as the log line shows it: whole when it has `room`, else its end behind "...".
std::string FolderWithin(const std::string& folder, size_t room) {
  if (folder.size() <= room) return folder;
  const size_t cut = sizeof(kFolderCut) - 1;
  if (room <= cut) return std::string();
  return kFolderCut + folder.substr(folder.size() - (room - cut));
}

// The line of a display left without data. The SDK log drops a message longer than
// CSdkLog::kMaxMessage whole, so the folder gets only the room the rest of the line leaves.
std::string NoSourceLine(const std::string& folder, int displayIndex) {
  const std::string head =
      "CreateColorSpaceData: no free gm ini file, ct.dat or colorspacedata.dll in or below \"";
  const std::string tail = "\"; display " + std::to_string(displayIndex) +
                           " has no colour-space data, built-in sRGB serves";
  const size_t fixed = head.size() + tail.size();
  const size_t limit = static_cast<size_t>(CSdkLog::kMaxMessage);
  const size_t room = fixed < limit ? limit - fixed : 0;
  return head + FolderWithin(folder, room) + tail;
}

}  // namespace

ColorSourceKind ChooseColorSourceIn(const std::string& folder) {
  // Without the executable's folder (its path did not fit) there is nothing to search.
  if (folder.empty()) return ColorSourceKind::kNone;
  return ChooseColorSource(g_iniNamePool, [&folder](const std::string& name) {
    return FindDataFileBelow(folder, name, nullptr);
  });
}

std::unique_ptr<CColorDataObject> CreateColorSpaceData(HVOSDK::IDisplay& owner) {
  const std::string folder = ColorDataFolder();
  switch (ChooseColorSourceIn(folder)) {
    case ColorSourceKind::kIni:
      return std::make_unique<CColorSpaceDataIni>(owner);
    case ColorSourceKind::kBinary:
      return std::make_unique<CColorSpaceDataBinVEL2>(owner);
    case ColorSourceKind::kLibrary:
      return std::make_unique<CColorSpaceDataDll>(owner);
    case ColorSourceKind::kNone:
    default:
      SDK_LOG(kLogLevel, "%s", NoSourceLine(folder, owner.GetCacheIndex()).c_str());
      return std::make_unique<CNOColorSpaceData>(owner);
  }
}
