// CColorSpaceDataIni: the source that reads a display's colour spaces from a "gm" ini file
// (gm_1.ini to gm_6.ini) in or below the executable's folder. The constructor chooses the file:
// the first pool file whose [Display] PNPID is the display's PnP id, else "gm_<cache index>.ini"
// or the first name left in the pool. The loader reads the gamut, ramp and profile sections into
// the records and maps; GetNativeGamut reads [NativeGamut] and binds a file taken without a PnP
// match to the display by writing its PnP id into an empty [Display] PNPID. Every look-up finds
// a file by its own name in or below the folder: a "gm_2.ini.bak" is passed over, and a real
// "gm_2.ini" in a later folder is found all the same.
#pragma once

#include <memory>
#include <string>

#include "colorengine/color_data_object.h"
#include "colorengine/rules/ini_color_sections.h"

namespace HVOSDK {
class CIniFile;
}

class CColorSpaceDataIni : public CColorDataObject {
 public:
  explicit CColorSpaceDataIni(HVOSDK::IDisplay& owner);

  // The panel's native gamut from [NativeGamut], absent keys by their defaults; false (out
  // untouched) when the file is not found.
  bool GetNativeGamut(GamutXy* out) override;
  // True when the file was chosen by a PnP match.
  bool IsSourceValid() override { return sourceValid_; }
  // 1 when the file was found and read, 0 when not (no data then); the event is signalled.
  int DataLoadThread() override;

  // The first pool file (in pool order, up to the first one missing) whose PNPID equals the
  // display's PnP id: name := it, it leaves the pool, the source is valid.
  bool FindIniByPnpId(std::string& name);
  // name itself when the pool holds it, else the pool's first name; false on an empty pool.
  bool TakeIniName(std::string& name);

  const std::string& DataName() const { return fileName_; }
  bool ChosenByIndex() const { return bindFlag_; }

 private:
  // The chosen file opened as a gm ini file; null when it is not found. *path := its path.
  std::unique_ptr<HVOSDK::CIniFile> OpenDataFile(std::string* path) const;
  // Writes the display's PnP id into [Display] PNPID of an existing file whose PNPID is empty.
  void BindFileToDisplay(HVOSDK::CIniFile& ini, const std::string& path);
  // The loader's steps over the open file.
  // The three name lists; *rampEntries := the entries of "GammaRamps", the colour-space keys.
  void ReadNameLists(HVOSDK::CIniFile& ini, std::vector<std::string>* rampEntries);
  void ReadGamutRecords(const IniTextReader& read, IniKeyList list);
  void EnterRamps(const IniTextReader& read, const std::vector<std::string>& rampEntries);
  void EnterProfiles(const IniTextReader& read);

  bool sourceValid_ = false;
};

// Reads a key of `ini` with the private-profile calls, `fallback` standing for an absent key.
IniTextReader IniFileReader(HVOSDK::CIniFile& ini);
