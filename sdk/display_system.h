// CHVODisplaySystem: the SDK's one display system. It holds the display map that the
// back-ends fill (ordered by port key, so by output number first and card number second),
// a single iteration position, and the names of the back-ends that produced displays.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/display_system_interface.h"

class CDriver;
class CEnumeration;

using DisplayMap = std::map<int, std::shared_ptr<HVOSDK::IDisplay>>;

class CHVODisplaySystem : public HVOSDK::IHVODisplaySystem {
 public:
  CHVODisplaySystem();
  virtual ~CHVODisplaySystem();
  CHVODisplaySystem(const CHVODisplaySystem&) = delete;
  CHVODisplaySystem& operator=(const CHVODisplaySystem&) = delete;

  int Initialize(const char* clientName) override;
  void Release() override;
  bool EnumerateDisplays(int mode) override;
  bool GetDriverNames(char** buffers, int* count) override;
  int GetDriverInfo(DriverInfo* info) override;
  HVOSDK::IDisplay* GetNextDisplay() override;
  HVOSDK::IDisplay* GetPreviousDisplay() override;
  HVOSDK::IDisplay* GetFirstDisplay() override;
  HVOSDK::IDisplay* GetLastDisplay() override;
  HVOSDK::IDisplay* GetCurrentDisplay() override;
  int GetDisplayCount(int* count) override;

  // The back-end of that exact name, or null; a hit becomes the last back-end name.
  CDriver* CreateDriver(const std::string& name);

  // The map, as the back-ends change it (CDriver::ClearDisplays / AddDisplay). Clearing also
  // resets the iteration position. Inserting keeps the first display for a key.
  void ClearDisplayMap();
  bool InsertDisplay(int portNo, const std::shared_ptr<HVOSDK::IDisplay>& display);
  // The display under `portNo`, which becomes the current one; null (current unchanged) when
  // the map has no such key.
  HVOSDK::IDisplay* FindDisplay(int portNo);

  const DisplayMap& Displays() const { return displays_; }
  const std::vector<std::string>& DriverNames() const { return driverNames_; }
  const std::string& LastDriverName() const { return lastDriverName_; }
  int Mode() const { return mode_; }

 protected:
  std::vector<std::string>& MutableDriverNames() { return driverNames_; }
  void SetMode(int mode) { mode_ = mode; }
  // Current position on the first display, and the map copied into g_displayMap.
  void PublishDisplays();

 private:
  // Loads the back-end `name` and lets it and the monitor enumeration run; true when the map
  // holds displays afterwards (the name is then listed).
  bool TryBackEnd(const std::string& name, CEnumeration* enumeration);
  // Tries each family in turn until one fills the map.
  bool TryFamilies(const std::vector<std::string>& families, CEnumeration* enumeration);
  void InvalidateCache();

 private:
  DisplayMap displays_;
  DisplayMap::iterator current_;
  std::vector<std::string> driverNames_;
  std::string lastDriverName_;
  int mode_ = 0;
};

// The display system as the SDK, the back-ends and the colour code reach it.
extern CHVODisplaySystem* g_displaySystem;
// The same object, as the application keeps it.
extern CHVODisplaySystem* g_appDisplaySystem;
// Copy of the display map taken at the end of each enumeration that found displays.
extern DisplayMap g_displayMap;
