// CColorSpaceDataHolder: one display's data source for one start of its colour engine, the
// copies of the source's maps the engine reads, the loader thread and the display's event.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "colorengine/color_data_object.h"
#include "colormath/color_space_record.h"

class CColorSpaceDataHolder {
 public:
  // The source's text of GetSourceName is copied into a buffer of this size, terminated.
  static constexpr size_t kSourceNameBufferSize = 100;

  // Fills the ini-name pool when it is empty, makes the source (ColorDataSourceFactorySeam) and
  // creates the auto-reset event "CSEvent<cache index>", not signalled.
  explicit CColorSpaceDataHolder(HVOSDK::IDisplay& owner);
  // Waits for a loader thread that is still running, closes the event, deletes the source.
  ~CColorSpaceDataHolder();
  CColorSpaceDataHolder(const CColorSpaceDataHolder&) = delete;
  CColorSpaceDataHolder& operator=(const CColorSpaceDataHolder&) = delete;

  // Starts the source's loader thread; when none can be started the loader runs here, on the
  // calling thread.
  void StartLoader();
  // Waits, without time-out, for the event or the end of the loader thread, then for the end
  // of the thread, and closes its handle. Returns at once after an inline loader.
  void WaitForLoader();
  // The source's colour-space and colour-profile maps into this holder's copies.
  void CopySourceMaps();

  // The source's profile names into a temporary, out := the temporary; the source's result.
  bool GetColorProfileNames(std::vector<std::string>& out);
  // False when the colour-space map is empty or holds no key for the text after the last "_"
  // of name; otherwise *out := that record's profile values.
  bool GetColorProfile(std::string name, ColorProfileValues* out);
  // The source's name, at most 99 characters, copied into the caller's zero-filled 100-byte
  // buffer; the source's result.
  int GetSourceName(char* out);

  CColorDataObject& Source() { return *source_; }
  ColorSpaceMap& ColorSpaces() { return colorSpaces_; }
  ColorSpaceMap& ColorProfiles() { return colorProfiles_; }
  int DisplayIndex() const { return displayIndex_; }

 private:
  ColorSpaceMap colorSpaces_;
  ColorSpaceMap colorProfiles_;
  std::unique_ptr<CColorDataObject> source_;
  int displayIndex_ = 0;
  HANDLE thread_ = nullptr;
  HANDLE event_ = nullptr;
};
