// Byte layout of the shared monitor cache. Other processes open the block by name and rely on
// these offsets, so they are fixed whatever the build's pointer width.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cache_layout {

constexpr int kSlotCount = 9;
constexpr int kLastSlot = kSlotCount - 1;
constexpr size_t kSlotSize = 107048;
constexpr size_t kSlotsSize = kSlotCount * kSlotSize;  // 963432

// Trailer, from the start of the block.
constexpr size_t kReserved = 963432;
constexpr size_t kDisplayCount = 963436;  // int32: displays the last enumeration found
constexpr size_t kGpuCount = 963440;      // int32: graphics cards the back-end reported
constexpr size_t kValidFlag = 963444;     // int32: 1 after an enumeration that found a display
constexpr size_t kBlockSize = 963448;

// Slot fields, from the start of a slot. Texts are NUL-terminated within their field.
constexpr size_t kManufacturerName = 4, kManufacturerNameSize = 50;
constexpr size_t kDdcCiFlag = 56;
constexpr size_t kPortNo = 64;
constexpr size_t kCardInfoFirst = 68;  // 4 x int32: PCI id, chip id, subsystem id, function
constexpr size_t kCardInfoLast = 84;   // 4 x int32: base address, I/O base, flags, card count
constexpr size_t kEdid = 100, kEdidSize = 128;
constexpr size_t kReservedByte = 228;
constexpr size_t kReservedText = 230, kReservedTextSize = 60;
constexpr size_t kAdapterDeviceName = 290, kAdapterDeviceNameSize = 60;
constexpr size_t kEnumeratedFlag = 350;
constexpr size_t kPresentNotEnumeratedFlag = 351;
constexpr size_t kReservedText2 = 352, kReservedText2Size = 100;
constexpr size_t kMccsVersion = 452, kMccsVersionSize = 50;
constexpr size_t kController = 502, kControllerSize = 100;
constexpr size_t kFirmware = 602, kFirmwareSize = 50;
constexpr size_t kAdapterDescription = 652, kAdapterDescriptionSize = 300;
constexpr size_t kAdapterDeviceId = 952, kAdapterDeviceIdSize = 500;
constexpr size_t kMonitorDeviceName = 1452, kMonitorDeviceNameSize = 100;
constexpr size_t kMonitorDescription = 1552, kMonitorDescriptionSize = 316;

// Capability block.
constexpr size_t kCapProt = 1868, kCapProtSize = 20;
constexpr size_t kCapModel = 1888, kCapModelSize = 20;
constexpr size_t kCapType = 1908, kCapTypeSize = 8;
constexpr size_t kCapMccsVer = 1916, kCapMccsVerSize = 20;
constexpr size_t kCapMpuVer = 1936, kCapMpuVerSize = 10;
constexpr size_t kCapAssetEep = 1946, kCapAssetEepSize = 10;
constexpr size_t kCapMswhql = 1956, kCapMswhqlSize = 12;
constexpr size_t kCapRead = 1968;
constexpr size_t kCapParsed = 1969;
constexpr size_t kCapLength = 1972;           // int32: stored text length plus 1
constexpr size_t kCapParseAttempts = 1976;    // int32
constexpr size_t kCapRereadRequested = 1980;  // int32
constexpr size_t kCapText = 1984, kCapTextSize = 1024;
constexpr size_t kVcpRecordSize = 136;
constexpr size_t kVcpValueCount = 32;
constexpr size_t kDiscreteVcp = 3008, kDiscreteVcpCount = 255;
constexpr size_t kContinuousVcp = 37688, kContinuousVcpCount = 510;

static_assert(kSlotsSize == 963432, "nine slots end where the trailer starts");
static_assert(kContinuousVcp + kContinuousVcpCount * kVcpRecordSize == kSlotSize,
              "the capability block fills the slot");
static_assert(kDiscreteVcp + kDiscreteVcpCount * kVcpRecordSize == kContinuousVcp,
              "continuous records follow the discrete ones");
static_assert(kCapText + kCapTextSize == kDiscreteVcp, "VCP records follow the text");
static_assert(kBlockSize == kValidFlag + 4, "the valid flag is the last word");

}  // namespace cache_layout
