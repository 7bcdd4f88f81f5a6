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

// A display's gamut (ADLGamutData): which parts are set, the predefined gamut and white point
// codes, and the custom white point and primaries as chromaticity x 10000.
struct GamutData {
  int32_t featureMask;  // kGamutCustomWhitePoint | kGamutCustomGamut and further bits
  int32_t predefinedGamut;
  int32_t predefinedWhitePoint;
  int32_t customWhitePoint[2];
  int32_t customGamut[6];  // red x, y, green x, y, blue x, y
};
static_assert(sizeof(GamutData) == 44, "ADLGamutData is 44 bytes");
static_assert(offsetof(GamutData, customWhitePoint) == 12 && offsetof(GamutData, customGamut) == 20,
              "ADLGamutData field offsets");
constexpr int32_t kGamutCustomWhitePoint = 0x1;
constexpr int32_t kGamutCustomGamut = 0x2;

// What the gamut-capability query answers.
struct GamutCaps {
  int32_t supportedGamutSpaces;
  int32_t supportedWhitePoints;
};
static_assert(sizeof(GamutCaps) == 8, "the gamut capabilities are two ints");

// A display's re-gamma ramp (ADLRegamma): the feature word, the 3 x 256 ramp (red, green,
// blue) and the coefficient area.
constexpr int32_t kRegammaUseRamp = 16;
constexpr size_t kRampEntries = 256;
constexpr size_t kRampBytes = 3 * kRampEntries * sizeof(uint16_t);
struct Regamma {
  int32_t feature;
  uint16_t ramp[3][kRampEntries];
  uint8_t coefficients[48];
};
static_assert(sizeof(Regamma) == 1588, "ADLRegamma is 1588 bytes");
static_assert(offsetof(Regamma, ramp) == 4 && offsetof(Regamma, coefficients) == 1540,
              "ADLRegamma field offsets");

// The R1 form of the re-gamma record: the same head and ramp, then 60 bytes of its own.
struct RegammaR1 {
  int32_t feature;
  uint16_t ramp[3][kRampEntries];
  uint8_t tail[60];
};
static_assert(sizeof(RegammaR1) == 1600, "the R1 re-gamma record is 1600 bytes");
static_assert(offsetof(RegammaR1, tail) == 1540, "the R1 re-gamma record's tail offset");

// One display map of the display configuration (ADLDisplayMap). Only the fields named carry
// a meaning here.
struct DisplayMap {
  int32_t mapIndex;
  int32_t modeAdapterIndex;
  int32_t modeDisplayIndex;  // logical display index of the map's display mode
  uint8_t modeRest[52];
  int32_t targetCount;  // display targets of the map
  int32_t firstTarget;  // index of the first of them in the target array
  int32_t mapMask;
  int32_t mapValue;  // kDisplayMapClone and further bits
};
static_assert(sizeof(DisplayMap) == 80, "ADLDisplayMap is 80 bytes");
static_assert(offsetof(DisplayMap, modeDisplayIndex) == 8 &&
                  offsetof(DisplayMap, targetCount) == 64 &&
                  offsetof(DisplayMap, firstTarget) == 68 && offsetof(DisplayMap, mapMask) == 72 &&
                  offsetof(DisplayMap, mapValue) == 76,
              "ADLDisplayMap field offsets");
constexpr int32_t kDisplayMapClone = 0x8;

// One display target of the display configuration (ADLDisplayTarget).
struct DisplayTarget {
  int32_t displayIndex;  // logical display index
  int32_t physicalDisplayIndex;
  int32_t adapterIndex;  // logical adapter index
  int32_t physicalAdapterIndex;
  int32_t mapIndex;  // the display map the target belongs to
  int32_t targetMask;
  int32_t targetValue;
};
static_assert(sizeof(DisplayTarget) == 28, "ADLDisplayTarget is 28 bytes");
static_assert(offsetof(DisplayTarget, adapterIndex) == 8 && offsetof(DisplayTarget, mapIndex) == 16,
              "ADLDisplayTarget field offsets");
constexpr int32_t kDisplayMapOptionGpuInfo = 1;

}  // namespace adl
