// The concrete display wrappers. The test system picks one by the vendor word in the display
// system's first back-end name; all three behave the same, and none adds a field.
#pragma once

#include <string>

#include "app/displays/zp_display_win.h"

// The colour operations every concrete wrapper forwards in the same way.
class ZPVendorDisplay : public ZPDisplay {
 public:
  int InitColorMath(int colorMode) override { return ForwardInitColorMath(colorMode); }
  int ReinitColorMath(int colorMode) override { return ForwardReinitColorMath(colorMode); }
  int SetColorSpace(std::string name) override { return ForwardSetColorSpace(name); }
  int NotSupported2() override { return 0; }

 protected:
  using ZPDisplay::ZPDisplay;
  ~ZPVendorDisplay() = default;
};

class NVidiaDisplay final : public ZPVendorDisplay {
 public:
  explicit NVidiaDisplay(HVOSDK::IDisplay* display) : ZPVendorDisplay(display) {}
};

class AMDDisplay final : public ZPVendorDisplay {
 public:
  explicit AMDDisplay(HVOSDK::IDisplay* display) : ZPVendorDisplay(display) {}
};

class IntelDisplay final : public ZPVendorDisplay {
 public:
  explicit IntelDisplay(HVOSDK::IDisplay* display) : ZPVendorDisplay(display) {}
};
