// NVAPI's records as they cross to the driver: fixed-layout structs whose first word is the
// version word (the record's size in the low 16 bits, its version in the high 16 bits). The
// sizes asserted under the 32-bit guard are those of the shipped 32-bit build; the 64-bit
// build carries 8-byte pointers and derives its version words from its own sizes the same way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nvapi {

struct PhysicalGpu;  // opaque: only NVAPI knows what a handle points to
using PhysicalGpuHandle = PhysicalGpu*;
constexpr uint32_t kMaxPhysicalGpus = 64;
constexpr size_t kShortStringSize = 64;
using ShortString = char[kShortStringSize];

constexpr uint32_t MakeVersion(size_t size, uint32_t version) {
  return static_cast<uint32_t>(size) | (version << 16);
}

// NV_EDID, version 3.
struct EdidV3 {
  static constexpr size_t kDataSize = 256;
  uint32_t version;
  uint8_t edidData[kDataSize];
  uint32_t sizeOfEdid;  // the whole EDID's size as the driver knows it
  uint32_t edidId;
  uint32_t offset;
};
static_assert(sizeof(EdidV3) == 272, "NV_EDID version 3 is 272 bytes");
static_assert(offsetof(EdidV3, edidData) == 4 && offsetof(EdidV3, sizeOfEdid) == 260,
              "NV_EDID field offsets");
constexpr uint32_t kEdidVersion3 = MakeVersion(sizeof(EdidV3), 3);
static_assert(kEdidVersion3 == 0x00030110, "NV_EDID version 3 word");

// NV_I2C_INFO, version 1: the leading fields of version 3.
struct I2cInfoV1 {
  uint32_t version;
  uint32_t displayMask;   // one output bit
  uint8_t isDdcPort;      // 1: the output's DDC channel
  uint8_t deviceAddress;  // 8-bit address form (0x6E write, 0x6F read)
  uint8_t reserved[2];
  uint8_t* registerAddress;  // bytes sent after the address, before the data
  uint32_t registerAddressSize;
  uint8_t* data;
  uint32_t dataSize;
  uint32_t speed;  // 0xFFFF: the driver's default speed
};

struct I2cInfoV3 {
  uint32_t version;
  uint32_t displayMask;
  uint8_t isDdcPort;
  uint8_t deviceAddress;
  uint8_t reserved[2];
  uint8_t* registerAddress;
  uint32_t registerAddressSize;
  uint8_t* data;
  uint32_t dataSize;
  uint32_t speed;
  uint32_t speedCode;  // the driver's speed selector
  uint32_t portId;
  uint32_t isPortIdSet;
};

static_assert(offsetof(I2cInfoV3, speed) == offsetof(I2cInfoV1, speed) &&
                  offsetof(I2cInfoV3, data) == offsetof(I2cInfoV1, data) &&
                  offsetof(I2cInfoV3, registerAddress) == offsetof(I2cInfoV1, registerAddress),
              "version 1 is the head of version 3");
constexpr uint32_t kI2cVersion1 = MakeVersion(sizeof(I2cInfoV1), 1);
constexpr uint32_t kI2cVersion3 = MakeVersion(sizeof(I2cInfoV3), 3);
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(I2cInfoV1) == 32 && sizeof(I2cInfoV3) == 44, "NV_I2C_INFO sizes");
static_assert(offsetof(I2cInfoV3, registerAddress) == 12 && offsetof(I2cInfoV3, data) == 20 &&
                  offsetof(I2cInfoV3, speed) == 28 && offsetof(I2cInfoV3, speedCode) == 32,
              "NV_I2C_INFO field offsets");
static_assert(kI2cVersion1 == 0x00010020 && kI2cVersion3 == 0x0003002C,
              "NV_I2C_INFO version words");
#endif

constexpr uint32_t kDefaultI2cSpeed = 0xFFFF;

}  // namespace nvapi
