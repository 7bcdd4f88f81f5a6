/*
 * Builds the vendor calibrators. Each constructor hands the base its vendor's colour-maths module,
 * which the base then owns and deletes. CreateDisplayCalibrator turns an API name into one of
 * them.
 */
#include "app/calibrator/display_calibrator_vendors_win.h"

#include "app/calibrator/calibrator_vendor.h"
#include "app/calibrator/color_math_module.h"

CNVidiaDisplayCalibrator::CNVidiaDisplayCalibrator() {
  SetColorMathModule(new CNVidiaColorMathModule());
}

CIntelDisplayCalibrator::CIntelDisplayCalibrator() {
  SetColorMathModule(new CIntelColorMathModule());
}

CATIDisplayCalibrator::CATIDisplayCalibrator() { SetColorMathModule(new CATIColorMathModule()); }

CDisplayCalibrator* CreateDisplayCalibrator(const std::string& apiName) {
  switch (CalibratorVendorForApiName(apiName)) {
    case CalibratorVendor::kNVidia:
      return new CNVidiaDisplayCalibrator();
    case CalibratorVendor::kIntel:
      return new CIntelDisplayCalibrator();
    case CalibratorVendor::kATI:
      return new CATIDisplayCalibrator();
    case CalibratorVendor::kNone:
      break;
  }
  // No vendor word gives null; any calibrator returned is a new object the caller must delete.
  return nullptr;
}
