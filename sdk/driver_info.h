// The two records a back-end fills for its callers: the card record (GetCardInfo) and the
// driver record (GetDriverInfo). Both cross the back-end interface byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

struct CardInfo {
  int32_t PciID;
  int32_t ChipID;
  int32_t SubID;
  int32_t FuncNo;
  int32_t BaseAddress;
  int32_t IOBase;
  int32_t Flags;
  int32_t CardCount;  // written on every call, also for a bad card index
};
static_assert(sizeof(CardInfo) == 32, "CardInfo is 32 bytes");
static_assert(offsetof(CardInfo, Flags) == 24 && offsetof(CardInfo, CardCount) == 28,
              "CardInfo field offsets");

struct DriverInfo {
  static constexpr size_t kNameSize = 32;
  int32_t version;       // set by the caller; 0 from the display system, 100 from DDC/CI
  char name[kNameSize];  // the API name, cut to 32 characters, not always terminated
  int32_t typeId;
  int32_t capabilityFlags;
  uint8_t reserved[56];
};
static_assert(sizeof(DriverInfo) == 100, "DriverInfo is 100 bytes");
static_assert(offsetof(DriverInfo, name) == 4 && offsetof(DriverInfo, typeId) == 36 &&
                  offsetof(DriverInfo, capabilityFlags) == 40 &&
                  offsetof(DriverInfo, reserved) == 44,
              "DriverInfo field offsets");

namespace driver_type {
constexpr int32_t kService = 5;
constexpr int32_t kIntel = 6;
constexpr int32_t kNvidia = 10;
constexpr int32_t kAmd = 11;
}  // namespace driver_type

namespace driver_pci {
constexpr int32_t kAmd = 0x1002;
constexpr int32_t kNvidia = 0x10DE;
constexpr int32_t kIntel = 0x8086;
constexpr int32_t kIntelAlternate = 0x8088;
constexpr int32_t kService = 0x1055;
constexpr int32_t kChipId = 0xFACE;
}  // namespace driver_pci

// Capability words of the back-ends. Only kHardwareI2C is ever tested by the SDK.
namespace driver_caps {
constexpr int32_t kHardwareI2C = 0x100000;
constexpr int32_t kIntel = 0xE80423;
constexpr int32_t kNvidiaDdc = 0xC62B;
constexpr int32_t kNvidiaNoDdc = 0xE80020;
constexpr int32_t kNvidia = 0xE8C62B;
constexpr int32_t kAmdDdc = 0x11C62B;
constexpr int32_t kAmdNoDdc = 0x7E80020;  // OR'ed into the caller's word
constexpr int32_t kAmd = 0x7F9C62B;       // OR'ed into the caller's word
constexpr int32_t kService = 0x5C60B;
}  // namespace driver_caps

// Fills `info` for a back-end: the name cut to 32 characters, the type id, and the flags,
// assigned or OR'ed into what the caller left there. The version and the reserved bytes stay.
void FillDriverInfo(DriverInfo* info, const char* apiName, int32_t typeId, int32_t flags,
                    bool orFlags);
