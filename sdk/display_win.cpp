/*
 * Implements CDisplay, the IDisplay of one enumerated display. Most operations hand off to its
 * driver, to the ddcci message functions, to the colour engine or to the GDI ramp table; the rest
 * store or return fields. The driver pointer and the DDC/CI, option and colour-ready flags decide
 * what the delegating calls do. Colour profile names are cached in colorProfileNames_, which the
 * count, index and names calls refresh. Each gamma ramp call opens a device context by the
 * display's device name and deletes it before returning.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sdk/ddcci/ddcci_messages.h"
#include "sdk/display.h"
#include "sdk/display_info.h"
#include "sdk/driver.h"
#include "sdk/gamma_ramp_record.h"
#include "sdk/gdi_ramp_table.h"
#include "sdk/sdk_log.h"

namespace {

// At most size - 1 characters of text and a terminator.
void CopyTerminated(const std::string& text, char* out, size_t size) {
  // A zero size writes nothing, not even a terminator; "sRGB" into 3 bytes gives "sR".
  if (size == 0) return;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// Device names longer than 24 characters are cut by GetDeviceName before they reach createDc.
constexpr int kGammaDeviceNameSize = 25;

}  // namespace

CDisplay::CDisplay() = default;

CDisplay::~CDisplay() = default;

int CDisplay::GetDriverInfo(uint8_t* buffer, int* size) {
  if (driver_ == nullptr || buffer == nullptr) return 0;
  DriverInfo info{};
  driver_->GetDriverInfo(&info);
  // The whole DriverInfo record is copied, so buffer must hold sizeof(DriverInfo) bytes.
  std::memcpy(buffer, &info, sizeof(info));
  if (size != nullptr) *size = static_cast<int>(sizeof(info));
  return 1;
}

int CDisplay::DebugPrint(const char* text, int length) {
  if (text == nullptr || length < 0 || length >= kDebugPrintLimit) return 0;
  // length is only checked against the limit; the text is printed up to its terminator.
  SdkPrint("%s", text);
  return 1;
}

int CDisplay::GetDriverName(char* buffer, int* length) {
  if (driver_ == nullptr || buffer == nullptr) return 0;
  std::string name;
  driver_->GetDriverName(&name);
  // The name bytes are copied without a terminator; *length tells how many there are.
  std::memcpy(buffer, name.data(), name.size());
  if (length != nullptr) *length = static_cast<int>(name.size());
  return 1;
}

int CDisplay::IsDdcCiSupported() {
  // Only a nonzero answer is kept, so a display that answered 0 is probed on every call.
  if (ddcCiFlag_ != 0) return ddcCiFlag_;
  if (driver_ == nullptr) return 0;
  const int answer = driver_->ProbeDdcCi(this);
  ddcCiFlag_ = answer;
  return answer;
}

int CDisplay::GetColorDataSourceName(char* buffer) {
  if (colorReady_ == 0 || colorEngine_ == nullptr || buffer == nullptr) return 0;
  char name[IDisplayColorEngine::kSourceNameSize] = {};
  const int result = colorEngine_->GetColorDataSourceName(name);
  // The full fixed-size array is copied, so buffer needs kSourceNameSize bytes.
  std::memcpy(buffer, name, sizeof(name));
  return result;
}

int CDisplay::QueryDriverOption() {
  // Until SetOptionEnabled gives a nonzero flag, this answers 0 without asking the driver.
  if (optionFlag_ == 0 || driver_ == nullptr) return 0;
  return driver_->QueryOption();
}

uint8_t CDisplay::QueryDriverOptionByte() {
  return static_cast<uint8_t>(QueryDriverOption() & 0xFF);
}

int CDisplay::GetDeviceName(char* buffer, int* capacity) {
  if (deviceName_.empty() || buffer == nullptr || capacity == nullptr || *capacity <= 0) {
    return 0;
  }
  // With *capacity 5 and the name "DISPLAY1", "DISP" is copied with its terminator and *capacity
  // becomes 4.
  const size_t room = static_cast<size_t>(*capacity) - 1;
  const size_t copied = deviceName_.size() < room ? deviceName_.size() : room;
  std::memcpy(buffer, deviceName_.data(), copied);
  buffer[copied] = '\0';
  *capacity = static_cast<int>(copied);
  return 1;
}

int CDisplay::GetDisplayInfo(int infoCode, void* buffer, int* size) {
  return GetCachedDisplayInfo(this, static_cast<uint32_t>(infoCode), 0, buffer, size) >= 0 ? 1 : 0;
}

int CDisplay::GetDisplayTag(int* tag) {
  if (tag != nullptr) *tag = displayTag_;
  return 1;
}

int CDisplay::SetDisplayTag(int tag) {
  displayTag_ = tag;
  return 1;
}

int CDisplay::WriteHWI2C(uint8_t*, int*) { return 0; }
int CDisplay::ReadHWI2C(uint8_t*, int*) { return 0; }
int CDisplay::SendVCPRequest(uint8_t* buffer, int* length) {
  return ddcci::SendVcpRequest(*this, buffer, length);
}
int CDisplay::SetVCP(int vcpCode, int value, uint8_t* buffer, int* length) {
  return ddcci::SetVcp(*this, vcpCode, value, buffer, length);
}
int CDisplay::recv(uint8_t* buffer, int* length) { return ddcci::Receive(*this, buffer, length); }
int CDisplay::send(uint8_t* buffer, int* length) { return ddcci::Send(*this, buffer, length); }
int CDisplay::GetVCPReply(uint8_t* buffer, int* length) {
  return ddcci::GetVcpReply(*this, buffer, length);
}
int CDisplay::GetVCPRange(int vcpCode, int* type, int* maximum, int* current) {
  return ddcci::GetVcpRange(*this, vcpCode, type, maximum, current);
}
int CDisplay::GetVCP(int vcpCode) { return ddcci::GetVcp(*this, vcpCode); }
int CDisplay::UseHWI2C() { return 0; }
int CDisplay::getRange(int vcpCode, int* type, int* maximum, int* current, uint8_t* request,
                       int* requestLength, uint8_t* reply, int* replyLength) {
  // The flag passed is the cached one, as IsDdcCiSupported or a setter left it.
  return ddcci::GetRange(*this, ddcCiFlag_, vcpCode, type, maximum, current, request, requestLength,
                         reply, replyLength);
}

int CDisplay::SetOptionEnabled(int enabled) {
  optionFlag_ = enabled;
  return 1;
}

int CDisplay::QueryDriverDisplayOption() {
  return driver_ != nullptr ? driver_->QueryDisplayOption(this) : 0;
}

int CDisplay::SetViewClone(uint8_t*, int) { return 0; }
int CDisplay::GetViewClone(uint8_t*, int) { return 0; }

int CDisplay::SetColorMathReady(int ready) {
  colorReady_ = ready;
  return 1;
}

int CDisplay::FetchColorProfileNames(std::vector<std::string>* names) {
  if (colorEngine_ == nullptr) return 0;
  return colorEngine_->GetColorProfileNames(*names) ? 1 : 0;
}

int CDisplay::RefreshColorProfileNames() {
  std::vector<std::string> names;
  const int result = FetchColorProfileNames(&names);
  // The cached list is replaced even when the fetch fails, so a failure or a missing engine
  // empties it.
  colorProfileNames_ = std::move(names);
  return result;
}

int CDisplay::GetColorProfileCount(int* count) {
  if (!HasColorEngine() || count == nullptr) return 0;
  // The list is fetched only while it is empty; after that the count comes from the cache until
  // the index or names calls refresh it.
  if (colorProfileNames_.empty()) RefreshColorProfileNames();
  *count = static_cast<int>(colorProfileNames_.size());
  return 1;
}

int CDisplay::GetColorProfileIndex(const char* text) {
  if (!HasColorEngine()) return 0;
  // A null text gives -1, while a missing engine gives 0.
  if (text == nullptr) return -1;
  RefreshColorProfileNames();
  for (size_t i = 0; i < colorProfileNames_.size(); ++i) {
    // The first name containing text wins, for example "sRGB" matches "sRGB IEC61966" at that
    // name's index.
    if (colorProfileNames_[i].find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

int CDisplay::GetColorProfileNames(char** buffers, int* bufferSize) {
  if (!HasColorEngine() || buffers == nullptr || bufferSize == nullptr || *bufferSize <= 0) {
    return 0;
  }
  // The caller's array has as many buffers as the count it was given, the list before this
  // refresh; a list that grew since does not fit it.
  const size_t buffersGiven = colorProfileNames_.size();
  const int engineResult = RefreshColorProfileNames();
  const size_t size = static_cast<size_t>(*bufferSize);
  bool fitted = false;
  const size_t n = std::min(buffersGiven, colorProfileNames_.size());
  for (size_t i = 0; i < n; ++i) {
    if (buffers[i] == nullptr) continue;
    const std::string& name = colorProfileNames_[i];
    // One name that fits whole is enough. With size 10 and names "sRGB" and "AdobeRGB1998", the
    // first fits (4 < 10), so the result is 1 although the second is cut to "AdobeRGB1".
    fitted = fitted || name.size() < size;
    CopyTerminated(name, buffers[i], size);
  }
  // When no name fit whole, the engine's refresh result is returned.
  return fitted ? 1 : engineResult;
}

int CDisplay::GetCurrentColorSpace(char* buffer) {
  if (buffer == nullptr) return 0;
  // Names longer than kColorSpaceNameSize - 1 characters are cut.
  CopyTerminated(currentColorSpace_, buffer, kColorSpaceNameSize);
  return 1;
}

int CDisplay::GetCurrentColorSpaceValue() {
  if (colorEngine_ == nullptr) return 0;
  return colorEngine_->GetColorProfileType(currentColorSpace_);
}

int CDisplay::GetPreviousColorSpace(char* buffer) {
  if (buffer == nullptr) return 0;
  CopyTerminated(previousColorSpace_, buffer, kColorSpaceNameSize);
  return 1;
}

int CDisplay::GetColorDataBlock(uint8_t*, int) { return 0; }
int CDisplay::SetColorDataBlock(uint8_t*, int) { return 0; }
int CDisplay::GetDisplayGamut(uint8_t*, int*) { return 0; }
int CDisplay::SetDisplayGamut(uint8_t*, int) { return 0; }

// The device context of this display for the GDI ramp calls, or null (reported once on the
// standard output when GDI refuses it). A display without device name leaves GDI alone.
void* CDisplay::OpenGammaDeviceContext() {
  char name[kGammaDeviceNameSize] = {};
  int capacity = kGammaDeviceNameSize;
  // A display with no device name, or with an empty one, returns null here before any GDI call.
  if (GetDeviceName(name, &capacity) == 0 || name[0] == '\0') return nullptr;
  void* dc = GdiRampSeam().Current().createDc(name);
  if (dc == nullptr) std::puts("Could Not Retrieve Device Context Of The Desktop Window");
  return dc;
}

int CDisplay::SetDeviceGammaRamp(const GammaRampRecord* record) {
  if (record == nullptr) return 0;
  void* dc = OpenGammaDeviceContext();
  if (dc == nullptr) return 0;
  const GdiRampTable& gdi = GdiRampSeam().Current();
  // The three channels are passed as one contiguous array starting at the first red entry.
  const int result = gdi.setDeviceGammaRamp(dc, &record->ramp[0][0]);
  gdi.deleteDc(dc);
  return result;
}

int CDisplay::GetDeviceGammaRamp(GammaRampRecord* record) {
  if (record == nullptr) return 0;
  void* dc = OpenGammaDeviceContext();
  if (dc == nullptr) return 0;
  // The local array starts zeroed and is always copied into record, so a failed GDI read leaves
  // the record's ramp all zeros.
  uint16_t ramp[3][GammaRampRecord::kEntries] = {};
  const GdiRampTable& gdi = GdiRampSeam().Current();
  const int result = gdi.getDeviceGammaRamp(dc, &ramp[0][0]);
  gdi.deleteDc(dc);
  std::memcpy(record->ramp, ramp, GammaRampRecord::kRampBytes);
  return result;
}

// These colour operations are not carried out here and always return 0.
int CDisplay::ResetColor() { return 0; }
int CDisplay::GetColorTemperatureSource(int, int*) { return 0; }
int CDisplay::SetColorTemperatureSource(int, int*) { return 0; }
int CDisplay::SetDisplayPrimaries(const double*, int) { return 0; }

int CDisplay::SetDisplayNumber(int number) {
  displayNumber_ = number;
  return 1;
}

int CDisplay::SetCacheIndex(int index) {
  cacheIndex_ = index;
  return 1;
}

int CDisplay::SetDisplayState(int state) {
  displayState_ = state;
  return 1;
}

int CDisplay::SetPortInfo(PortInfoHolder*) { return 0; }
int CDisplay::GetPortInfo(PortInfoHolder*) { return 0; }

int CDisplay::SetDeviceName(const std::string& name) {
  deviceName_ = name;
  return 1;
}

int CDisplay::SetServicePortInfo(const ServicePortInfo* record) {
  if (record == nullptr) return 0;
  // The whole record is copied into the display, so the caller keeps its own copy.
  servicePort_ = *record;
  return 1;
}

int CDisplay::GetServicePortInfo(ServicePortInfo* record) {
  if (record == nullptr) return 0;
  *record = servicePort_;
  return 1;
}

int CDisplay::SetDriver(CDriver* driver) {
  driver_ = driver;
  return 1;
}
