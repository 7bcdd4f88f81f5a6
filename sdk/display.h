// CDisplay: the SDK's object for one display. A back-end creates one vendor subclass object
// per output and adds it to the display system's map; the monitor enumeration then gives it
// its cache index and Windows device name. The operations a vendor must provide stay pure
// here; those a class does not support return 0.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/display_color_engine.h"
#include "sdk/display_interface.h"
#include "sdk/port_records.h"

class CDisplay : public HVOSDK::IDisplay {
 public:
  static constexpr int kDdcRetryStepMs = 20;
  static constexpr int kDdcWaitMs = 20;
  static constexpr int kInitialColorTemperatureSource = 64;
  static constexpr size_t kScratchSize = 8192;
  static constexpr int kDebugPrintLimit = 256;
  // The buffer GetCurrentColorSpace and GetPreviousColorSpace fill: at most 199 characters
  // and a terminator.
  static constexpr size_t kColorSpaceNameSize = 200;

  CDisplay();
  ~CDisplay() override;
  CDisplay(const CDisplay&) = delete;
  CDisplay& operator=(const CDisplay&) = delete;

  // Identity, options and bookkeeping.
  int GetDriverInfo(uint8_t* buffer, int* size) override;
  int GetDisplayNumber() override { return displayNumber_; }
  int GetCacheIndex() override { return cacheIndex_; }
  int DebugPrint(const char* text, int length) override;
  int GetDriverName(char* buffer, int* length) override;
  int IsDdcCiSupported() override;
  int GetColorDataSourceName(char* buffer) override;
  int QueryDriverOption() override;
  uint8_t QueryDriverOptionByte() override;
  int GetDeviceName(char* buffer, int* capacity) override;
  int GetDisplayInfo(int infoCode, void* buffer, int* size) override;
  int GetDisplayTag(int* tag) override;
  int SetDisplayTag(int tag) override;

  // Capability string, through the process's capability-string object (0 without it).
  int GetCapString(char* buffer, int* length) override;
  int SetCapsToCache(const char* text, int length) override;
  int SaveCapStringToRegistry(const char* keyPath, int* pathBufferSize, const char* valueName,
                              int unused) override;
  int GetCapStringSize() override;
  int CapsIsCapSupported(int vcpCode) override;
  int ParseCapString() override;
  int GetVCPValueList(int* code, int* values, int* count) override;
  int GetDiscreteVCP(int index, int* code, int* values, int* size) override;
  int GetContinuousVCP(int index, int* code) override;
  int GetDiscreteVCPCount() override;
  int GetContinuousVCPCount() override;
  int LoadCapStringFromRegistry(HKEY key, const char* valueName, int unused) override;

  // DDC/CI message layer: arrives with it.
  int WriteHWI2C(uint8_t* buffer, int* length) override;
  int ReadHWI2C(uint8_t* buffer, int* length) override;
  int SendVCPRequest(uint8_t* buffer, int* length) override;
  int SetVCP(int vcpCode, int value, uint8_t* buffer, int* length) override;
  int recv(uint8_t* buffer, int* length) override;
  int send(uint8_t* buffer, int* length) override;
  int GetVCPReply(uint8_t* buffer, int* length) override;
  int GetVCPRange(int vcpCode, int* type, int* maximum, int* current) override;
  int GetVCP(int vcpCode) override;
  int UseHWI2C() override;
  int getRange(int vcpCode, int* type, int* maximum, int* current, uint8_t* request,
               int* requestLength, uint8_t* reply, int* replyLength) override;

  int Reserved1(int, int) override { return 0; }
  int Reserved2(int, int) override { return 0; }
  int Reserved3() override { return 0; }
  int Reserved4(int) override { return 0; }
  int Reserved5(uint8_t*, int*) override { return 0; }
  int Reserved6(int, int) override { return 0; }
  int Reserved7(int) override { return 0; }
  int Reserved8(int, int) override { return 0; }
  int Reserved9(int, int) override { return 0; }
  int Reserved10(int) override { return 0; }
  int Reserved11(int, int) override { return 0; }
  int Reserved12(int, int) override { return 0; }

  int GetOptionEnabled() override { return optionFlag_; }
  int SetOptionEnabled(int enabled) override;
  int QueryDriverDisplayOption() override;
  int SetViewClone(uint8_t* buffer, int length) override;
  int GetViewClone(uint8_t* buffer, int length) override;
  int IsColorMathReady() override { return colorReady_; }
  int SetColorMathReady(int ready) override;

  // Colour.
  int GetColorProfileCount(int* count) override;
  int GetColorProfileIndex(const char* text) override;
  int GetColorProfileNames(char** buffers, int* bufferSize) override;
  int GetCurrentColorSpace(char* buffer) override;
  int GetCurrentColorSpaceValue() override;
  int GetPreviousColorSpace(char* buffer) override;
  int GetColorDataBlock(uint8_t* buffer, int length) override;
  int SetColorDataBlock(uint8_t* buffer, int length) override;
  int GetDisplayGamut(uint8_t* buffer, int* length) override;
  int SetDisplayGamut(uint8_t* buffer, int length) override;
  int SetDeviceGammaRamp(const GammaRampRecord* record) override;
  int GetDeviceGammaRamp(GammaRampRecord* record) override;
  int ResetColor() override;
  int GetColorTemperatureSource(int which, int* value) override;
  int SetColorTemperatureSource(int which, int* value) override;
  int SetDisplayPrimaries(const double* primaries, int flag) override;

  int SetDisplayNumber(int number) override;
  int SetCacheIndex(int index) override;
  int IsColorMathInitialized() override { return colorReady_; }
  int SetDisplayState(int state) override;
  int GetDisplayState() override { return displayState_; }
  int SetPortInfo(PortInfoHolder* holder) override;
  int GetPortInfo(PortInfoHolder* holder) override;
  int SetDeviceName(const std::string& name) override;
  int SetServicePortInfo(const ServicePortInfo* record) override;
  int GetServicePortInfo(ServicePortInfo* record) override;
  // The display's colour engine, which answers its profile queries (set by the vendor display
  // that creates it; none at first).
  void SetColorEngine(std::shared_ptr<IDisplayColorEngine> engine) {
    colorEngine_ = std::move(engine);
  }
  int SetDriver(CDriver* driver) override;
  CDriver* GetDriver() override { return driver_; }

  // Waits of the DDC/CI layer; fixed for the life of the object.
  int DdcRetryStepMs() const { return ddcRetryStepMs_; }
  int DdcWaitMs() const { return ddcWaitMs_; }

 protected:
  // The colour engine's side of the profile operations. The vendor classes answer them with
  // their engine; without an engine there is nothing to ask.
  virtual bool HasColorEngine() const { return colorEngine_ != nullptr; }
  // Fills `names` with the engine's profile names; returns the engine's result.
  virtual int FetchColorProfileNames(std::vector<std::string>* names);

  int& DdcCiFlag() { return ddcCiFlag_; }
  const std::string& DeviceName() const { return deviceName_; }
  std::vector<std::string>& ColorProfileNames() { return colorProfileNames_; }
  std::string& CurrentColorSpace() { return currentColorSpace_; }
  std::string& PreviousColorSpace() { return previousColorSpace_; }
  std::array<uint8_t, kScratchSize>& Scratch() { return scratch_; }
  int& ColorMode() { return colorMode_; }
  int& ColorTemperatureSource() { return colorTemperatureSource_; }

 private:
  int RefreshColorProfileNames();
  // Parses the capability string first when the cache is not valid or the slot is unparsed.
  void ParseWhenNeeded();
  void* OpenGammaDeviceContext();

  CDriver* driver_ = nullptr;
  ServicePortInfo servicePort_{};
  std::shared_ptr<IDisplayColorEngine> colorEngine_;
  std::vector<std::string> colorProfileNames_;
  std::string currentColorSpace_;
  std::string previousColorSpace_;
  int ddcCiFlag_ = 0;
  int displayNumber_ = 0;
  int cacheIndex_ = 0;
  std::string deviceName_;
  int ddcRetryStepMs_ = kDdcRetryStepMs;
  int ddcWaitMs_ = kDdcWaitMs;
  int optionFlag_ = 0;
  int displayState_ = 0;
  int colorReady_ = 0;
  std::array<uint8_t, kScratchSize> scratch_{};
  int colorMode_ = 0;
  int displayTag_ = 0;
  int colorTemperatureSource_ = kInitialColorTemperatureSource;
};
