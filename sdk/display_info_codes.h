// The display-information codes of GetCachedDisplayInfo and its results.
#pragma once

#include <cstdint>

namespace display_info {

// Codes 100 (kManufacturer) and 118 (kPnpId) are the ones for which GetCachedDisplayInfo sets
// *size to the text length.
constexpr uint32_t kManufacturer = 100;
constexpr uint32_t kDdcCiBlock = 101;
constexpr uint32_t kReservedByte = 102;
constexpr uint32_t kReservedText = 103;
constexpr uint32_t kAdapterDeviceName = 104;
constexpr uint32_t kEnumerated = 105;
constexpr uint32_t kPresentNotEnumerated = 107;
constexpr uint32_t kReservedText2 = 108;
constexpr uint32_t kMccsVersion = 109;
constexpr uint32_t kController = 110;
constexpr uint32_t kFirmware = 111;
constexpr uint32_t kAdapterDescription = 112;
constexpr uint32_t kAdapterDeviceId = 113;
constexpr uint32_t kMonitorDeviceName = 114;
constexpr uint32_t kMonitorDescription = 115;
constexpr uint32_t kCapabilities = 116;
constexpr uint32_t kMonitorName = 117;
constexpr uint32_t kPnpId = 118;
// This code needs a zero-filled buffer from the caller.
constexpr uint32_t kSerialNumber = 119;
constexpr uint32_t kManufactureDate = 120;
constexpr uint32_t kEdidVersion = 121;
constexpr uint32_t kVideoInput = 122;
constexpr uint32_t kPreferredMode = 123;
constexpr uint32_t kScreenSize = 124;
constexpr uint32_t kGamma = 125;
constexpr uint32_t kRedChromaticity = 126;
constexpr uint32_t kGreenChromaticity = 127;
constexpr uint32_t kBlueChromaticity = 128;
constexpr uint32_t kWhitePoint = 129;
constexpr uint32_t kRawEdid = 131;

// Success is 0 and every failure is negative. GetCachedDisplayInfo documents results from kOk down
// to -4, which excludes kDecodeFailed.
constexpr int32_t kOk = 0;
constexpr int32_t kBadIndex = -1;
constexpr int32_t kUnknownCode = -2;
constexpr int32_t kNoValue = -3;
// This is the result that DeliverText and DeliverTextWithin return when the text does not fit.
constexpr int32_t kBufferTooSmall = -4;
constexpr int32_t kDecodeFailed = -5;  // reserved: no decoder reports it

}  // namespace display_info
