// HVOSDK::IDisplay: the SDK's interface to one display. The operations stand in their table
// order; clients and back-ends rely on it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The interface passes these types only by pointer, so their definitions are not needed here.
class CDriver;
struct GammaRampRecord;
struct PortInfoHolder;
struct ServicePortInfo;
struct VendorGamutRecord;

namespace HVOSDK {

// Pure interface: each virtual takes the next table position in declaration order, so adding a
// member anywhere but the end, or removing one, shifts every later entry.
class IDisplay {
 public:
  // Identity, options and bookkeeping.
  virtual int GetDriverInfo(uint8_t* buffer, int* size) = 0;
  virtual int GetDisplayNumber() = 0;
  // GetCachedDisplayInfo uses only the low 16 bits of this value as the cache slot number.
  virtual int GetCacheIndex() = 0;
  virtual int DebugPrint(const char* text, int length) = 0;
  virtual int GetDriverName(char* buffer, int* length) = 0;
  // CDisplay keeps the first nonzero answer of its driver's probe; a zero answer is probed again
  // on the next call.
  virtual int IsDdcCiSupported() = 0;
  virtual int SetDdcCiSupported(int flag) = 0;
  virtual int GetPnPID(char* buffer) = 0;
  virtual int GetColorDataSourceName(char* buffer) = 0;
  virtual int GetEdidDescriptorBytes(void* out) = 0;
  virtual int GetSerialNumber(char* buffer) = 0;
  virtual int QueryDriverOption() = 0;
  virtual uint8_t QueryDriverOptionByte() = 0;
  // In CDisplay, *capacity is the buffer size going in and the number of characters copied,
  // without the terminator, coming out.
  virtual int GetDeviceName(char* buffer, int* capacity) = 0;
  // CDisplay answers 1 when the cached lookup returns a non-negative code, and 0 otherwise.
  virtual int GetDisplayInfo(int infoCode, void* buffer, int* size) = 0;
  virtual int GetEdid(uint8_t* buffer, int* length) = 0;
  virtual int GetDisplayTag(int* tag) = 0;
  virtual int SetDisplayTag(int tag) = 0;

  // Capability string.
  virtual int GetCapString(char* buffer, int* length) = 0;
  virtual int SetCapsToCache(const char* text, int length) = 0;
  virtual int SaveCapStringToRegistry(const char* keyPath, int* pathBufferSize,
                                      const char* valueName, int unused) = 0;
  virtual int GetCapStringSize() = 0;
  virtual int CapsIsCapSupported(int vcpCode) = 0;
  virtual int ParseCapString() = 0;
  virtual int GetVCPValueList(int* code, int* values, int* count) = 0;
  virtual int GetDiscreteVCP(int index, int* code, int* values, int* size) = 0;
  virtual int GetContinuousVCP(int index, int* code) = 0;
  virtual int GetDiscreteVCPCount() = 0;
  virtual int GetContinuousVCPCount() = 0;
  virtual int LoadCapStringFromRegistry(HKEY key, const char* valueName, int unused) = 0;

  // DDC/CI messages.
  virtual int SendCommand(uint8_t* buffer, int* length) = 0;
  virtual int SendCommandNoCrc(uint8_t* buffer, int* length) = 0;
  virtual int SendCommandRaw(uint8_t* buffer, int* length) = 0;
  // CDisplay returns 0 for both raw I2C calls, and 0 from UseHWI2C.
  virtual int WriteHWI2C(uint8_t* buffer, int* length) = 0;
  virtual int ReadHWI2C(uint8_t* buffer, int* length) = 0;
  virtual int GetData(uint8_t* buffer, int* length) = 0;
  virtual int SendVCPRequest(uint8_t* buffer, int* length) = 0;
  virtual int SetVCP(int vcpCode, int value, uint8_t* buffer, int* length) = 0;
  virtual int recv(uint8_t* buffer, int* length) = 0;
  virtual int send(uint8_t* buffer, int* length) = 0;
  virtual int GetVCPReply(uint8_t* buffer, int* length) = 0;
  virtual int GetPortNo() = 0;
  virtual int GetVCPRange(int vcpCode, int* type, int* maximum, int* current) = 0;
  // The numbered reserved entries hold their table positions, so removing one would move every
  // operation after it.
  virtual int Reserved1(int, int) = 0;
  virtual int Reserved2(int, int) = 0;
  virtual int Reserved3() = 0;
  virtual int Reserved4(int) = 0;
  virtual int GetOptionEnabled() = 0;
  virtual int SetOptionEnabled(int enabled) = 0;
  virtual int QueryDriverDisplayOption() = 0;
  virtual int SetViewClone(uint8_t* buffer, int length) = 0;
  virtual int GetViewClone(uint8_t* buffer, int length) = 0;
  virtual int IsColorMathReady() = 0;
  virtual int SetColorMathReady(int ready) = 0;
  virtual int Reserved5(uint8_t*, int*) = 0;
  virtual int Reserved6(int, int) = 0;

  // Colour.
  virtual int GetColorProfileCount(int* count) = 0;
  virtual int InitColorMath(int colorMode) = 0;
  virtual int ReinitColorMath(int colorMode) = 0;
  virtual int SetColorSpace(const char* name) = 0;
  virtual int GetColorProfileIndex(const char* text) = 0;
  virtual int RestoreGammaRamp() = 0;
  // `buffers` holds as many buffers as the last GetColorProfileCount gave, each of *bufferSize
  // bytes; names are cut to fit with their terminator.
  virtual int GetColorProfileNames(char** buffers, int* bufferSize) = 0;
  // These two fill a buffer of 200 bytes (CDisplay::kColorSpaceNameSize), terminated.
  virtual int GetCurrentColorSpace(char* buffer) = 0;
  virtual int GetCurrentColorSpaceValue() = 0;
  virtual int GetPreviousColorSpace(char* buffer) = 0;
  virtual int GetColorDataBlock(uint8_t* buffer, int length) = 0;
  virtual int SetColorDataBlock(uint8_t* buffer, int length) = 0;
  virtual int GetDisplayGamut(uint8_t* buffer, int* length) = 0;
  virtual int SetDisplayGamut(uint8_t* buffer, int length) = 0;
  virtual int SetDisplayGamutAndWhitePoint(VendorGamutRecord* record) = 0;
  virtual int GetDisplayGamutAndWhitePoint(VendorGamutRecord* record) = 0;
  virtual int GetDisplayReGamma(void* record) = 0;
  virtual int SetDisplayReGamma(void* record) = 0;
  virtual int GetDisplayReGammaR1(void* record) = 0;
  virtual int SetDisplayReGammaR1(void* record, int flag) = 0;
  virtual int SetDeviceGammaRamp(const GammaRampRecord* record) = 0;
  virtual int GetDeviceGammaRamp(GammaRampRecord* record) = 0;
  virtual int SetGammaRamp(const GammaRampRecord* record, int length) = 0;
  virtual int ResetColor() = 0;
  virtual int GetColorTemperatureSource(int which, int* value) = 0;
  virtual int SetColorTemperatureSource(int which, int* value) = 0;
  virtual int SetDisplayPrimaries(const double* primaries, int flag) = 0;
  virtual int ApplyDisplayPrimaries(const double* primaries, int flag) = 0;
  virtual int ResetDisplayGamut(int which) = 0;

  // The virtual destructor takes its table position here among the operations, not at the start;
  // moving it shifts the entries around it.
  virtual ~IDisplay() = default;

  virtual int SetDisplayNumber(int number) = 0;
  virtual int SetCacheIndex(int index) = 0;
  virtual int IsColorMathInitialized() = 0;
  // GetCachedDisplayInfo reads a 0 result as "no answer" for the MCCS texts.
  virtual int GetVCP(int vcpCode) = 0;
  virtual int SetDisplayState(int state) = 0;
  virtual int GetDisplayState() = 0;
  virtual int Reserved7(int) = 0;
  virtual int UseHWI2C() = 0;
  virtual int Reserved8(int, int) = 0;
  virtual int Reserved9(int, int) = 0;
  virtual int Reserved10(int) = 0;
  virtual int Reserved11(int, int) = 0;
  virtual int Reserved12(int, int) = 0;
  virtual int SetPortInfo(PortInfoHolder* holder) = 0;
  virtual int GetPortInfo(PortInfoHolder* holder) = 0;
  virtual int SetDeviceName(const std::string& name) = 0;
  virtual int SetServicePortInfo(const ServicePortInfo* record) = 0;
  virtual int GetServicePortInfo(ServicePortInfo* record) = 0;
  virtual int SetDriver(CDriver* driver) = 0;
  virtual CDriver* GetDriver() = 0;
  // CDisplay passes its stored DDC/CI flag along with these arguments.
  virtual int getRange(int vcpCode, int* type, int* maximum, int* current, uint8_t* request,
                       int* requestLength, uint8_t* reply, int* replyLength) = 0;
  // The name is taken by value, unlike SetDeviceName's reference.
  virtual int SelectColorSpace(std::string name) = 0;
};

}  // namespace HVOSDK
