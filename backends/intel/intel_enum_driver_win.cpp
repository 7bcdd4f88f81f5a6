/*
 * Finds the monitors of attached Intel adapters through the driver's CUI COM object and keeps
 * per-display records for the other Intel parts. LoadLib creates the object, registers it in the
 * global interface table and then runs EnumerateDisplays. EnumerateDisplays rebuilds every list
 * under the lock: for each Intel adapter it asks the CUI for monitors and, for each one, creates a
 * CIntelDisplay, reads its EDID and files its port record. Display numbers start at 1 and index
 * monitorIds_ at number - 1, so that list and portMap_ are only ever cleared and refilled
 * together. Cached VCP replies are handed out once each.
 */
#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "backends/intel/intel_adapter_name.h"
#include "backends/intel/intel_cui.h"
#include "backends/intel/intel_display.h"
#include "backends/intel/intel_enum_driver.h"
#include "sdk/primary_adapter.h"
#include "sdk/sdk_log.h"
#include "sdk/system_queries.h"

namespace {

// Text placed in the log lines for out-of-range card and monitor indexes.
constexpr char kOutOfRange[] = "invalid vector<T> subscript";
// The vendor number is read from four characters at offset 8 of DeviceID. For example, in
// "PCI\VEN_8086&..." those characters are "8086".
constexpr size_t kVendorOffset = 8;
constexpr size_t kVendorLength = 4;
// GetDriverInfo zeroes the structure from this byte offset on for version-4 callers.
constexpr size_t kDriverInfoClearFrom = 64;

// The adapter's device name as a BSTR (thread code page); null when it cannot be made.
BSTR AdapterName(const DISPLAY_DEVICEA& adapter) {
  std::u16string wide;
  if (!WideAdapterName(adapter, &wide)) return nullptr;
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.c_str()),
                           static_cast<UINT>(wide.size()));
}

// Compares n characters, folding only ASCII a to z, so embedded zeros are compared like any other
// byte.
bool EqualNoCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

CIntelEnumDriver::CIntelEnumDriver() {
  // SUCCEEDED also covers the result COM gives when the thread is already initialised, and that
  // case too must be balanced by CoUninitialize in the destructor.
  const HRESULT hr = CoInitialize(nullptr);
  comInitialized_ = SUCCEEDED(hr);
  SetTypeId(kTypeId);
  // The combined back-end's constructor later replaces this owner with its own enumeration part.
  SetDisplayOwner(this);
}

// Whatever the class, the driver's object is let go: the pointer released and its
// registration revoked (the DDC/CI part has done both already when it is there), and the
// interface table goes, all before COM is left on this thread: releasing them afterwards would
// call into an apartment that is gone.
CIntelEnumDriver::~CIntelEnumDriver() {
  ReleaseCui();
  RevokeRegistration();
  if (interfaceTable_ != nullptr) {
    interfaceTable_->Release();
    interfaceTable_ = nullptr;
  }
  if (comInitialized_) CoUninitialize();
}

void CIntelEnumDriver::ReleaseCui() {
  if (cui_ != nullptr) cui_->Release();
  cui_ = nullptr;
}

void CIntelEnumDriver::RevokeRegistration() {
  if (interfaceTable_ != nullptr && cookie_ != 0)
    interfaceTable_->RevokeInterfaceFromGlobal(cookie_);
  cookie_ = 0;
}

// A registration made by an earlier LoadLib holds that connection's object: it is revoked
// before the new one is registered.
bool CIntelEnumDriver::ConnectInterfaceTable() {
  RevokeRegistration();
  if (interfaceTable_ != nullptr) {
    interfaceTable_->Release();
    interfaceTable_ = nullptr;
  }
  void* table = nullptr;
  if (FAILED(CoCreateInstance(igfx::kClsidGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                              igfx::kIidGlobalInterfaceTable, &table)))
    return true;  // without the table the back-end still works on this thread
  interfaceTable_ = static_cast<IGlobalInterfaceTable*>(table);
  // On success cookie_ holds the new registration. If registration fails, LoadLib returns 0 but
  // cui_ is kept.
  return SUCCEEDED(
      interfaceTable_->RegisterInterfaceInGlobal(cui_, igfx::kIidCuiExternal8, &cookie_));
}

int CIntelEnumDriver::LoadLib() {
  ReleaseCui();
  CLSIDFromProgID(IntelCuiNamesSeam().Current().progId, &cuiClassId_);
  IUnknown* object = nullptr;
  // The object is requested as IUnknown first; the CUI interface is then obtained with
  // QueryInterface.
  if (FAILED(CoCreateInstance(cuiClassId_, nullptr, kCreateContext, IID_IUnknown,
                              reinterpret_cast<void**>(&object)))) {
    SdkPrint("[CIntelEnumDriver::LoadLib] Failed to find Intel Common User Interface API\n");
    return 0;
  }
  void* cui = nullptr;
  const HRESULT found = object->QueryInterface(igfx::kIidCuiExternal8, &cui);
  // The IUnknown reference is released whatever the query returned; a successful query holds its
  // own reference in cui.
  object->Release();
  if (FAILED(found) || cui == nullptr) {
    SdkPrint("[CIntelDriver::ConnetToIntelAPI] Failed to find Interface: ICUIExternal8\n");
    return 0;
  }
  cui_ = static_cast<ICUIExternal8*>(cui);
  if (!ConnectInterfaceTable()) return 0;
  return EnumerateDisplays();
}

// Only the interface pointer is released; the registration and the interface table stay until the
// next LoadLib or the destructor.
void CIntelEnumDriver::UnloadLib() { ReleaseCui(); }

void CIntelEnumDriver::ClearLists() {
  portMap_.clear();
  monitorIds_.clear();
  cards_.clear();
  CapStringCache().clear();
  displayCount_ = 0;
}

int CIntelEnumDriver::EnumerateDisplays() {
  // The lock is held across the whole rebuild, so no reader sees the lists half cleared.
  CScopedLock lock(this);
  ClearLists();
  ClearDisplays();
  if (cui_ == nullptr) {
    std::printf("{CIntelDriver::EnumerateDisplays] Failed to find %s.\n", "INTEL API");
    std::fflush(stdout);
    return 0;
  }
  // Display numbers continue from one adapter to the next; adapterNumber counts only Intel
  // adapters, starting at 1.
  uint32_t number = 1;
  int adapterNumber = 1;
  int result = 0;
  DISPLAY_DEVICEA adapter = EmptyDisplayDevice();
  const auto enumerate = SystemQueriesSeam().Current().enumDisplayDevicesA;
  for (DWORD i = 0; enumerate(nullptr, i, &adapter, 0); ++i) {
    if ((adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0) {
      CardInfo card{};
      if (IsIntelAdapter(adapter, &card)) {
        cards_.push_back(card);
        EnumerateAdapter(adapter, adapterNumber, &number, &result);
        ++adapterNumber;
      }
    }
    // The structure is reset before every query so that no field from the previous adapter carries
    // over.
    adapter = EmptyDisplayDevice();
  }
  // Each display added has its own portNo, so the count equals the number of monitors whose EDID
  // was read.
  displayCount_ = static_cast<int32_t>(portMap_.size());
  std::string version;
  GetDisplayDriverVersion(version);
  // Returns 1 only when at least one monitor was added.
  return displayCount_ != 0 ? result : 0;
}

void CIntelEnumDriver::EnumerateAdapter(const DISPLAY_DEVICEA& adapter, int adapterNumber,
                                        uint32_t* number, int* result) {
  BSTR name = AdapterName(adapter);
  if (name == nullptr) {
    SdkPrint("[CIntelDriver::EnumerateDisplays] cannot convert the adapter name %s\n",
             AdapterDeviceName(adapter).c_str());
    return;
  }
  // A walk is capped at 16 monitor indexes and stops at the first index the CUI does not answer
  // with S_OK or answers by throwing.
  for (uint32_t e = 0; e < kMaxMonitorsPerAdapter; ++e) {
    ULONG monitorId = 0, deviceType = 0;
    try {
      if (CheckCui(cui_->GetMonitorOfAdapter(name, e, &monitorId, &deviceType), cui_) != S_OK)
        break;
    } catch (const CuiComError&) {
      break;
    }
    // A monitor whose EDID cannot be read ends this adapter's walk; the monitors added before it
    // stay.
    if (!AddMonitor(adapter, e, monitorId, deviceType, adapterNumber, number)) break;
    *result = 1;
  }
  SysFreeString(name);
}

bool CIntelEnumDriver::AddMonitor(const DISPLAY_DEVICEA& adapter, uint32_t index,
                                  uint32_t monitorId, uint32_t deviceType, int adapterNumber,
                                  uint32_t* number) {
  const std::string name = AdapterDeviceName(adapter);
  IntelPortInfo port{};
  // The number is used up and the id is pushed before the EDID read, because GetEdidData finds the
  // id at monitorIds_[number - 1]. A failed monitor therefore still takes its number, which keeps
  // the list aligned with the numbers.
  port.displayNumber = (*number)++;
  port.deviceType = deviceType;
  port.monitorId = monitorId;
  std::memcpy(port.adapterDeviceName, name.data(),
              std::min(name.size(), sizeof(port.adapterDeviceName) - 1));
  // For example, index 0 on adapter 1 gives (1 << 16) + 1 = 65537, and index 2 on adapter 2 gives
  // (3 << 16) + 2 = 196610.
  port.portNo = static_cast<int32_t>(((index + 1) << 16) + static_cast<uint32_t>(adapterNumber));
  monitorIds_.push_back(monitorId);
  auto display = std::make_shared<CIntelDisplay>();
  // The record is stored once without an EDID so that GetEdid can read its display number, and
  // stored again after the EDID is copied in.
  display->SetDriver(DisplayOwner());
  PortInfoHolder holder{&port};
  display->SetPortInfo(&holder);
  uint8_t edid[kEnumerationEdidSize] = {};
  int length = kEnumerationEdidSize;
  if (!GetEdid(display.get(), edid, &length)) {
    SdkPrint("Failed to get edid for %s enumIndex:%d MonitorId:0x%x\n", name.c_str(),
             static_cast<int>(index + 1), static_cast<unsigned>(monitorId));
    return false;
  }
  // Only sizeof(port.edid) bytes of the 256-byte read go into the record.
  std::memcpy(port.edid, edid, sizeof(port.edid));
  display->SetPortInfo(&holder);
  portMap_[port.portNo] = port;
  // emplace leaves an existing entry unchanged; ClearLists has emptied the cache before a rebuild.
  CapStringCache().emplace(monitorId, std::string());
  display->SetDisplayNumber(static_cast<int>(port.displayNumber));
  CDriver::AddDisplay(port.portNo, display);
  return true;
}

int CIntelEnumDriver::IsIntelAdapter(const DISPLAY_DEVICEA& adapter, CardInfo* card) {
  // strnlen is bounded by the array, so a DeviceID without a terminator is still read safely.
  const size_t length = strnlen(adapter.DeviceID, sizeof(adapter.DeviceID));
  char vendor[kVendorLength + 1] = {};
  if (length > kVendorOffset) {
    const size_t n =
        length - kVendorOffset < kVendorLength ? length - kVendorOffset : kVendorLength;
    std::memcpy(vendor, adapter.DeviceID + kVendorOffset, n);
  }
  SdkPrint("[CIntelDriver::IsIntelAdapter] card vendor is \"%s\".\n", vendor);
  int32_t pciId = 0;
  // Both vendor strings need exactly four characters; any other vendor returns 0 and leaves card
  // unchanged.
  if (std::strlen(vendor) == kVendorLength && EqualNoCase(vendor, "8088", kVendorLength)) {
    pciId = driver_pci::kIntelAlternate;
  } else if (std::strlen(vendor) == kVendorLength && EqualNoCase(vendor, "8086", kVendorLength)) {
    pciId = driver_pci::kIntel;
  } else {
    return 0;
  }
  if (card != nullptr) {
    card->PciID = pciId;
    card->ChipID = driver_pci::kChipId;
  }
  return 1;
}

int CIntelEnumDriver::GetCardInfo(int cardIndex, CardInfo* info) {
  if (info == nullptr) return 0;
  if (cui_ == nullptr || cards_.empty()) {
    SdkPrint("[CIntelDriver::GetCardInfo] call failed.\n");
    info->CardCount = 0;
    return 0;
  }
  info->CardCount = static_cast<int32_t>(cards_.size());
  // Card indexes are 1-based, and 0 or a negative index means the first card. For example,
  // cardIndex 3 with two cards gives i = 2, which returns 0 after CardCount has been set to 2.
  const int i = cardIndex >= 1 ? cardIndex - 1 : 0;
  if (i >= static_cast<int>(cards_.size())) {
    SdkPrint("[IntelDriver::GetCardInfo] Invalid Card ID(%s): %X\n", kOutOfRange,
             static_cast<unsigned>(i));
    return 0;
  }
  info->PciID = cards_[static_cast<size_t>(i)].PciID;
  info->ChipID = cards_[static_cast<size_t>(i)].ChipID;
  return 1;
}

int CIntelEnumDriver::GetDriverInfo(DriverInfo* info) {
  if (info == nullptr) return 0;
  FillDriverInfo(info, ApiName().c_str(), kTypeId, driver_caps::kIntel, false);
  // For version-4 callers, every byte from offset 64 to the end is zeroed after the structure is
  // filled.
  if (info->version == 4) {
    std::memset(reinterpret_cast<uint8_t*>(info) + kDriverInfoClearFrom, 0,
                sizeof(*info) - kDriverInfoClearFrom);
  }
  return 1;
}

int CIntelEnumDriver::GetEdid(CDisplay* display, uint8_t* buffer, int* length) {
  IntelPortInfo port;
  if (!ReadPortInfo(display, &port, "IntelDriver::GetEdid")) return 0;
  return GetEdidData(port.displayNumber, buffer, length);
}

bool CIntelEnumDriver::MonitorIdOf(uint32_t number, uint32_t* id) const {
  // Number 0 is rejected first, so number - 1 cannot wrap around.
  if (number == 0 || number - 1 >= monitorIds_.size()) return false;
  *id = monitorIds_[number - 1];
  return true;
}

void CIntelEnumDriver::ReadEdidBlock(uint32_t monitorId, uint32_t block, uint8_t* out,
                                     ULONG* error) {
  igfx::EdidBlockRequest request{};
  request.monitorId = monitorId;
  request.blockNumber = block;
  // CheckCui throws on failure, so the data is copied out only after a successful read.
  CheckCui(cui_->ReadBlock(&igfx::kEdidBlockGuid, sizeof(request), &request, error), cui_);
  std::memcpy(out, request.data, sizeof(request.data));
}

int CIntelEnumDriver::GetEdidData(uint32_t number, uint8_t* buffer, int* length) {
  if (cui_ == nullptr) {
    SdkPrint("[IntelDriver::GetEdidData] GetEdid is not supported.\n");
    return 0;
  }
  uint32_t monitorId = 0;
  if (!MonitorIdOf(number, &monitorId)) {
    SdkPrint("[IntelDriver::GetEdidData] Invalid Monitor ID(%s): %X\n", kOutOfRange,
             static_cast<unsigned>(number));
    return 0;
  }
  if (buffer == nullptr || length == nullptr) return 0;
  const int wanted = *length;
  uint8_t block[kEdidBlockSize];
  ULONG error = 0;
  try {
    ReadEdidBlock(monitorId, 0, block, &error);
  } catch (const CuiComError&) {
    SdkPrint("[CIntelDriver::GetEdidData] failed to access Intel API. Error code: 0x%04X.\n",
             static_cast<unsigned>(error));
    return 0;
  }
  // The copy is the request clamped to 0 through 128 bytes. For example, wanted 256 with one
  // extension reads block 1 to buffer + 128 and reports 256; wanted 200 reports 128 because a
  // second block would not fit; a negative request copies nothing.
  int copied = wanted < kEdidBlockSize ? (wanted < 0 ? 0 : wanted) : kEdidBlockSize;
  std::memcpy(buffer, block, static_cast<size_t>(copied));
  // Byte 126 of the base EDID block is its extension-block count.
  const int extensions = block[126];
  for (int i = 1; i <= extensions && copied + kEdidBlockSize <= wanted; ++i) {
    try {
      ReadEdidBlock(monitorId, static_cast<uint32_t>(i), buffer + copied, &error);
    } catch (const CuiComError&) {
      // A failed extension read keeps the blocks already copied, and the call still returns 1.
      break;
    }
    copied += kEdidBlockSize;
  }
  *length = copied;
  return 1;
}

int CIntelEnumDriver::AssignDisplayName(CDisplay* display, std::string) {
  IntelPortInfo port;
  if (!ReadPortInfo(display, &port, "IntelDriver::AssignDisplayName")) return 0;
  // Returns 1 only when the display's port is known; the name is not used.
  return portMap_.count(port.portNo) != 0 ? 1 : 0;
}

int CIntelEnumDriver::CacheVcpReply(uint32_t key, int32_t maximum, int32_t type, int32_t current) {
  // A newer reply for the same key replaces the older one.
  vcpReplies_[key] = VcpReply{maximum, type, current};
  return 1;
}

int CIntelEnumDriver::TakeCachedVcpReply(uint32_t key, int32_t* maximum, int32_t* type,
                                         int32_t* current) {
  const auto it = vcpReplies_.find(key);
  if (it == vcpReplies_.end()) return 0;
  *maximum = it->second.maximum;
  *type = it->second.type;
  *current = it->second.current;
  // The entry is erased, so each cached reply is returned once.
  vcpReplies_.erase(it);
  return 1;
}

bool CIntelEnumDriver::ReadPortInfo(CDisplay* display, IntelPortInfo* port, const char* where) {
  auto* intel = dynamic_cast<CIntelDisplay*>(display);
  if (intel == nullptr) {
    SdkPrint("[%s] not an Intel display\n", where);
    return false;
  }
  PortInfoHolder holder{port};
  // The result of GetPortInfo is not checked; a cast that succeeded is taken as success.
  intel->GetPortInfo(&holder);
  return true;
}

uint32_t CIntelEnumDriver::FindIntelDisplayUid(uint32_t id) {
  if (cui_ == nullptr) return 0;
  DISPLAY_DEVICEA adapter = EmptyDisplayDevice();
  const auto enumerate = SystemQueriesSeam().Current().enumDisplayDevicesA;
  for (DWORD i = 0; enumerate(nullptr, i, &adapter, 0); ++i) {
    if ((adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0) {
      BSTR name = AdapterName(adapter);
      ULONG j = 0;
      // An adapter whose name cannot be converted is skipped without a device walk and without the
      // log line below.
      for (; name != nullptr && j < kMaxDevicesPerAdapter; ++j) {
        ULONG device = 0, value = 0, third = 0;
        try {
          if (CheckCui(cui_->GetDeviceOfAdapter(name, j, &device, &value, &third), cui_) != S_OK)
            break;
        } catch (const CuiComError&) {
          break;
        }
        // The value of the first matching device, across adapters in enumeration order, is
        // returned; the name is freed before leaving.
        if (device == id) {
          SysFreeString(name);
          return value;
        }
      }
      // Whether a 17th is there is not asked: the walk only says where it stopped.
      if (j == kMaxDevicesPerAdapter) {
        SdkPrint("[CIntelDriver::FindIntelDisplayUid] %s stopped after %u devices.\n",
                 AdapterDeviceName(adapter).c_str(), static_cast<unsigned>(kMaxDevicesPerAdapter));
      }
      SysFreeString(name);
    }
    adapter = EmptyDisplayDevice();
  }
  return 0;
}
