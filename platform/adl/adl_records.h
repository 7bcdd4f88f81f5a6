// The AMD Display Library's records as they cross to the library: fixed-layout structs of
// little-endian 32-bit integers. Only the fields the AMD back-end fills or reads carry a
// meaning here; the others hold their places so that each record has the library's size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace adl {

constexpr size_t kTextSize = 256;

// One adapter (AdapterInfo): the back-end reads the adapter index.
struct AdapterInfo {
  int32_t size;
  int32_t adapterIndex;
  char udid[kTextSize];
  int32_t busNumber;
  int32_t deviceNumber;
  int32_t functionNumber;
  int32_t vendorId;
  char adapterName[kTextSize];
  char displayName[kTextSize];
  int32_t present;
  int32_t exists;
  uint8_t reserved[768];
  int32_t osDisplayIndex;
};
static_assert(sizeof(AdapterInfo) == 1572, "AdapterInfo is 1572 bytes");
static_assert(offsetof(AdapterInfo, adapterIndex) == 4, "AdapterInfo adapter index offset");

// One display of an adapter (ADLDisplayInfo).
struct DisplayInfo {
  int32_t logicalIndex;  // the display's logical index
  int32_t physicalIndex;
  int32_t logicalAdapterIndex;  // the adapter the display is mapped to
  int32_t physicalAdapterIndex;
  char displayName[kTextSize];
  char manufacturerName[kTextSize];
  int32_t connectorState;
  int32_t displayType;
  int32_t outputType;
  int32_t connector;
  int32_t infoMask;
  int32_t infoValue;  // kDisplayMapped and further state bits
};
static_assert(sizeof(DisplayInfo) == 552, "ADLDisplayInfo is 552 bytes");
static_assert(offsetof(DisplayInfo, logicalAdapterIndex) == 8 &&
                  offsetof(DisplayInfo, displayType) == 532 &&
                  offsetof(DisplayInfo, infoValue) == 548,
              "ADLDisplayInfo field offsets");
constexpr int32_t kDisplayMapped = 0x2;

// One EDID block request (ADLDisplayEDIDData): the caller sets size and block index; the
// library fills the data area from that block on.
struct EdidRequest {
  static constexpr size_t kDataSize = 256;
  int32_t size;
  int32_t flag;
  int32_t edidSize;
  int32_t blockIndex;
  uint8_t edidData[kDataSize];
  int32_t reserved[4];
};
static_assert(sizeof(EdidRequest) == 288, "ADLDisplayEDIDData is 288 bytes");
static_assert(offsetof(EdidRequest, blockIndex) == 12 && offsetof(EdidRequest, edidData) == 16 &&
                  offsetof(EdidRequest, reserved) == 272,
              "ADLDisplayEDIDData field offsets");

// One hardware-I2C transfer (ADLI2CLargePayload). The size word is the record's own size:
// 36 in the 32-bit build, 40 in the 64-bit one (the data pointer is 8 bytes there).
struct I2cLargePayload {
  int32_t size;
  int32_t line;
  int32_t address;
  int32_t offset;
  int32_t action;  // kI2cRead or kI2cWrite
  int32_t speed;
  int32_t flags;
  int32_t dataSize;
  char* data;
};
static_assert(offsetof(I2cLargePayload, dataSize) == 28 && offsetof(I2cLargePayload, data) == 32,
              "ADLI2CLargePayload field offsets");
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(I2cLargePayload) == 36, "ADLI2CLargePayload is 36 bytes in the 32-bit build");
#elif defined(_WIN64)
static_assert(sizeof(I2cLargePayload) == 40, "ADLI2CLargePayload is 40 bytes in the 64-bit build");
#endif
constexpr int32_t kI2cRead = 1;
constexpr int32_t kI2cWrite = 2;

}  // namespace adl
