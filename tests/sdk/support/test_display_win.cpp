/*
 * Each override first bumps a per-operation counter that Calls reads back. It then does one of
 * four things: forwards to the back-end that GetDriver returns, writes a CDisplay state field,
 * copies a test-set identity string, or does nothing and returns 0. The four DDC/CI transfers
 * share Forward. Forward wraps the caller's bytes in a string for the driver and, for reads,
 * copies the driver's answer back, capped at the caller's length. Only Count touches calls_, so
 * counters are never reset here.
 */
#include <cstring>

#include "sdk/driver.h"
#include "tests/sdk/support/test_display.h"

// The flag lands in the CDisplay-level DdcCiFlag, and success is reported whatever its value.
int CTestDisplay::SetDdcCiSupported(int flag) {
  Count("SetDdcCiSupported");
  DdcCiFlag() = flag;
  return 1;
}

int CTestDisplay::GetPnPID(char* buffer) {
  Count("GetPnPID");
  if (buffer == nullptr) return 0;
  // Only the id's characters are copied, with no terminating zero. The caller's buffer must
  // therefore hold pnpId.size() bytes and supply any terminator it needs.
  std::memcpy(buffer, pnpId.data(), pnpId.size());
  return 1;
}

int CTestDisplay::GetEdidDescriptorBytes(void*) {
  Count("GetEdidDescriptorBytes");
  return 0;
}

int CTestDisplay::GetSerialNumber(char* buffer) {
  Count("GetSerialNumber");
  if (buffer == nullptr) return 0;
  std::memcpy(buffer, serial.data(), serial.size());
  return 1;
}

int CTestDisplay::GetEdid(uint8_t* buffer, int* length) {
  Count("GetEdid");
  CDriver* driver = GetDriver();
  // Without a back-end the read fails with 0 and the buffer is left as it was.
  return driver != nullptr ? driver->GetEdid(this, buffer, length) : 0;
}

// The DDC/CI transfers go to the back-end as byte strings, the way the vendor displays pass
// them on; a read writes back at most the caller's length.
int CTestDisplay::Forward(const char* operation, uint8_t* buffer, int* length, bool read) {
  Count(operation);
  CDriver* driver = GetDriver();
  if (driver == nullptr || buffer == nullptr || length == nullptr || *length < 0) return 0;
  // The string is sized to *length, so for a read it also tells the driver how many bytes are
  // wanted.
  std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(*length));
  int result = 0;
  if (!read) {
    // The operation name picks the driver call. Any name other than the two special ones,
    // SendCommand included, takes the plain SendCommand path.
    result = std::strcmp(operation, "SendCommandNoCrc") == 0
                 ? driver->SendCommandNoCrc(this, &bytes)
             : std::strcmp(operation, "SendCommandRaw") == 0 ? driver->SendCommandRaw(this, &bytes)
                                                             : driver->SendCommand(this, &bytes);
    return result;
  }
  result = driver->GetData(this, &bytes);
  if (result == 0) return 0;
  // Copies the smaller of the answer's size and *length. With *length 8, a 5-byte answer copies 5
  // bytes and sets *length to 5, while a 12-byte answer copies only the first 8.
  const size_t copied =
      bytes.size() < static_cast<size_t>(*length) ? bytes.size() : static_cast<size_t>(*length);
  std::memcpy(buffer, bytes.data(), copied);
  *length = static_cast<int>(copied);
  return result;
}

int CTestDisplay::SendCommand(uint8_t* buffer, int* length) {
  return Forward("SendCommand", buffer, length, false);
}
int CTestDisplay::SendCommandNoCrc(uint8_t* buffer, int* length) {
  return Forward("SendCommandNoCrc", buffer, length, false);
}
int CTestDisplay::SendCommandRaw(uint8_t* buffer, int* length) {
  return Forward("SendCommandRaw", buffer, length, false);
}
int CTestDisplay::GetData(uint8_t* buffer, int* length) {
  return Forward("GetData", buffer, length, true);
}

// Only the mode is stored; the call reports 0 like the other stubs.
int CTestDisplay::InitColorMath(int colorMode) {
  Count("InitColorMath");
  ColorMode() = colorMode;
  return 0;
}

int CTestDisplay::ReinitColorMath(int colorMode) {
  Count("ReinitColorMath");
  ColorMode() = colorMode;
  return 0;
}

int CTestDisplay::SetColorSpace(const char* name) {
  Count("SetColorSpace");
  if (name == nullptr) return 0;
  // The current name becomes the previous one before it is overwritten, so two calls leave both
  // names recorded.
  PreviousColorSpace() = CurrentColorSpace();
  CurrentColorSpace() = name;
  return 1;
}

int CTestDisplay::RestoreGammaRamp() {
  Count("RestoreGammaRamp");
  return 0;
}
int CTestDisplay::SetDisplayGamutAndWhitePoint(VendorGamutRecord*) {
  Count("SetDisplayGamutAndWhitePoint");
  return 0;
}
int CTestDisplay::GetDisplayGamutAndWhitePoint(VendorGamutRecord*) {
  Count("GetDisplayGamutAndWhitePoint");
  return 0;
}
int CTestDisplay::GetDisplayReGamma(void*) {
  Count("GetDisplayReGamma");
  return 0;
}
int CTestDisplay::SetDisplayReGamma(void*) {
  Count("SetDisplayReGamma");
  return 0;
}
int CTestDisplay::GetDisplayReGammaR1(void*) {
  Count("GetDisplayReGammaR1");
  return 0;
}
int CTestDisplay::SetDisplayReGammaR1(void*, int) {
  Count("SetDisplayReGammaR1");
  return 0;
}
int CTestDisplay::SetGammaRamp(const GammaRampRecord*, int) {
  Count("SetGammaRamp");
  return 0;
}
int CTestDisplay::ApplyDisplayPrimaries(const double*, int) {
  Count("ApplyDisplayPrimaries");
  return 0;
}
int CTestDisplay::ResetDisplayGamut(int) {
  Count("ResetDisplayGamut");
  return 0;
}
int CTestDisplay::SelectColorSpace(std::string) {
  Count("SelectColorSpace");
  return 0;
}

// Hands out the test's profile names and scripted result; names must not be null.
int CTestDisplay::FetchColorProfileNames(std::vector<std::string>* names) {
  Count("FetchColorProfileNames");
  *names = engineProfileNames;
  return engineResult;
}

// An operation never called reports 0 without adding a map entry.
int CTestDisplay::Calls(const std::string& operation) const {
  auto it = calls_.find(operation);
  return it == calls_.end() ? 0 : it->second;
}
