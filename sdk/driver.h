// CDriver: the abstract back-end. Every GPU vendor back-end and the display-service back-end
// implement it; the display system, the display objects, the DDC/CI layer and the monitor
// enumeration reach a driver only through this table. The operations stand in their table
// order. An operation a back-end does not support keeps the body here that returns 0.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "sdk/driver_info.h"
#include "sdk/waitable_object.h"

class CDisplay;
class CHVODisplaySystem;
namespace HVOSDK {
class IDisplay;
}

class CDriver : public CWaitableObject {
 public:
  CDriver() = default;
  ~CDriver() override = default;

  virtual void SetDisplaySystem(CHVODisplaySystem* system);
  virtual int EnumerateDisplays() = 0;
  virtual int LoadLib() = 0;
  virtual void UnloadLib() = 0;
  // Card index 1-based; 0 and 1 both mean the first card. 0 for a bad index, the card count
  // is written in any case.
  virtual int GetCardInfo(int cardIndex, CardInfo* info) = 0;
  virtual int GetEdid(CDisplay* display, uint8_t* buffer, int* length) = 0;
  virtual int GetDriverType();
  virtual int GetDriverName(std::string* name);
  virtual int GetDriverInfo(DriverInfo* info) = 0;
  // DDC/CI transfers; the payload carries neither the destination address nor the checksum.
  virtual int SendCommand(CDisplay* display, std::string* payload);
  virtual int SendCommandNoCrc(CDisplay* display, std::string* payload);
  virtual int SendCommandRaw(CDisplay* display, std::string* payload);
  // In: as many bytes as expected; out: the bytes read.
  virtual int GetData(CDisplay* display, std::string* data);
  // As GetData, with a read buffer that starts with the read address 0x6F.
  virtual int GetDataRaw(CDisplay* display, std::string* data);
  virtual int GetCapStringSize(CDisplay* display, int* size);
  virtual int GetCapString(CDisplay* display, std::string* text);
  virtual int Reserved1(int, int);
  // `unused` is not read by the SDK; `current` and `maximum` are the VCP values.
  virtual int GetRange(CDisplay* display, int vcpCode, int* unused, int* current, int* maximum);
  virtual int ProbeDdcCi(CDisplay* display);
  virtual int SetDisplayValue(CDisplay* display, int which, int value);
  virtual int GetDisplayValue(CDisplay* display, int* value, int which);
  virtual int SetDriverFlag(int flag);
  virtual int SetPortOption1(CDisplay* display, int value);
  virtual int SetPortOption2(CDisplay* display, int value);
  virtual int UseHWI2C();
  virtual int Reserved2(int);
  virtual int ReadHWI2C(CDisplay* display, uint8_t* transfer, int* length, int one);
  virtual int WriteHWI2C(CDisplay* display, uint8_t* transfer, int* length, int one, int one2);
  virtual int QueryOption();
  virtual int Reserved3();
  virtual int GetViewClone(CDisplay* display, std::string* data);
  virtual int SetViewClone(CDisplay* display, std::string* data);
  virtual int GetDisplayGamutCaps(CDisplay* display, void* first, void* second);
  virtual int GetDisplayGamut(CDisplay* display, uint8_t* record, int* length);
  virtual int SetDisplayGamut(CDisplay* display, uint8_t* record, int length);
  virtual int Reserved4(int, int, int);
  virtual int Reserved5(int, int, int);
  virtual int Reserved6(int, int, int);
  virtual int Reserved7(int, int, int);
  virtual int GetDisplayReGammaR1(CDisplay* display, uint8_t* buffer, int* length);
  virtual int SetDisplayReGammaR1(CDisplay* display, uint8_t* buffer, int* length);
  virtual int Reserved8(int, int, int);
  virtual int Reserved9(int, int, int);
  virtual int Reserved10(int, int, int);
  virtual int Reserved11(int, int);
  virtual int Reserved12(int, int);
  virtual int BuildIdentityLut3D();
  virtual int GetColorTemperatureSource(CDisplay* display, int which, int* value);
  virtual int SetColorTemperatureSource(CDisplay* display, int which, int* value);
  // `ramp` holds a GammaRampRecord.
  virtual int SetGammaRamp(CDisplay* display, std::string* ramp);
  virtual int ResetDisplayGamut(CDisplay* display, int which);
  virtual int SetDisplayGamutWithLut(CDisplay* display, std::string* data);
  // Empty the display system's map / add one display under its port key (the first display
  // for a key stays). Both lock the back-end.
  virtual int ClearDisplays();
  virtual int AddDisplay(int portNo, const std::shared_ptr<HVOSDK::IDisplay>& display);
  virtual int AssignDisplayName(CDisplay* display, std::string name) = 0;
  virtual int IsHighLevelApiOnly();
  virtual int MatchServiceDisplay(CDisplay* display);
  virtual CDriver* GetServiceDriver();
  virtual int QueryDisplayOption(CDisplay* display);

  const std::string& ApiName() const { return apiName_; }

 protected:
  void SetApiName(const std::string& name) { apiName_ = name; }
  void SetTypeId(int32_t typeId) { typeId_ = typeId; }
  void SetHighLevelOnly(int32_t value) { highLevelOnly_ = value; }
  void SetDisplayOwner(CDriver* owner) { displayOwner_ = owner; }
  CDriver* DisplayOwner() const { return displayOwner_; }
  std::map<uint32_t, std::string>& CapStringCache() { return capStringCache_; }

 private:
  std::list<int> unusedList_;
  std::map<uint32_t, std::string> capStringCache_;
  int32_t typeId_ = 0;
  std::string apiName_;
  int32_t highLevelOnly_ = 0;
  CDriver* displayOwner_ = nullptr;
};
