/*
 * Forwards each operation of the display wrapper to the SDK display interface held in m_display.
 * Operations that hand memory to the display go through a fresh ZPDisplayBuffer of a fixed size:
 * caller data is loaded in, the display answers into the buffer, and CopyAnswer copies back at
 * most what the display reported and the caller has room for. Refusals are logged with the
 * operation, the bad value and the limit, and return 0. The VCP value-list and count operations
 * and NotSupported1 return 0 without asking the display.
 */
#include "app/displays/zp_display_win.h"

#include <cstring>

#include "app/app_log_win.h"
#include "app/displays/zp_display_buffer.h"
#include "framework/text_convert.h"
#include "sdk/display_interface.h"

namespace {

void LogRefusal(const char* operation, const wchar_t* what, int value, int limit) {
  // The operation name is narrow text, so it is widened to fit the wide format string.
  AppLog(0, L"ZPDisplay::%s: %s %d (limit %d); refused.\r\n", WidenBytes(operation).c_str(), what,
         value, limit);
}

// Copies the display's answer out of `buffer`; 0 and a log line when the reported length is
// not one the buffer can hold.
int CopyAnswer(const char* operation, const ZPDisplayBuffer& buffer, void* to, int reported,
               int capacity, int* copiedOut) {
  // A negative capacity is refused here so that it is logged as the caller's value. CopyOut would
  // refuse it too, but the log would then blame the display.
  if (capacity < 0) {
    LogRefusal(operation, L"the caller's capacity is", capacity, buffer.Size());
    return 0;
  }
  const int copied = buffer.CopyOut(to, reported, capacity);
  if (copied < 0) {
    LogRefusal(operation, L"the display reported a length of", reported, buffer.Size());
    return 0;
  }
  // copiedOut may be the caller's own length variable, so it is written only after the copy
  // succeeded. On a refusal, the caller's length is left as it was.
  if (copiedOut != nullptr) *copiedOut = copied;
  return 1;
}

}  // namespace

ZPDisplay::ZPDisplay(HVOSDK::IDisplay* display) : m_display(display) {}

ZPDisplay::~ZPDisplay() = default;

int ZPDisplay::GetDriverInfo(uint8_t* buffer, int* size) {
  if (buffer == nullptr || size == nullptr) return 0;
  ZPDisplayBuffer info(kDriverInfoBufferSize);
  // reported starts at the full buffer size, which tells the display how much room it has.
  int reported = kDriverInfoBufferSize;
  m_display->GetDriverInfo(info.Bytes(), &reported);
  if (!CopyAnswer("GetDriverInfo", info, buffer, reported, *size, size)) return 0;
  int32_t first = 0;
  // The result is the answer's first four bytes read as an int32 in the machine's byte order. A
  // shorter answer leaves the rest 0, because the buffer starts zero-filled.
  std::memcpy(&first, info.Bytes(), sizeof(first));
  return first;
}

int ZPDisplay::GetDisplayNumber() {
  // Each call asks the display again and keeps the answer in m_displayNumber.
  m_displayNumber = m_display->GetDisplayNumber();
  return m_displayNumber;
}

int ZPDisplay::GetCacheIndex() {
  m_cacheIndex = m_display->GetCacheIndex();
  return m_cacheIndex;
}

int ZPDisplay::GetDriverName(char* buffer, int* length) {
  if (buffer == nullptr || length == nullptr) return 0;
  ZPDisplayBuffer name(kDriverNameBufferSize);
  // reported starts at 0, and only the length the display writes back is copied. A display that
  // leaves it at 0 therefore yields no bytes.
  int reported = 0;
  const int result = m_display->GetDriverName(name.Chars(), &reported);
  if (!CopyAnswer("GetDriverName", name, buffer, reported, *length, length)) return 0;
  return result;
}

int ZPDisplay::IsDdcCiSupported() { return m_display->IsDdcCiSupported(); }

// Reads a fixed-length id text through the given interface member, then copies all kIdTextSize
// bytes to the caller's buffer. That buffer must hold at least kIdTextSize bytes.
int ZPDisplay::ReadIdText(int (HVOSDK::IDisplay::*read)(char*), char* buffer) {
  if (buffer == nullptr) return 0;
  ZPDisplayBuffer text(kIdTextSize);
  const int result = (m_display->*read)(text.Chars());
  text.CopyOut(buffer, kIdTextSize, kIdTextSize);
  return result;
}

int ZPDisplay::GetPnPID(char* buffer) { return ReadIdText(&HVOSDK::IDisplay::GetPnPID, buffer); }

int ZPDisplay::GetColorDataSourceName(char* buffer) {
  return ReadIdText(&HVOSDK::IDisplay::GetColorDataSourceName, buffer);
}

int ZPDisplay::GetSerialNumber(char* buffer) {
  return ReadIdText(&HVOSDK::IDisplay::GetSerialNumber, buffer);
}

int ZPDisplay::GetPnPIDAndSerial(std::wstring& out) {
  // The byte after kIdTextSize stays NUL, so the text is terminated even when the display fills
  // every byte.
  char pnpId[kIdTextSize + 1] = {};
  char serial[kIdTextSize + 1] = {};
  const int pnpResult = GetPnPID(pnpId);
  const int serialResult = GetSerialNumber(serial);
  // Example: the PnP id "ABC1234" and the serial "5678" give L"ABC1234_5678". The text is built
  // even when a read fails.
  out = WidenBytes(pnpId) + L"_" + WidenBytes(serial);
  // Gives 1 only when both reads report success.
  return pnpResult != 0 && serialResult != 0 ? 1 : 0;
}

int ZPDisplay::GetDeviceName(char* buffer, int* length) {
  if (buffer == nullptr || length == nullptr) return 0;
  ZPDisplayBuffer name(kDeviceNameBufferSize);
  int reported = kDeviceNameBufferSize;
  const int result = m_display->GetDeviceName(name.Chars(), &reported);
  if (!CopyAnswer("GetDeviceName", name, buffer, reported, *length, length)) return 0;
  return result;
}

int ZPDisplay::GetCapString(char* buffer, int* length) {
  if (buffer == nullptr || length == nullptr) return 0;
  ZPDisplayBuffer text(kCapStringBufferSize);
  int reported = kCapStringBufferSize;
  const int result = m_display->GetCapString(text.Chars(), &reported);
  if (!CopyAnswer("GetCapString", text, buffer, reported, *length, nullptr)) return 0;
  return result;
}

int ZPDisplay::LoadCapStringFromRegistry(HKEY key, const char* valueName, int unused) {
  return m_display->LoadCapStringFromRegistry(key, valueName, unused);
}

int ZPDisplay::SetCapsToCache(const char* text, int length) {
  ZPDisplayBuffer copy(kCapStringBufferSize);
  // The display may read the whole buffer, so a length beyond kCapStringBufferSize, a negative
  // length or null text with a positive length is refused rather than passed on.
  if (!copy.Load(text, length)) {
    LogRefusal("SetCapsToCache", L"the caller's length is", length, copy.Size());
    return 0;
  }
  return m_display->SetCapsToCache(copy.Chars(), length);
}

int ZPDisplay::SaveCapStringToRegistry(const char* keyPath, int* pathBufferSize,
                                       const char* valueName, int* unused) {
  // Null pointers become 0, and the display receives the address of a local copy of the path size
  // rather than the caller's variable.
  int pathSize = pathBufferSize != nullptr ? *pathBufferSize : 0;
  const int further = unused != nullptr ? *unused : 0;
  return m_display->SaveCapStringToRegistry(keyPath, &pathSize, valueName, further);
}

int ZPDisplay::GetCapStringSize() { return m_display->GetCapStringSize(); }
int ZPDisplay::CapsIsCapSupported(int vcpCode) { return m_display->CapsIsCapSupported(vcpCode); }
int ZPDisplay::ParseCapString() { return m_display->ParseCapString(); }

int ZPDisplay::GetVCPValueList(int*, int*, int*) { return 0; }
int ZPDisplay::GetDiscreteVCP(int, int*, int*, int*) { return 0; }
int ZPDisplay::GetContinuousVCP(int, int*) { return 0; }
int ZPDisplay::GetDiscreteVCPCount() { return 0; }
int ZPDisplay::GetContinuousVCPCount() { return 0; }

int ZPDisplay::SendCommand(uint8_t* buffer, int* length) {
  return m_display->SendCommand(buffer, length);
}
int ZPDisplay::SendCommandNoCrc(uint8_t* buffer, int* length) {
  return m_display->SendCommandNoCrc(buffer, length);
}
int ZPDisplay::SendCommandRaw(uint8_t* buffer, int* length) {
  return m_display->SendCommandRaw(buffer, length);
}
int ZPDisplay::WriteHWI2C(uint8_t* buffer, int* length) {
  return m_display->WriteHWI2C(buffer, length);
}

// The shared path of the buffered reads. The caller's first *length bytes are loaded as the
// request, and the display answers in place with reported starting at that same length. At most
// the asked length is copied back, and *length is set to the count copied.
int ZPDisplay::Exchange(const char* operation, ReadOperation read, int size, uint8_t* buffer,
                        int* length) {
  if (length == nullptr) return 0;
  ZPDisplayBuffer exchange(size);
  // Load also requires *length to lie between 0 and `size`, and refuses a null buffer with a
  // positive length.
  if (!exchange.Load(buffer, *length)) {
    LogRefusal(operation, L"the caller's length is", *length, size);
    return 0;
  }
  const int asked = *length;
  int reported = asked;
  const int result = (m_display->*read)(exchange.Bytes(), &reported);
  // Example: with size 32 and *length 8, a reported 12 copies 8 bytes and sets *length to 8. A
  // reported 40 is refused, and *length stays 8.
  if (!CopyAnswer(operation, exchange, buffer, reported, asked, length)) return 0;
  return result;
}

int ZPDisplay::ReadHWI2C(uint8_t* buffer, int* length) {
  return Exchange("ReadHWI2C", &HVOSDK::IDisplay::ReadHWI2C, kI2cBufferSize, buffer, length);
}

int ZPDisplay::GetData(uint8_t* buffer, int* length) {
  return Exchange("GetData", &HVOSDK::IDisplay::GetData, kI2cBufferSize, buffer, length);
}

int ZPDisplay::SendVCPRequest(uint8_t* buffer, int* length) {
  return m_display->SendVCPRequest(buffer, length);
}

int ZPDisplay::SetVCP(int vcpCode, int value, uint8_t* buffer, int* length) {
  return m_display->SetVCP(vcpCode, value, buffer, length);
}

int ZPDisplay::GetVCPReply(uint8_t* buffer, int* length) {
  return Exchange("GetVCPReply", &HVOSDK::IDisplay::GetVCPReply, kReplyBufferSize, buffer, length);
}

int ZPDisplay::recv(uint8_t* buffer, int* length) { return m_display->recv(buffer, length); }
int ZPDisplay::send(uint8_t* buffer, int* length) { return m_display->send(buffer, length); }
int ZPDisplay::GetPortNo() { return m_display->GetPortNo(); }

int ZPDisplay::GetVCPRange(int vcpCode, int* type, int* maximum, int* current) {
  // The display always gets three valid addresses, and each answer is passed on only where the
  // caller gave a pointer.
  int values[3] = {0, 0, 0};
  const int result = m_display->GetVCPRange(vcpCode, &values[0], &values[1], &values[2]);
  if (type != nullptr) *type = values[0];
  if (maximum != nullptr) *maximum = values[1];
  if (current != nullptr) *current = values[2];
  return result;
}

// ReadReply and ReadReplyLong both read through the interface's GetData and differ only in their
// buffer size.
int ZPDisplay::ReadReply(uint8_t* buffer, int* length) {
  return Exchange("ReadReply", &HVOSDK::IDisplay::GetData, kReplyBufferSize, buffer, length);
}

// Forwards to the same interface call as SendCommand.
int ZPDisplay::WriteCommand(uint8_t* buffer, int* length) {
  return m_display->SendCommand(buffer, length);
}

int ZPDisplay::Reserved3() { return m_display->Reserved3(); }
int ZPDisplay::Reserved4(int value) { return m_display->Reserved4(value); }

int ZPDisplay::GetOptionEnabled() { return m_display->GetOptionEnabled(); }
int ZPDisplay::SetOptionEnabled(int enabled) { return m_display->SetOptionEnabled(enabled); }
int ZPDisplay::QueryDriverDisplayOption() { return m_display->QueryDriverDisplayOption(); }
int ZPDisplay::QueryDriverOption() { return m_display->QueryDriverOption(); }
uint8_t ZPDisplay::QueryDriverOptionByte() { return m_display->QueryDriverOptionByte(); }

int ZPDisplay::SetViewClone(uint8_t* buffer, int length) {
  return m_display->SetViewClone(buffer, length);
}

int ZPDisplay::ReadReplyLong(uint8_t* buffer, int* length) {
  return Exchange("ReadReplyLong", &HVOSDK::IDisplay::GetData, kLongReplyBufferSize, buffer,
                  length);
}

int ZPDisplay::IsColorMathReady() { return m_display->IsColorMathReady(); }
int ZPDisplay::SetColorMathReady(int ready) { return m_display->SetColorMathReady(ready); }

int ZPDisplay::Reserved5(uint8_t* buffer, int* length) {
  return Exchange("Reserved5", &HVOSDK::IDisplay::Reserved5, kReserved5BufferSize, buffer, length);
}

int ZPDisplay::GetDisplayGamut(uint8_t* buffer, int* length) {
  return Exchange("GetDisplayGamut", &HVOSDK::IDisplay::GetDisplayGamut, kGamutBufferSize, buffer,
                  length);
}

int ZPDisplay::SetDisplayGamut(uint8_t* buffer, int length) {
  return m_display->SetDisplayGamut(buffer, length);
}

int ZPDisplay::NotSupported1(int, int) { return 0; }

int ZPDisplay::ForwardInitColorMath(int colorMode) { return m_display->InitColorMath(colorMode); }

int ZPDisplay::ForwardReinitColorMath(int colorMode) {
  return m_display->ReinitColorMath(colorMode);
}

int ZPDisplay::ForwardSetColorSpace(const std::string& name) {
  // The buffer's last byte must stay NUL: the display reads the name as a C string.
  if (name.size() >= static_cast<size_t>(kColorSpaceNameSize)) {
    LogRefusal("SetColorSpace", L"a name of length", static_cast<int>(name.size()),
               kColorSpaceNameSize - 1);
    return 0;
  }
  ZPDisplayBuffer copy(kColorSpaceNameSize);
  // The length check above ensures this load fits and leaves at least the last byte NUL from the
  // zero fill.
  copy.Load(name.data(), static_cast<int>(name.size()));
  return m_display->SetColorSpace(copy.Chars());
}

int ZPDisplay::GetColorProfileIndex(const char* text) {
  // Gives -1 without asking the display for an index while its colour math is not ready.
  if (m_display->IsColorMathReady() == 0) return -1;
  return m_display->GetColorProfileIndex(text);
}

int ZPDisplay::ReadColorSpace(int (HVOSDK::IDisplay::*read)(char*), std::string& out) {
  ZPDisplayBuffer name(kColorSpaceNameSize);
  const int result = (m_display->*read)(name.Chars());
  // TextLength stops at the first NUL, so a name that fills the buffer is taken whole without
  // reading past it.
  out.assign(name.Text(), name.TextLength());
  return result;
}

int ZPDisplay::GetCurrentColorSpace(std::string& out) {
  return ReadColorSpace(&HVOSDK::IDisplay::GetCurrentColorSpace, out);
}

int ZPDisplay::GetPreviousColorSpace(std::string& out) {
  return ReadColorSpace(&HVOSDK::IDisplay::GetPreviousColorSpace, out);
}

int ZPDisplay::GetCurrentColorSpaceValue() { return m_display->GetCurrentColorSpaceValue(); }

int ZPDisplay::GetColorProfileNames(std::vector<std::string>& out) {
  int count = 0;
  // Only the count that is written decides what happens next; a count below 1 returns 0 without
  // asking for names.
  GetColorProfileCount(&count);
  if (count < 1) return 0;
  // The upper limit stops a reported count from deciding how many buffers are allocated.
  if (count > kMaxColorProfiles) {
    LogRefusal("GetColorProfileNames", L"the display reported a profile count of", count,
               kMaxColorProfiles);
    return 0;
  }
  // Each name gets its own zero-filled buffer. The display receives an array of their addresses
  // and the size of one buffer.
  std::vector<ZPDisplayBuffer> names(static_cast<size_t>(count),
                                     ZPDisplayBuffer(kColorSpaceNameSize));
  std::vector<char*> pointers;
  pointers.reserve(names.size());
  for (ZPDisplayBuffer& name : names) pointers.push_back(name.Chars());
  int bufferSize = kColorSpaceNameSize;
  const int result = m_display->GetColorProfileNames(pointers.data(), &bufferSize);
  // Names are appended to `out` rather than replacing its contents, and only when the display
  // reports success.
  if (result != 0) {
    for (const ZPDisplayBuffer& name : names) {
      out.emplace_back(name.Text(), name.TextLength());
    }
  }
  return result;
}

int ZPDisplay::GetColorProfileCount(int* count) {
  int local = 0;
  const int result = m_display->GetColorProfileCount(&local);
  if (count != nullptr) *count = local;
  return result;
}

int ZPDisplay::DebugPrint(const char* text, int length) {
  return m_display->DebugPrint(text, length);
}

int ZPDisplay::ResetColor() { return m_display->ResetColor(); }
