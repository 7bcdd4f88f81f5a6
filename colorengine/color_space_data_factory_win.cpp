#include "colorengine/color_data_files.h"
#include "colorengine/color_space_data_bin.h"
#include "colorengine/color_space_data_dll.h"
#include "colorengine/color_space_data_factory.h"
#include "colorengine/color_space_data_ini.h"
#include "colorengine/no_color_space_data.h"
#include "colorengine/rules/ini_name_pool.h"

ColorSourceKind ChooseColorSourceIn(const std::string& folder) {
  // Without the executable's folder (its path did not fit) there is nothing to search.
  if (folder.empty()) return ColorSourceKind::kNone;
  return ChooseColorSource(g_iniNamePool, [&folder](const std::string& name) {
    return FindFileBelow(folder, name, nullptr);
  });
}

std::unique_ptr<CColorDataObject> CreateColorSpaceData(HVOSDK::IDisplay& owner) {
  switch (ChooseColorSourceIn(ColorDataFolder())) {
    case ColorSourceKind::kIni:
      return std::make_unique<CColorSpaceDataIni>(owner);
    case ColorSourceKind::kBinary:
      return std::make_unique<CColorSpaceDataBinVEL2>(owner);
    case ColorSourceKind::kLibrary:
      return std::make_unique<CColorSpaceDataDll>(owner);
    case ColorSourceKind::kNone:
    default:
      return std::make_unique<CNOColorSpaceData>(owner);
  }
}
