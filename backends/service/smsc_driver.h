// CSMSCDriver: the back-end that reaches monitors through the maker's display service
// "HvoService" instead of a graphics driver. It wakes the service with a user-defined control
// before every pipe call, finds the panels the service serves by their registry EDIDs and each
// panel's port by the port's serial table, and carries DDC/CI messages for display objects that
// other back-ends created (MatchServiceDisplay ties such a display to its port). Every pipe
// transaction is made only with the service's own process.
#pragma once

#include <windows.h>
#include <setupapi.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "sdk/driver.h"
#include "sdk/port_records.h"

class CDriverRegistry;

class CSMSCDriver : public CDriver {
 public:
  static constexpr int32_t kCapabilityFlags = driver_caps::kService;
  static constexpr int kMaxDevices = 8;
  static constexpr int32_t kFirstPortKey = 0x10001;
  static constexpr int32_t kPortKeyStep = 0x10000;
  static constexpr size_t kCommandReplySize = 100;
  static constexpr size_t kProbeReplySize = 28;
  static constexpr int kProbeTries = 3;
  static constexpr uint32_t kConstructionWaitMs = 50;
  static constexpr uint32_t kLoadWaitMs = 200;
  static constexpr uint32_t kTableWriteWaitMs = 200;
  static constexpr uint32_t kTableReadWaitMs = 150;
  static constexpr uint32_t kProbeWaitMs = 20;
  static constexpr size_t kMaxHexDump = 256;

  CSMSCDriver();
  ~CSMSCDriver() override;

  int EnumerateDisplays() override;
  int LoadLib() override;
  void UnloadLib() override;
  int GetCardInfo(int cardIndex, CardInfo* info) override;
  int GetEdid(CDisplay* display, uint8_t* buffer, int* length) override;
  int GetDriverInfo(DriverInfo* info) override;
  int SendCommand(CDisplay* display, std::string* payload) override;
  int SendCommandNoCrc(CDisplay* display, std::string* payload) override;
  int SendCommandRaw(CDisplay* display, std::string* payload) override;
  int GetData(CDisplay* display, std::string* data) override;
  int GetDataRaw(CDisplay* display, std::string* data) override;
  int ProbeDdcCi(CDisplay* display) override;
  int AssignDisplayName(CDisplay* display, std::string name) override;
  int MatchServiceDisplay(CDisplay* display) override;

  // The service lock: "Lock" on every take, "GPIO12_0" when the process-wide count is back at 0.
  void LockService();
  int UnlockService();

  int PortCount() const { return portCount_; }
  const std::map<int32_t, ServicePortInfo>& PortRecords() const { return ports_; }

  // Wakes the service with `code`; the process id of the running service, 0 when it is not
  // registered or not running (logged).
  DWORD SignalService(uint32_t code);
  int WriteMessageToService(const char* text);
  // "EnumDisplays"; the reply (at most `size` - 1 bytes) is terminated.
  int WriteMessageToService(char* reply, size_t size);
  int WriteToService(int port, const uint8_t* payload, size_t n, uint8_t* reply, size_t* size);
  int ReadFromService(int port, uint8_t* buffer, size_t* length);

  // The service port whose serial table names `serial`; 0 when none does.
  int FindServicePort(int count, const char* serial);
  // The "EDID" value of the device's hardware key into `buffer` (at most `size` bytes); 1 found.
  int ReadDeviceEdid(HDEVINFO set, SP_DEVINFO_DATA* device, uint8_t* buffer, size_t size);

 private:
  bool ServicePortOf(CDisplay* display, const char* where, ServicePortInfo* port);
  int Send(const ServicePortInfo& port, const std::string& payload);
  int Read(CDisplay* display, const char* where, std::string* data, bool raw);
  void AddMatchedPanel(int deviceIndex, const uint8_t* edid, int32_t* nextKey);
  bool CallPipe(const char* pipe, uint32_t code, const std::string& request, uint8_t* reply,
                size_t size, size_t* received, const char* where);

  std::map<int32_t, ServicePortInfo> ports_;
  int32_t portCount_ = 0;
};

// Process-wide count of open service locks.
extern std::atomic<int32_t> g_serviceLockCount;

// Enters the service back-end as the one GetServiceDriver hands out.
void RegisterServiceDriver(CDriverRegistry& registry);
