/*
 * The shared base of colour-space data sources. The name and map getters copy members out and fail
 * on empty data. StartLoadThread runs DataLoadThreadProc on this object through
 * LoaderThreadStartSeam, and the loader reports its end by opening the display's named event and
 * setting it. The thread reaches the object through the raw `this` pointer, so the object has to
 * outlive its loader thread.
 */
#include "colorengine/color_data_object.h"
#include "colorengine/color_data_seams.h"
#include "colorengine/monitor_pnp_codes_win.h"
#include "sdk/display_interface.h"

namespace {

constexpr size_t kPnpIdBufferSize = 100;

// On an empty list out is left untouched.
bool CopyNames(const std::vector<std::string>& names, std::vector<std::string>& out) {
  if (names.empty()) return false;
  out = names;
  return true;
}

}  // namespace

std::string LoaderEventName(int displayIndex) { return "CSEvent" + std::to_string(displayIndex); }

CColorDataObject::CColorDataObject(HVOSDK::IDisplay& owner)
    : displayIndex_(owner.GetCacheIndex()) {}

CColorDataObject::~CColorDataObject() = default;

void CColorDataObject::ReadOwnerPnpId(HVOSDK::IDisplay& owner) {
  char buffer[kPnpIdBufferSize] = {};
  owner.GetPnPID(buffer);
  // Guarantees termination even when GetPnPID fills all 100 bytes.
  buffer[kPnpIdBufferSize - 1] = '\0';
  pnpId_ = buffer;
}

bool CColorDataObject::StartLoadThread(HANDLE* thread) {
  const HANDLE handle = LoaderThreadStartSeam().Current()(&DataLoadThreadProc, this);
  *thread = handle;
  return handle != nullptr;
}

bool CColorDataObject::GetGamutNames(std::vector<std::string>& out) {
  return CopyNames(gamutNames_, out);
}

bool CColorDataObject::GetRampNames(std::vector<std::string>& out) {
  return CopyNames(rampNames_, out);
}

bool CColorDataObject::GetProfileNames(std::vector<std::string>& out) {
  return CopyNames(profileNames_, out);
}

bool CColorDataObject::GetColorProfileMap(ColorSpaceMap& out) {
  if (colorSpaces_.empty()) return false;
  out = colorProfiles_;
  return true;
}

bool CColorDataObject::GetColorSpaceMap(ColorSpaceMap& out) {
  if (colorSpaces_.empty()) return false;
  out = colorSpaces_;
  return true;
}

bool CColorDataObject::IsDataAvailable() { return dataAvailable_; }

int CColorDataObject::GetSourceName(std::string& out) {
  out = sourceName_;
  return 1;
}

int CColorDataObject::setupDisplayPNPcodes() {
  FillMonitorPnpCodesFromSystem();
  return 0;
}

void CColorDataObject::SignalLoaderEvent() const {
  // Only an event that already exists under this name is signalled; a failed open returns
  // silently.
  const HANDLE event = OpenEventA(EVENT_ALL_ACCESS, FALSE, LoaderEventName(displayIndex_).c_str());
  if (event == nullptr) return;
  SetEvent(event);
  CloseHandle(event);
}

void CColorDataObject::ReportNoData() {
  // The flag is set before the signal, so a waiter that wakes already sees false.
  dataAvailable_ = false;
  SignalLoaderEvent();
}

DWORD WINAPI DataLoadThreadProc(LPVOID source) {
  // The int result of DataLoadThread becomes the thread's exit code.
  return static_cast<DWORD>(static_cast<CColorDataObject*>(source)->DataLoadThread());
}
