#include <cstring>

#include "colorengine/color_data_seams.h"
#include "colorengine/color_space_data_holder.h"
#include "colorengine/rules/ini_name_pool.h"
#include "colormath/color_space_maps.h"
#include "sdk/display_interface.h"

CColorSpaceDataHolder::CColorSpaceDataHolder(HVOSDK::IDisplay& owner) {
  FillIniNamePool();
  displayIndex_ = owner.GetCacheIndex();
  source_ = ColorDataSourceFactorySeam().Current()(owner);
  event_ = CreateEventA(nullptr, FALSE, FALSE, LoaderEventName(displayIndex_).c_str());
}

CColorSpaceDataHolder::~CColorSpaceDataHolder() {
  // The loader writes into the source; it must have ended before the source goes.
  WaitForLoader();
  if (event_ != nullptr) CloseHandle(event_);
}

void CColorSpaceDataHolder::StartLoader() {
  if (source_->StartLoadThread(&thread_)) return;
  thread_ = nullptr;
  source_->DataLoadThread();
}

void CColorSpaceDataHolder::WaitForLoader() {
  if (thread_ == nullptr) return;
  // The event's name is shared with every process of the session and it resets itself, so a
  // signal may come from elsewhere or be taken by someone else: only the end of this source's
  // own thread shows that its maps are complete.
  if (event_ != nullptr) {
    const HANDLE handles[2] = {event_, thread_};
    WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  }
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
}

void CColorSpaceDataHolder::CopySourceMaps() {
  source_->GetColorSpaceMap(colorSpaces_);
  source_->GetColorProfileMap(colorProfiles_);
}

bool CColorSpaceDataHolder::GetColorProfileNames(std::vector<std::string>& out) {
  std::vector<std::string> names;
  const bool result = source_->GetProfileNames(names);
  out = names;
  return result;
}

bool CColorSpaceDataHolder::GetColorProfile(std::string name, ColorProfileValues* out) {
  if (colorSpaces_.empty()) return false;
  const ColorSpaceRecord* record = FindProfileRecord(colorSpaces_, name);
  if (record == nullptr) return false;
  *out = record->profile;
  return true;
}

int CColorSpaceDataHolder::GetSourceName(char* out) {
  std::string name;
  const int result = source_->GetSourceName(name);
  if (result != 0) {
    const size_t length =
        name.size() < kSourceNameBufferSize - 1 ? name.size() : kSourceNameBufferSize - 1;
    std::memcpy(out, name.data(), length);
  }
  return result;
}
