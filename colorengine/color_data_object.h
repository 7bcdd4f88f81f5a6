// CColorDataObject: what every colour-space data source of a display has in common. A source
// is made by CreateColorSpaceData for one display, loads that display's data once on a loader
// thread of its own, and signals the display's auto-reset event "CSEvent<cache index>" when it
// is done; the colour engine reads the names and maps afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "colormath/color_space_record.h"
#include "colormath/color_types.h"

namespace HVOSDK {
class IDisplay;
}
class CWaitableObject;

// "CSEvent" followed by the display index in decimal.
std::string LoaderEventName(int displayIndex);

class CColorDataObject {
 public:
  CColorDataObject(const CColorDataObject&) = delete;
  CColorDataObject& operator=(const CColorDataObject&) = delete;

  // Starts the loader thread (DataLoadThreadProc on this source); *thread := its handle. False
  // when no thread could be created.
  virtual bool StartLoadThread(HANDLE* thread);
  virtual bool GetNativeGamut(GamutXy* out) = 0;
  // False when the list is empty; otherwise out := a copy.
  virtual bool GetGamutNames(std::vector<std::string>& out);
  virtual bool GetRampNames(std::vector<std::string>& out);
  virtual bool GetProfileNames(std::vector<std::string>& out);
  // False when the colour-space map is empty; otherwise out := a copy of the profile map.
  virtual bool GetColorProfileMap(ColorSpaceMap& out);
  // False when the colour-space map is empty; otherwise out := a copy of it.
  virtual bool GetColorSpaceMap(ColorSpaceMap& out);
  virtual bool IsSourceValid() = 0;
  virtual bool IsDataAvailable();
  // out := the source name; 1.
  virtual int GetSourceName(std::string& out);
  // The loader body, run on the loader thread. It signals the display's event on every path
  // out, after it has set its flags.
  virtual int DataLoadThread() = 0;
  // Fills the monitor PnP codes from the Windows monitor list; 0.
  virtual int setupDisplayPNPcodes();
  virtual ~CColorDataObject();

 protected:
  // Display index := the owner's cache index.
  explicit CColorDataObject(HVOSDK::IDisplay& owner);

  // PnP id := the owner's (GetPnPID into a zeroed 100-byte buffer).
  void ReadOwnerPnpId(HVOSDK::IDisplay& owner);
  // Opens the display's event by name, signals it and closes the handle.
  void SignalLoaderEvent() const;
  // The end of a loader that found nothing: data-available := false, then the signal.
  void ReportNoData();

  CWaitableObject* lockReference_ = nullptr;
  std::string pnpId_;
  std::string sourceName_;
  std::string fileName_;
  bool bindFlag_ = false;
  int displayIndex_ = 0;
  bool dataAvailable_ = true;
  std::vector<std::string> gamutNames_;
  std::vector<std::string> rampNames_;
  std::vector<std::string> profileNames_;
  ColorSpaceMap colorSpaces_;
  ColorSpaceMap colorProfiles_;
  std::vector<ColorSpaceRecord> records_;
};

// The loader thread's start routine: the source's DataLoadThread result is the exit code.
DWORD WINAPI DataLoadThreadProc(LPVOID source);
