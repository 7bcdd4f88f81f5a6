// CIntelEnumDriver: the common base of the Intel back-ends. It connects to the Intel driver's
// COM interface (the CUI, registered in the COM global interface table), finds every monitor
// of every attached Intel adapter, gives each a CIntelDisplay with its port key and port
// record, reads EDIDs block by block and keeps the lists the DDC/CI part works from: the
// monitor ids by display number, the VCP reply cache and the MCCS handle cache's fields. The
// DDC/CI class and the colour class derive from it virtually, so a combined back-end holds one
// of it, one CDriver part and one lock.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/igfx/igfx_interface.h"
#include "sdk/driver.h"
#include "sdk/port_records.h"

class CIntelEnumDriver : public CDriver {
 public:
  static constexpr int32_t kTypeId = 6;
  static constexpr int kEdidBlockSize = 128;
  static constexpr int kEnumerationEdidSize = 256;
  // A driver that keeps answering for one adapter is not believed beyond this many monitors.
  static constexpr uint32_t kMaxMonitorsPerAdapter = 16;
  // The same for the devices of one adapter that method 12 lists.
  static constexpr uint32_t kMaxDevicesPerAdapter = 16;
  static constexpr DWORD kCreateContext = 0x15;  // in-process, local and remote server
  // The MCCS handle cache: the users word, then nine handle slots.
  static constexpr size_t kMccsCacheWords = 10;

  CIntelEnumDriver();
  ~CIntelEnumDriver() override;

  int EnumerateDisplays() override;
  int LoadLib() override;
  void UnloadLib() override;
  int GetCardInfo(int cardIndex, CardInfo* info) override;
  int GetEdid(CDisplay* display, uint8_t* buffer, int* length) override;
  int GetDriverInfo(DriverInfo* info) override;
  int AssignDisplayName(CDisplay* display, std::string name) override;

  // EDID blocks of display number `number` into `buffer`, at most *length bytes.
  int GetEdidData(uint32_t number, uint8_t* buffer, int* length);
  // Nonzero when the adapter's device id names Intel's vendor number; fills `card` then.
  int IsIntelAdapter(const DISPLAY_DEVICEA& adapter, CardInfo* card);
  int CacheVcpReply(uint32_t key, int32_t maximum, int32_t type, int32_t current);
  int TakeCachedVcpReply(uint32_t key, int32_t* maximum, int32_t* type, int32_t* current);
  // The value the driver gives (method 12) for the device `id` of an attached adapter; 0 when
  // no adapter has it.
  uint32_t FindIntelDisplayUid(uint32_t id);

  ICUIExternal8* Cui() const { return cui_; }
  int32_t DisplayCount() const { return displayCount_; }
  const std::vector<uint32_t>& MonitorIds() const { return monitorIds_; }
  const std::map<int, IntelPortInfo>& PortMap() const { return portMap_; }
  DWORD InterfaceTableCookie() const { return cookie_; }
  // The MCCS handle cache in use (the shared block or the private one); null before the DDC/CI
  // part attached it.
  const volatile LONG* MccsCache() const { return mccsCache_; }

 protected:
  // The display's port record; false (logged) when it is no Intel display.
  static bool ReadPortInfo(CDisplay* display, IntelPortInfo* port, const char* where);
  // The monitor id of display number `number`; false when the list has no such entry.
  bool MonitorIdOf(uint32_t number, uint32_t* id) const;
  void ReleaseCui();
  // Revokes the interface-table registration of the connection, if one was made.
  void RevokeRegistration();

  ICUIExternal8* cui_ = nullptr;
  CLSID cuiClassId_{};
  IGlobalInterfaceTable* interfaceTable_ = nullptr;
  DWORD cookie_ = 0;
  volatile LONG* mccsCache_ = nullptr;
  HANDLE mapping_ = nullptr;
  std::array<LONG, kMccsCacheWords> privateCache_{};

 private:
  struct VcpReply {
    int32_t maximum;
    int32_t type;
    int32_t current;
  };

  void ClearLists();
  // The Intel adapters' monitors; `result` becomes 1 for each display added.
  void EnumerateAdapter(const DISPLAY_DEVICEA& adapter, int adapterNumber, uint32_t* number,
                        int* result);
  // One monitor met by the walk; false when its EDID failed (the walk of the adapter ends).
  bool AddMonitor(const DISPLAY_DEVICEA& adapter, uint32_t index, uint32_t monitorId,
                  uint32_t deviceType, int adapterNumber, uint32_t* number);
  // Block `block` of `monitorId` into `out` (128 bytes); throws CuiComError.
  void ReadEdidBlock(uint32_t monitorId, uint32_t block, uint8_t* out, ULONG* error);
  bool ConnectInterfaceTable();

  bool comInitialized_ = false;
  int32_t displayCount_ = 0;
  std::vector<uint32_t> monitorIds_;
  std::vector<CardInfo> cards_;
  std::map<int, IntelPortInfo> portMap_;
  std::map<uint32_t, VcpReply> vcpReplies_;
};
