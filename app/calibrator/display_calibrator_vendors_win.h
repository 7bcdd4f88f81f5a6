// The vendor calibrators: each is the base calibrator with its vendor's colour-maths module.
#pragma once

#include <string>

#include "app/calibrator/display_calibrator_win.h"

class CNVidiaDisplayCalibrator : public CDisplayCalibrator {
 public:
  CNVidiaDisplayCalibrator();
};

class CIntelDisplayCalibrator : public CDisplayCalibrator {
 public:
  CIntelDisplayCalibrator();
};

class CATIDisplayCalibrator : public CDisplayCalibrator {
 public:
  CATIDisplayCalibrator();
};

// A new calibrator for the back-end API name (see CalibratorVendorForApiName), or null.
CDisplayCalibrator* CreateDisplayCalibrator(const std::string& apiName);
