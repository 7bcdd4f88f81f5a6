// The colour data of the GPU displays' colour tests: while a ScopedOneSpaceSource lives, every
// display's colour engine loads one colour space (under its name in the colour-space map and as
// "ColorProfileData_" + name in the profile map) and a fixed native gamut.
#pragma once

#include <memory>
#include <string>

#include "colorengine/color_data_object.h"
#include "colorengine/color_data_seams.h"
#include "tests/support/scoped_replacement.h"

struct OneSpace {
  std::string name;
  ColorSpaceRecord record;
  GamutXy native;
};

class OneSpaceSource : public CColorDataObject {
 public:
  OneSpaceSource(HVOSDK::IDisplay& owner, OneSpace space)
      : CColorDataObject(owner), space_(std::move(space)) {}
  bool GetNativeGamut(GamutXy* out) override {
    *out = space_.native;
    return true;
  }
  bool IsSourceValid() override { return true; }
  int DataLoadThread() override {
    const std::string profile = "ColorProfileData_" + space_.name;
    colorSpaces_ = {{space_.name, space_.record}};
    colorProfiles_ = {{profile, space_.record}};
    profileNames_ = {profile};
    SignalLoaderEvent();
    return 1;
  }

 private:
  OneSpace space_;
};

class ScopedOneSpaceSource {
 public:
  explicit ScopedOneSpaceSource(OneSpace space)
      : seam_(ColorDataSourceFactorySeam(), [space](HVOSDK::IDisplay& owner) {
          return std::unique_ptr<CColorDataObject>(std::make_unique<OneSpaceSource>(owner, space));
        }) {}

 private:
  ScopedReplacement<ColorDataSourceFactory> seam_;
};
