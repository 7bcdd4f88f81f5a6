// A display for the SDK's tests: the vendor operations forward to its back-end the way the
// vendor displays do, identity comes from fields the test sets, and every vendor operation
// is counted.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/display.h"

class CTestDisplay : public CDisplay {
 public:
  explicit CTestDisplay(int portNo = 0) : portNo_(portNo) {}

  int SetDdcCiSupported(int flag) override;
  int GetPnPID(char* buffer) override;
  int GetEdidDescriptorBytes(void* out) override;
  int GetSerialNumber(char* buffer) override;
  int GetEdid(uint8_t* buffer, int* length) override;
  int SendCommand(uint8_t* buffer, int* length) override;
  int SendCommandNoCrc(uint8_t* buffer, int* length) override;
  int SendCommandRaw(uint8_t* buffer, int* length) override;
  int GetData(uint8_t* buffer, int* length) override;
  int GetPortNo() override { return portNo_; }
  int InitColorMath(int colorMode) override;
  int ReinitColorMath(int colorMode) override;
  int SetColorSpace(const char* name) override;
  int RestoreGammaRamp() override;
  int SetDisplayGamutAndWhitePoint(VendorGamutRecord* record) override;
  int GetDisplayGamutAndWhitePoint(VendorGamutRecord* record) override;
  int GetDisplayReGamma(void* record) override;
  int SetDisplayReGamma(void* record) override;
  int GetDisplayReGammaR1(void* record) override;
  int SetDisplayReGammaR1(void* record, int flag) override;
  int SetGammaRamp(const GammaRampRecord* record, int length) override;
  int ApplyDisplayPrimaries(const double* primaries, int flag) override;
  int ResetDisplayGamut(int which) override;
  int SelectColorSpace(std::string name) override;

  int Calls(const std::string& operation) const;

  std::string pnpId = "TST0001";
  std::string serial = "SN0001";
  // Stands in for a colour engine: whether there is one and the profile names it reports.
  bool hasColorEngine = false;
  std::vector<std::string> engineProfileNames;
  int engineResult = 1;

 protected:
  bool HasColorEngine() const override { return hasColorEngine; }
  int FetchColorProfileNames(std::vector<std::string>* names) override;

 private:
  int Forward(const char* operation, uint8_t* buffer, int* length, bool read);
  void Count(const char* operation) { ++calls_[operation]; }

  int portNo_;
  std::map<std::string, int> calls_;
};
