// CIntelDDCDriver: the Intel back-end's DDC/CI class. It frames DDC/CI messages and carries
// them to and from the monitor with the driver's I2C transfer block, probes whether a monitor
// answers DDC/CI (raw first, then through the driver's MCCS methods), reads and sets VCP
// values through those methods, makes a capability string from the codes and values they
// list for a monitor reached only through them, and keeps their MCCS handles open in the handle
// cache: the shared block "Global\HVO_IntelAPI_MccsHandle_Cache" when another application created
// it, else a private block of the same layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/intel/intel_enum_driver.h"
#include "platform/igfx/igfx_records.h"

namespace intel_mccs {
struct QueryRoom;
}

class CIntelDDCDriver : public virtual CIntelEnumDriver {
 public:
  static constexpr char kCacheName[] = "Global\\HVO_IntelAPI_MccsHandle_Cache";
  static constexpr size_t kCacheBytes = 40;
  // The slots hold display numbers 1 to 8 (offsets 8 to 36); 0 stands at offset 4.
  static constexpr uint32_t kHighestCachedNumber = 8;
  static constexpr uint32_t kProbePauseMs = 20;
  static constexpr int kProbeTries = 3;
  static constexpr size_t kProbeReplySize = 12;
  static constexpr size_t kEmulatedReplySize = 10;
  static constexpr int kCodeListTries = 3;
  static constexpr uint32_t kCodeListPauseMs = 500;
  static constexpr uint32_t kCodeQueryPauseMs = 50;

  CIntelDDCDriver();
  ~CIntelDDCDriver() override;

  int SendCommand(CDisplay* display, std::string* message) override;
  int SendCommandNoCrc(CDisplay* display, std::string* message) override;
  int SendCommandRaw(CDisplay* display, std::string* message) override;
  int GetData(CDisplay* display, std::string* reply) override;
  int GetRange(CDisplay* display, int vcpCode, int* type, int* current, int* maximum) override;
  int ProbeDdcCi(CDisplay* display) override;
  int GetCapStringSize(CDisplay* display, int* size) override;
  int GetCapString(CDisplay* display, std::string* out) override;

  // The MCCS value path.
  int SendVCPCommand(CDisplay* display, uint32_t code, uint32_t value);
  int EmulatedSendCommand(CDisplay* display, const std::string& message);
  int EmulatedGetData(CDisplay* display, std::string* reply);
  int ProbeDdcCiViaMccs(CDisplay* display);

  // The capability string of display number `number`, made from the codes the driver lists.
  int GenerateCapString(uint32_t number, std::string* out);

  // The handle cache.
  void CreateGlobalCache();
  void CloseGlobalCache();
  void SetInterface();
  int OpenMccs(uint32_t number, uint32_t* handle);
  int CloseMccs(uint32_t number, uint32_t handle, int force);

 private:
  // The slot of display number `number` in the cache's words; -1 for a number without one.
  static int SlotOf(uint32_t number);
  int32_t Users() const { return mccsCache_ != nullptr ? mccsCache_[0] : 0; }
  void ClearSlot(uint32_t number);
  void UsePrivateCache();
  // Reads the three MCCS values of `code`; throws CuiComError (the values read so far kept).
  void ReadMccsValues(uint32_t handle, uint32_t code, int* maximum, int* type, int* current,
                      ULONG* error);
  // Marks the display as speaking DDC/CI, in its cache slot and its flag.
  static void MarkDdcCi(CDisplay* display);
  // The supported-code list, asked up to three times; `good` is false when every answer
  // named a code twice. Throws CuiComError, and an overrun of the room.
  std::vector<uint32_t> ReadCodeList(intel_mccs::QueryRoom* room, bool* good);
  // The text of the codes (the version read from 0xDF); throws CuiComError for operation 5,
  // and an overrun of the room.
  std::string CodesText(intel_mccs::QueryRoom* room, const std::vector<uint32_t>& codes);
  // The string from the cache entry of the monitor, else generated; false when
  // generation failed.
  bool CachedOrGenerated(const IntelPortInfo& port, std::string* text);
};
