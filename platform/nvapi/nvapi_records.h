// NVAPI's records as they cross to the driver: fixed-layout structs whose first word is the
// version word (the record's size in the low 16 bits, its version in the high 16 bits). Each
// record's size, version word and field offsets are asserted for both widths: the shipped
// 32-bit build, and the 64-bit builds, whose 8-byte pointers move the fields behind them and
// whose version words follow from their own sizes the same way.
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

// The two widths the records are laid out for: the 32-bit Windows build, and every 64-bit build
// (64-bit Windows, and the native one, whose portable code shares these records).
#if defined(_WIN32) && !defined(_WIN64)
#define JX_NVAPI_32BIT 1
#else
#define JX_NVAPI_32BIT 0
static_assert(sizeof(void*) == 8, "a build other than 32-bit Windows has 8-byte pointers");
#endif

static_assert(sizeof(ShortString) == 64, "NVAPI's short text is 64 characters");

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
static_assert(offsetof(EdidV3, edidData) == 4 && offsetof(EdidV3, sizeOfEdid) == 260 &&
                  offsetof(EdidV3, edidId) == 264 && offsetof(EdidV3, offset) == 268,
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
                  offsetof(I2cInfoV3, dataSize) == offsetof(I2cInfoV1, dataSize) &&
                  offsetof(I2cInfoV3, data) == offsetof(I2cInfoV1, data) &&
                  offsetof(I2cInfoV3, registerAddressSize) ==
                      offsetof(I2cInfoV1, registerAddressSize) &&
                  offsetof(I2cInfoV3, registerAddress) == offsetof(I2cInfoV1, registerAddress),
              "version 1 is the head of version 3");
constexpr uint32_t kI2cVersion1 = MakeVersion(sizeof(I2cInfoV1), 1);
constexpr uint32_t kI2cVersion3 = MakeVersion(sizeof(I2cInfoV3), 3);
static_assert(offsetof(I2cInfoV3, displayMask) == 4 && offsetof(I2cInfoV3, isDdcPort) == 8 &&
                  offsetof(I2cInfoV3, deviceAddress) == 9,
              "NV_I2C_INFO leading fields");
#if JX_NVAPI_32BIT
static_assert(sizeof(I2cInfoV1) == 32 && sizeof(I2cInfoV3) == 44, "NV_I2C_INFO sizes");
static_assert(offsetof(I2cInfoV3, registerAddress) == 12 &&
                  offsetof(I2cInfoV3, registerAddressSize) == 16 &&
                  offsetof(I2cInfoV3, data) == 20 && offsetof(I2cInfoV3, dataSize) == 24 &&
                  offsetof(I2cInfoV3, speed) == 28 && offsetof(I2cInfoV3, speedCode) == 32 &&
                  offsetof(I2cInfoV3, portId) == 36 && offsetof(I2cInfoV3, isPortIdSet) == 40,
              "NV_I2C_INFO field offsets");
static_assert(kI2cVersion1 == 0x00010020 && kI2cVersion3 == 0x0003002C,
              "NV_I2C_INFO version words");
#else
static_assert(sizeof(I2cInfoV1) == 48 && sizeof(I2cInfoV3) == 64, "NV_I2C_INFO sizes");
static_assert(offsetof(I2cInfoV3, registerAddress) == 16 &&
                  offsetof(I2cInfoV3, registerAddressSize) == 24 &&
                  offsetof(I2cInfoV3, data) == 32 && offsetof(I2cInfoV3, dataSize) == 40 &&
                  offsetof(I2cInfoV3, speed) == 44 && offsetof(I2cInfoV3, speedCode) == 48 &&
                  offsetof(I2cInfoV3, portId) == 52 && offsetof(I2cInfoV3, isPortIdSet) == 56,
              "NV_I2C_INFO field offsets");
static_assert(kI2cVersion1 == 0x00010030 && kI2cVersion3 == 0x00030040,
              "NV_I2C_INFO version words");
#endif

constexpr uint32_t kDefaultI2cSpeed = 0xFFFF;

// The display id NVAPI gives a GPU output; the colour and configuration calls take it.
using DisplayId = uint32_t;
static_assert(sizeof(DisplayId) == 4, "a display id is 32 bits");

// The colour-space-conversion record. The two tables it points to are 1024 entries of three
// floats each (red, green, blue): the decode table and the ramp table; NVAPI reads them during
// the write. The 32-bit record is 140 bytes; the 64-bit one, with 8-byte pointers, 152.
constexpr size_t kColorTableEntries = 1024;
struct ColorTableEntry {
  float rgb[3];
};
struct ColorRecord {
  uint32_t version;
  uint32_t vendorWord1;
  uint32_t vendorWord2;
  uint32_t reserved1[2];
  uint32_t block1Flags;
  float matrix1[3][4];
  uint32_t block2Flags;
  float matrix2[3][4];
  const ColorTableEntry* decodeTable;
  const ColorTableEntry* rampTable;
  uint32_t reserved2[2];
};
constexpr uint32_t kColorRecordVersion = MakeVersion(sizeof(ColorRecord), 2);
static_assert(offsetof(ColorRecord, vendorWord1) == 4 && offsetof(ColorRecord, vendorWord2) == 8 &&
                  offsetof(ColorRecord, reserved1) == 12 &&
                  offsetof(ColorRecord, block1Flags) == 20 &&
                  offsetof(ColorRecord, matrix1) == 24 &&
                  offsetof(ColorRecord, block2Flags) == 72 && offsetof(ColorRecord, matrix2) == 76,
              "NVAPI colour record field offsets");
#if JX_NVAPI_32BIT
static_assert(sizeof(ColorRecord) == 140 && kColorRecordVersion == 0x0002008C,
              "the 32-bit colour record is 140 bytes, version 2");
static_assert(offsetof(ColorRecord, decodeTable) == 124 &&
                  offsetof(ColorRecord, rampTable) == 128 &&
                  offsetof(ColorRecord, reserved2) == 132,
              "the 32-bit colour record's table pointers");
#else
static_assert(sizeof(ColorRecord) == 152 && kColorRecordVersion == 0x00020098,
              "the 64-bit colour record is 152 bytes, version 2");
static_assert(offsetof(ColorRecord, decodeTable) == 128 &&
                  offsetof(ColorRecord, rampTable) == 136 &&
                  offsetof(ColorRecord, reserved2) == 144,
              "the 64-bit colour record's table pointers");
#endif

// The display configuration: paths, each with its targets. Only the fields named are read.
struct DisplayConfigTargetDetails {
  uint32_t version;
  uint8_t opaque[124];
};
static_assert(sizeof(DisplayConfigTargetDetails) == 128, "target details are 128 bytes");
constexpr uint32_t kTargetDetailsVersion = MakeVersion(sizeof(DisplayConfigTargetDetails), 1);
static_assert(kTargetDetailsVersion == 0x00010080, "target details version word");

struct DisplayConfigTarget {
  DisplayId displayId;
  DisplayConfigTargetDetails* details;
  uint32_t reserved;
};

struct DisplayConfigSourceMode {
  uint8_t opaque[32];
};
static_assert(sizeof(DisplayConfigSourceMode) == 32, "the source mode is 32 bytes");

struct DisplayConfigPath {
  uint32_t version;
  uint32_t reserved1;
  uint32_t targetCount;
  DisplayConfigTarget* targets;
  DisplayConfigSourceMode* sourceMode;
  uint32_t reserved2[2];
};
constexpr uint32_t kDisplayConfigPathVersion = MakeVersion(sizeof(DisplayConfigPath), 2);
static_assert(offsetof(DisplayConfigTarget, displayId) == 0 &&
                  offsetof(DisplayConfigPath, targetCount) == 8,
              "display configuration leading fields");
#if JX_NVAPI_32BIT
static_assert(sizeof(DisplayConfigTarget) == 12 && offsetof(DisplayConfigTarget, details) == 4,
              "the 32-bit display configuration target");
static_assert(sizeof(DisplayConfigPath) == 28 && offsetof(DisplayConfigPath, targets) == 12 &&
                  offsetof(DisplayConfigPath, sourceMode) == 16,
              "the 32-bit display configuration path");
static_assert(kDisplayConfigPathVersion == 0x0002001C, "display configuration path version word");
#else
static_assert(sizeof(DisplayConfigTarget) == 24 && offsetof(DisplayConfigTarget, details) == 8,
              "the 64-bit display configuration target");
static_assert(sizeof(DisplayConfigPath) == 40 && offsetof(DisplayConfigPath, targets) == 16 &&
                  offsetof(DisplayConfigPath, sourceMode) == 24,
              "the 64-bit display configuration path");
static_assert(kDisplayConfigPathVersion == 0x00020028, "display configuration path version word");
#endif

}  // namespace nvapi
