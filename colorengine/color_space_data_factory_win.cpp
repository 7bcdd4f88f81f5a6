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
      SDK_LOG(kLogLevel,
              "CreateColorSpaceData: no free gm ini file, ct.dat or colorspacedata.dll in or "
              "below \"%.160s\"; display %d has no colour-space data, built-in sRGB serves",
              folder.c_str(), owner.GetCacheIndex());
      return std::make_unique<CNOColorSpaceData>(owner);
  }
}
