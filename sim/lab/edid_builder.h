// Builds EDID blocks from a few fields: the 128-byte base block (version 1) plus optional
// extension blocks, each with a valid checksum unless a fault switch asks otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct EdidFields {
  std::string pnpId = "UNK";  // three upper-case letters A..Z
  uint16_t productCode = 0;
  uint32_t serialNumber = 0;
  std::string name;        // monitor name descriptor (tag 0xFC), at most 13 characters; empty: none
  std::string serialText;  // serial descriptor (tag 0xFF), at most 13 characters; empty: none
  uint8_t week = 1;
  uint16_t year = 2015;  // 1990..2245
  uint8_t version = 1;
  uint8_t revision = 3;
  double red[2] = {0.640, 0.330};
  double green[2] = {0.300, 0.600};
  double blue[2] = {0.150, 0.060};
  double white[2] = {0.3127, 0.3290};
  uint8_t extensionBlocks = 0;
  bool damagedHeader = false;  // the 8-byte header is not 00 FF FF FF FF FF FF 00
  bool badChecksum = false;    // the base block's checksum byte is off by one
};

// Named apart from the SDK's own constant so that a test can include both.
constexpr size_t kLabEdidBlockSize = 128;

// The EDID bytes: 128 x (1 + extension blocks).
std::vector<uint8_t> BuildEdid(const EdidFields& fields);

// The checksum byte that makes the 128 bytes of `block` sum to 0 modulo 256.
uint8_t EdidBlockChecksum(const uint8_t* block);

// Checks the fields BuildEdid relies on; false with a message naming the field otherwise.
bool CheckEdidFields(const EdidFields& fields, std::string* error);
