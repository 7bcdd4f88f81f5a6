// ZPDisplay: the application's handle on one SDK display. Its operations forward to the
// display, most of them unchanged; those that return text or bytes go through a zero-filled
// buffer of fixed size on the wrapper's side (ZPDisplayBuffer), so the display never writes
// into the caller's memory and the caller never receives more than it has room for.
//
// Lengths, where the caller passes an int*:
//  - out-operations (GetDriverInfo, GetDriverName, GetDeviceName, GetCapString): the caller's
//    int holds its buffer's capacity on entry; on return it holds the number of bytes copied
//    (GetCapString leaves it alone);
//  - in/out operations (ReadHWI2C, GetData, GetVCPReply, ReadReply, ReadReplyLong, Reserved5,
//    GetDisplayGamut): the caller's int is the number of bytes in its buffer, passed on to the
//    display; it must not exceed the wrapper's buffer. On return it holds the number of bytes
//    copied back, at most the length the caller gave.
// Such an operation returns 0 and copies nothing when a length is out of range, in either
// direction. Text outputs are copied without a terminator: callers pass cleared buffers.
//
// The wrapper does not own the display. Wrappers are held by std::shared_ptr of the concrete
// class (NVidiaDisplay, AMDDisplay, IntelDisplay), which deletes them through their own type.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace HVOSDK {
class IDisplay;
}

class ZPDisplay {
 public:
  static constexpr int kDriverInfoBufferSize = 512;
  static constexpr int kDriverNameBufferSize = 512;
  static constexpr int kIdTextSize = 100;  // PnP id, serial number, colour-data source name
  static constexpr int kDeviceNameBufferSize = 255;
  static constexpr int kCapStringBufferSize = 2048;
  static constexpr int kI2cBufferSize = 16384;
  static constexpr int kReplyBufferSize = 1024;
  static constexpr int kLongReplyBufferSize = 2048;
  static constexpr int kReserved5BufferSize = 256;
  static constexpr int kGamutBufferSize = 1024;
  static constexpr int kColorSpaceNameSize = 200;
  // More colour profiles than this are taken for a faulty answer.
  static constexpr int kMaxColorProfiles = 4096;

  ZPDisplay(const ZPDisplay&) = delete;
  ZPDisplay& operator=(const ZPDisplay&) = delete;

  HVOSDK::IDisplay* Display() const { return m_display; }

  // Identity.
  // Returns the first 32-bit word of the driver information rather than the call's result.
  virtual int GetDriverInfo(uint8_t* buffer, int* size);
  virtual int GetDisplayNumber();
  virtual int GetCacheIndex();
  virtual int GetDriverName(char* buffer, int* length);
  virtual int IsDdcCiSupported();
  // Each copies all 100 bytes of its buffer: `buffer` must hold 100 bytes.
  virtual int GetPnPID(char* buffer);
  virtual int GetColorDataSourceName(char* buffer);
  virtual int GetSerialNumber(char* buffer);
  // "<PnP id>_<serial number>", each byte widened; 1 when both reads succeeded.
  virtual int GetPnPIDAndSerial(std::wstring& out);
  virtual int GetDeviceName(char* buffer, int* length);

  // Capability string.
  // `length` holds the caller's capacity; it is not written back.
  virtual int GetCapString(char* buffer, int* length);
  virtual int LoadCapStringFromRegistry(HKEY key, const char* valueName, int unused);
  virtual int SetCapsToCache(const char* text, int length);
  // The display sees copies of both ints; what it writes to them is not passed back.
  virtual int SaveCapStringToRegistry(const char* keyPath, int* pathBufferSize,
                                      const char* valueName, int* unused);
  virtual int GetCapStringSize();
  virtual int CapsIsCapSupported(int vcpCode);
  virtual int ParseCapString();
  // Not offered through the wrapper: each returns 0.
  virtual int GetVCPValueList(int* code, int* values, int* count);
  virtual int GetDiscreteVCP(int index, int* code, int* values, int* size);
  virtual int GetContinuousVCP(int index, int* code);
  virtual int GetDiscreteVCPCount();
  virtual int GetContinuousVCPCount();

  // DDC/CI messages.
  virtual int SendCommand(uint8_t* buffer, int* length);
  virtual int SendCommandNoCrc(uint8_t* buffer, int* length);
  virtual int SendCommandRaw(uint8_t* buffer, int* length);
  virtual int WriteHWI2C(uint8_t* buffer, int* length);
  virtual int ReadHWI2C(uint8_t* buffer, int* length);
  virtual int GetData(uint8_t* buffer, int* length);
  virtual int SendVCPRequest(uint8_t* buffer, int* length);
  virtual int SetVCP(int vcpCode, int value, uint8_t* buffer, int* length);
  virtual int GetVCPReply(uint8_t* buffer, int* length);
  virtual int recv(uint8_t* buffer, int* length);
  virtual int send(uint8_t* buffer, int* length);
  // The display's port key: the application's display id.
  virtual int GetPortNo();
  virtual int GetVCPRange(int vcpCode, int* type, int* maximum, int* current);
  virtual int ReadReply(uint8_t* buffer, int* length);
  virtual int WriteCommand(uint8_t* buffer, int* length);
  virtual int Reserved3();
  virtual int Reserved4(int value);

  // Options.
  virtual int GetOptionEnabled();
  virtual int SetOptionEnabled(int enabled);
  virtual int QueryDriverDisplayOption();
  virtual int QueryDriverOption();
  virtual uint8_t QueryDriverOptionByte();
  virtual int SetViewClone(uint8_t* buffer, int length);
  virtual int ReadReplyLong(uint8_t* buffer, int* length);
  virtual int IsColorMathReady();
  virtual int SetColorMathReady(int ready);
  virtual int Reserved5(uint8_t* buffer, int* length);

  // Colour.
  virtual int GetDisplayGamut(uint8_t* buffer, int* length);
  virtual int SetDisplayGamut(uint8_t* buffer, int length);
  virtual int NotSupported1(int first, int second);
  virtual int InitColorMath(int colorMode) = 0;
  virtual int ReinitColorMath(int colorMode) = 0;
  // Refuses (0) a name of kColorSpaceNameSize characters or more.
  virtual int SetColorSpace(std::string name) = 0;
  // -1 without asking the display while its colour mathematics is not ready.
  virtual int GetColorProfileIndex(const char* text);
  virtual int NotSupported2() = 0;
  virtual int GetCurrentColorSpace(std::string& out);
  virtual int GetPreviousColorSpace(std::string& out);
  virtual int GetCurrentColorSpaceValue();
  // Appends the display's profile names to `out` when the display answers nonzero.
  virtual int GetColorProfileNames(std::vector<std::string>& out);
  virtual int GetColorProfileCount(int* count);
  virtual int DebugPrint(const char* text, int length);
  virtual int ResetColor();

 protected:
  explicit ZPDisplay(HVOSDK::IDisplay* display);
  // Not virtual: the concrete classes add nothing, and their owners delete them as such.
  ~ZPDisplay();

  // The bodies the concrete classes share.
  int ForwardInitColorMath(int colorMode);
  int ForwardReinitColorMath(int colorMode);
  int ForwardSetColorSpace(const std::string& name);

 private:
  using ReadOperation = int (HVOSDK::IDisplay::*)(uint8_t*, int*);
  // An in/out exchange through a wrapper buffer of `size` bytes.
  int Exchange(const char* operation, ReadOperation read, int size, uint8_t* buffer, int* length);
  int ReadColorSpace(int (HVOSDK::IDisplay::*read)(char*), std::string& out);
  int ReadIdText(int (HVOSDK::IDisplay::*read)(char*), char* buffer);

  HVOSDK::IDisplay* m_display = nullptr;
  std::vector<std::string> m_names;  // filled by no operation
  int m_displayNumber = 0;
  int m_cacheIndex = 0;
};
