// CColorSpaceDataBinVEL2: the source that reads a display's colour spaces from the binary file
// "ct.dat" directly in the executable's folder (colorengine/rules/color_table_image.h). The file
// describes one panel and is accepted only for the display whose PnP id is the file's code, in
// any case. Its eleven records enter both maps under "ColorProfileData_" + record name.
#pragma once

#include <memory>

#include "colorengine/color_data_object.h"
#include "colorengine/rules/color_table_image.h"

class CColorSpaceDataBinVEL2 : public CColorDataObject {
 public:
  explicit CColorSpaceDataBinVEL2(HVOSDK::IDisplay& owner);

  // The native chromaticities of the file image (zeros when no file was read); true.
  bool GetNativeGamut(GamutXy* out) override;
  // True once the file's code matched the display.
  bool IsSourceValid() override { return matched_; }
  // 1 when the file was read, matched and holds a usable record, else 0 (no data then); the
  // event is signalled.
  int DataLoadThread() override;

 private:
  // Reads the file into the image; false when it cannot be opened.
  bool ReadImage();
  // The usable records into the name lists and both maps (a record with a matrix value that is
  // not a finite float is skipped with a log line); their number.
  size_t EnterRecords();

  bool matched_ = false;
  std::unique_ptr<ColorTableImage> image_;
};
