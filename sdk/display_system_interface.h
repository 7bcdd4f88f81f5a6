// HVOSDK::IHVODisplaySystem: how a client starts the SDK, enumerates the displays and walks
// them. The operations stand in their table order.
#pragma once

struct DriverInfo;

namespace HVOSDK {

class IDisplay;

class IHVODisplaySystem {
 public:
  virtual int Initialize(const char* clientName) = 0;
  virtual void Release() = 0;
  // Mode 0: combined back-ends, 1: without DDC/CI, 2: DDC/CI only.
  virtual bool EnumerateDisplays(int mode) = 0;
  // `buffers` holds *count name buffers; *count becomes the number of names.
  virtual bool GetDriverNames(char** buffers, int* count) = 0;
  virtual int GetDriverInfo(DriverInfo* info) = 0;
  virtual IDisplay* GetNextDisplay() = 0;
  virtual IDisplay* GetPreviousDisplay() = 0;
  virtual IDisplay* GetFirstDisplay() = 0;
  virtual IDisplay* GetLastDisplay() = 0;
  virtual IDisplay* GetCurrentDisplay() = 0;
  virtual int GetDisplayCount(int* count) = 0;

 protected:
  ~IHVODisplaySystem() = default;
};

}  // namespace HVOSDK
