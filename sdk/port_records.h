// Port records: what a back-end keeps about one display output and hands to the display
// object whole (SetPortInfo / GetPortInfo, SetServicePortInfo / GetServicePortInfo).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kPortEdidSize = 128;

// The display service's port of a panel.
struct ServicePortInfo {
  int32_t deviceIndex;  // 1-based index in the Windows monitor device class
  int32_t servicePort;  // 1 .. port count
  int32_t valid;
  char pnpId[32];
  char serial[32];
  uint8_t edid[kPortEdidSize];
  int32_t portNo;  // 0x10001 for the first panel, 0x10000 higher for each further one
};
static_assert(sizeof(ServicePortInfo) == 208, "ServicePortInfo is 208 bytes");
static_assert(offsetof(ServicePortInfo, edid) == 76 && offsetof(ServicePortInfo, portNo) == 204,
              "ServicePortInfo field offsets");

struct IntelPortInfo {
  uint32_t displayNumber;
  uint32_t deviceType;
  uint32_t monitorId;
  char adapterDeviceName[50];
  uint8_t reserved1[512];
  uint8_t edid[kPortEdidSize];
  uint8_t reserved2[2];
  int32_t portNo;  // ((monitor index + 1) << 16) + adapter number
  uint8_t reserved3[4];
};
static_assert(sizeof(IntelPortInfo) == 712, "IntelPortInfo is 712 bytes");
static_assert(offsetof(IntelPortInfo, edid) == 574 && offsetof(IntelPortInfo, portNo) == 704,
              "IntelPortInfo field offsets");

struct AMDPortInfo {
  int32_t adapterIndex;
  int32_t displayIndex;
  int32_t displayType;
  int32_t readSpeed;
  int32_t writeSpeed;
  uint8_t edid[kPortEdidSize];
  int32_t portNo;
  int32_t reserved;
};
static_assert(sizeof(AMDPortInfo) == 156, "AMDPortInfo is 156 bytes");
static_assert(offsetof(AMDPortInfo, edid) == 20 && offsetof(AMDPortInfo, portNo) == 148,
              "AMDPortInfo field offsets");

// NVAPI's EDID record, version 3.
struct NVEdidRecord {
  static constexpr uint32_t kVersion3 = 0x00030110;
  uint32_t version;
  uint8_t edid[256];
  uint32_t sizeOfEdid;
  uint32_t edidId;
  uint32_t offset;
};
static_assert(sizeof(NVEdidRecord) == 272, "NV_EDID version 3 is 272 bytes");

struct NVPortInfo {
  int32_t reserved;
  void* gpuHandle;  // NVAPI physical-GPU handle
  uint32_t outputMask;
  NVEdidRecord edid;
  int32_t readSpeed;
  int32_t writeSpeed;
  char name[64];
  int32_t portNo;
  int32_t alternateI2C;
  uint8_t padding[8];  // the record is 372 bytes in the 32-bit build
};
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(NVPortInfo) == 372, "NVPortInfo is 372 bytes in the 32-bit build");
static_assert(offsetof(NVPortInfo, edid) == 12 && offsetof(NVPortInfo, portNo) == 356,
              "NVPortInfo field offsets");
#endif

// Holder through which SetPortInfo / GetPortInfo receive the caller's record: the address of
// a pointer to it.
struct PortInfoHolder {
  void* record;
};
