// The records of the Intel driver's view and extended-colour-block requests: the current view
// (method 4), the view configuration with its two display blocks (methods 43 and 44), the list
// of configurations the driver offers (method 43), the activation of a second display (method
// 11) and the header of the extended colour block (methods 45 and 46). Little-endian fields of
// fixed width; the fields the back-end neither fills nor reads hold their places. No Windows
// header: the driver stand-in's portable core reads them too. Their GUIDs stand in
// igfx_view_guids.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace igfx {

// The view modes of a view configuration.
namespace view_mode {
constexpr uint32_t kSingle = 1;
constexpr uint32_t kClone = 3;
constexpr uint32_t kExtended = 5;
}  // namespace view_mode

// A device name as the driver takes it: 40 UTF-16 units, zero-padded.
constexpr size_t kViewNameUnits = 40;

// The current view, read with method 4. The driver fills the tail.
struct CurrentViewRecord {
  static constexpr uint32_t kSize = 120;
  uint32_t size;
  uint16_t deviceName[kViewNameUnits];
  uint8_t driverFilled[36];
};
static_assert(sizeof(CurrentViewRecord) == 120, "CurrentViewRecord is 120 bytes");
static_assert(offsetof(CurrentViewRecord, deviceName) == 4 &&
                  offsetof(CurrentViewRecord, driverFilled) == 84,
              "CurrentViewRecord field offsets");

// One display of a view configuration: its id, its mode and its place on the desktop.
struct ViewDisplayBlock {
  uint32_t displayId;
  uint32_t width;
  uint32_t height;
  uint8_t untouched[20];
  uint32_t left;
  uint32_t right;
  uint32_t top;
  uint32_t bottom;
  uint8_t untouchedTail[16];
};
static_assert(sizeof(ViewDisplayBlock) == 64, "ViewDisplayBlock is 64 bytes");
static_assert(offsetof(ViewDisplayBlock, width) == 4 && offsetof(ViewDisplayBlock, height) == 8 &&
                  offsetof(ViewDisplayBlock, left) == 32 &&
                  offsetof(ViewDisplayBlock, right) == 36 &&
                  offsetof(ViewDisplayBlock, top) == 40 &&
                  offsetof(ViewDisplayBlock, bottom) == 44 &&
                  offsetof(ViewDisplayBlock, untouchedTail) == 48,
              "ViewDisplayBlock field offsets");

// The view configuration: the mode (view_mode) and the displays A and B.
struct ViewConfiguration {
  uint32_t viewMode;
  ViewDisplayBlock a;
  ViewDisplayBlock b;
};
static_assert(sizeof(ViewConfiguration) == 132, "ViewConfiguration is 132 bytes");
static_assert(offsetof(ViewConfiguration, a) == 4 && offsetof(ViewConfiguration, b) == 68,
              "ViewConfiguration field offsets");

// One configuration the driver offers: kind 5 is a dual display of the two values.
struct ConfigurationEntry {
  uint32_t kind;
  uint32_t first;
  uint32_t second;
};
static_assert(sizeof(ConfigurationEntry) == 12, "ConfigurationEntry is 12 bytes");

// The list of configurations, read with method 43. `count` is the driver's word: the record
// holds no more than kCapacity entries whatever it says.
struct ConfigurationList {
  static constexpr size_t kCapacity = 140;
  static constexpr uint32_t kDualDisplay = 5;
  uint32_t count;
  uint8_t unused[8];
  ConfigurationEntry entries[kCapacity];
};
static_assert(sizeof(ConfigurationList) == 1692, "ConfigurationList is 1692 bytes");
static_assert(offsetof(ConfigurationList, entries) == 12, "ConfigurationList entries offset");

// One adapter's half of a display activation.
struct ActivationBlock {
  static constexpr uint32_t kSize = 120;
  static constexpr uint32_t kFive = 5;
  static constexpr uint32_t kOne = 1;
  uint32_t size;
  uint16_t deviceName[kViewNameUnits];
  uint32_t five;
  uint32_t firstValue;  // the chosen configuration's first value
  uint32_t one;
  uint32_t value;  // block 0: the first value again; block 1: the second value
  uint8_t reserved[20];
};
static_assert(sizeof(ActivationBlock) == 120, "ActivationBlock is 120 bytes");
static_assert(offsetof(ActivationBlock, deviceName) == 4 && offsetof(ActivationBlock, five) == 84 &&
                  offsetof(ActivationBlock, firstValue) == 88 &&
                  offsetof(ActivationBlock, one) == 92 && offsetof(ActivationBlock, value) == 96 &&
                  offsetof(ActivationBlock, reserved) == 100,
              "ActivationBlock field offsets");

// The activation of a dual display, written with method 11: the first and second adapter.
struct DisplayActivation {
  ActivationBlock blocks[2];
};
static_assert(sizeof(DisplayActivation) == 240, "DisplayActivation is 240 bytes");

// The header of the extended colour block (methods 45 and 46). A query without a buffer
// answers the data size; `readFlag` is 1 before the data is read.
struct ExtendedBlockHeader {
  uint32_t one;
  uint8_t unused[32];
  uint32_t dataSize;
  uint32_t readFlag;
};
static_assert(sizeof(ExtendedBlockHeader) == 44, "ExtendedBlockHeader is 44 bytes");
static_assert(offsetof(ExtendedBlockHeader, dataSize) == 36 &&
                  offsetof(ExtendedBlockHeader, readFlag) == 40,
              "ExtendedBlockHeader field offsets");

}  // namespace igfx
