// The records the Intel graphics driver's COM interface exchanges in its data-block methods,
// as fixed-layout structs of little-endian fields. Only the fields the Intel back-end fills or
// reads carry a meaning here; the others hold their places so that each record has the
// driver's size. No Windows header: the driver stand-in's portable core reads them too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace igfx {

// The CUI methods by their place in the interface's table (the three IUnknown methods are 0-2).
namespace method {
constexpr int kMonitorOfAdapter = 3;
constexpr int kReadBlockFirstForm = 4;
constexpr int kWriteConfigurationBlock = 11;
constexpr int kDeviceOfAdapter = 12;
constexpr int kOpenMccs = 13;
constexpr int kCloseMccs = 14;
constexpr int kMccsMaximum = 15;
constexpr int kMccsType = 16;
constexpr int kMccsCurrent = 17;
constexpr int kMccsSet = 18;
constexpr int kSetGammaRamp = 26;
constexpr int kReadBlock = 43;
constexpr int kWriteBlock = 44;
constexpr int kReadSizedBlock = 45;
constexpr int kWriteSizedBlock = 46;
constexpr int kCount = 47;
}  // namespace method

// EDID block request: one 128-byte block of a monitor, read with method 43.
struct EdidBlockRequest {
  static constexpr size_t kBlockSize = 128;
  uint32_t monitorId;
  uint32_t blockNumber;  // 0 for the base block
  uint8_t data[kBlockSize];
  uint8_t reserved[132];
};
static_assert(sizeof(EdidBlockRequest) == 268, "EdidBlockRequest is 268 bytes");
static_assert(offsetof(EdidBlockRequest, data) == 8, "EdidBlockRequest data offset");

// I2C transfer request: one write (method 44) or read (method 43) on the monitor's DDC line.
struct I2cTransferRequest {
  static constexpr size_t kDataSize = 131;
  static constexpr uint32_t kRead = 1;
  static constexpr uint32_t kWrite = 2;
  uint32_t monitorId;
  uint32_t direction;
  uint32_t dataLength;  // bytes to send or read; after a read, the bytes received
  uint32_t deviceAddress;
  uint32_t registerAddress;
  uint32_t constantWord;  // 1
  uint8_t constantByte;   // 2 for framed messages and reads, 1 for unframed ones
  uint8_t data[kDataSize];
};
static_assert(sizeof(I2cTransferRequest) == 156, "I2cTransferRequest is 156 bytes");
static_assert(offsetof(I2cTransferRequest, constantByte) == 24 &&
                  offsetof(I2cTransferRequest, data) == 25,
              "I2cTransferRequest field offsets");

// MCCS capability query, read with method 43.
struct MccsCapabilityQuery {
  static constexpr size_t kCodeCapacity = 255;
  static constexpr size_t kValueCapacity = 15;
  uint32_t operation;  // 8 supported codes, 5 value of one code, 9 allowed values of one code
  uint32_t handle;
  uint32_t monitorId;
  uint32_t vcpCode;
  uint32_t valueSize;
  uint32_t valueCapacity;
  uint8_t valueLow;
  uint8_t valueHigh;
  uint8_t reserved[2];
  uint32_t count;
  uint32_t codes[kCodeCapacity];
  uint32_t values[kValueCapacity];
};
static_assert(sizeof(MccsCapabilityQuery) == 1112, "MccsCapabilityQuery is 1112 bytes");
static_assert(offsetof(MccsCapabilityQuery, count) == 28 &&
                  offsetof(MccsCapabilityQuery, codes) == 32 &&
                  offsetof(MccsCapabilityQuery, values) == 1052,
              "MccsCapabilityQuery field offsets");

// Colour-space-conversion record: the display's two 3 x 3 matrices (row-major floats), read
// with method 43 and written with method 44. A read answers with the second matrix.
struct CscRecord {
  static constexpr size_t kMatrixValues = 9;
  uint32_t bEnable;
  uint32_t ulReserved;  // the monitor id
  float firstMatrix[kMatrixValues];
  float secondMatrix[kMatrixValues];
  uint8_t matrixFlag;  // CSCmatrix.flag
  uint8_t reserved[3];
  uint32_t dwIsSupported;
  uint32_t dwFlag;
};
static_assert(sizeof(CscRecord) == 92, "CscRecord is 92 bytes");
static_assert(offsetof(CscRecord, firstMatrix) == 8 && offsetof(CscRecord, secondMatrix) == 44 &&
                  offsetof(CscRecord, matrixFlag) == 80 &&
                  offsetof(CscRecord, dwIsSupported) == 84 && offsetof(CscRecord, dwFlag) == 88,
              "CscRecord field offsets");

// The gamma ramp of method 26: 256 red, 256 green, 256 blue unsigned 16-bit values.
constexpr size_t kGammaRampBytes = 1536;

// The value size of a VCP code in the MCCS methods: 3 bytes for 0xAC and 0xC8, else 2.
constexpr uint32_t MccsValueSize(uint32_t code) { return code == 0xAC || code == 0xC8 ? 3 : 2; }

}  // namespace igfx
