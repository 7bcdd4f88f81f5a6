/*
 * Builds the EDID bytes that a lab monitor answers with. BuildEdid fills a zeroed base block with
 * the header, the packed vendor letters, the product and serial numbers, the date, the colour
 * points and four 18-byte descriptors. It then appends the extension blocks and closes every block
 * with EdidBlockChecksum. CheckEdidFields guards the limits that BuildEdid's byte layout relies
 * on: three letters A..Z, 13-character texts and a year that fits one byte from 1990.
 */
#include "sim/lab/edid_builder.h"

#include <cmath>

namespace {

constexpr uint8_t kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr size_t kDescriptorOffsets[4] = {54, 72, 90, 108};

// Rounds to the nearest 1/1024 and clamps to 0..1023. Example: 0.640 × 1024 = 655.36, and
// floor(655.86) gives 655.
uint16_t TenBits(double v) {
  double scaled = std::floor(v * 1024.0 + 0.5);
  if (scaled < 0) scaled = 0;
  if (scaled > 1023) scaled = 1023;
  return static_cast<uint16_t>(scaled);
}

// Each coordinate's ten bits are split in two. The low two bits of red x, red y, green x and green
// y are packed into byte 25, and those of blue and white into byte 26, highest first. The high
// eight bits go to bytes 27..34 in the order red x, red y, green x, green y, blue x, blue y, white
// x, white y. Example: 655 gives 3 in the low bits and 163 in the high byte.
void PutChromaticities(const EdidFields& f, uint8_t* b) {
  const uint16_t v[8] = {TenBits(f.red[0]),   TenBits(f.red[1]),  TenBits(f.green[0]),
                         TenBits(f.green[1]), TenBits(f.blue[0]), TenBits(f.blue[1]),
                         TenBits(f.white[0]), TenBits(f.white[1])};
  b[25] =
      static_cast<uint8_t>(((v[0] & 3) << 6) | ((v[1] & 3) << 4) | ((v[2] & 3) << 2) | (v[3] & 3));
  b[26] =
      static_cast<uint8_t>(((v[4] & 3) << 6) | ((v[5] & 3) << 4) | ((v[6] & 3) << 2) | (v[7] & 3));
  for (size_t i = 0; i < 8; ++i) b[27 + i] = static_cast<uint8_t>(v[i] >> 2);
}

// A 1920x1080 at 60 Hz detailed timing, the preferred mode.
void PutPreferredTiming(uint8_t* d) {
  const uint8_t timing[18] = {0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58,
                              0x2C, 0x45, 0x00, 0x13, 0x2B, 0x21, 0x00, 0x00, 0x1E};
  for (size_t i = 0; i < 18; ++i) d[i] = timing[i];
}

// The descriptor has a 5-byte head of zeros with the tag at byte 3, followed by 13 text bytes.
// Shorter text gets one 0x0A and then spaces, so "ABC" fills bytes 5..7, puts 0x0A at byte 8 and
// spaces at bytes 9..17. A 13-character text has no 0x0A.
void PutTextDescriptor(uint8_t* d, uint8_t tag, const std::string& text) {
  d[0] = d[1] = d[2] = d[4] = 0;
  d[3] = tag;
  size_t i = 0;
  for (; i < text.size() && i < 13; ++i) d[5 + i] = static_cast<uint8_t>(text[i]);
  if (i < 13) d[5 + i++] = 0x0A;
  for (; i < 13; ++i) d[5 + i] = 0x20;
}

// Range limits 50-75 Hz, 30-83 kHz, 170 MHz: a harmless filler descriptor.
void PutRangeLimits(uint8_t* d) {
  const uint8_t limits[18] = {0,  0, 0,    0xFD, 0,    50,   75,   30,   83,
                              17, 0, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
  for (size_t i = 0; i < 18; ++i) d[i] = limits[i];
}

void PutDummy(uint8_t* d) {
  for (size_t i = 0; i < 18; ++i) d[i] = 0;
  d[3] = 0x10;
}

}  // namespace

// Sums the first 127 bytes and returns what brings the low byte of the total to zero. Example: a
// sum of 0x1234 has low byte 0x34, so the result is 0xCC, and 0x34 + 0xCC = 0x100. A low byte of 0
// gives 0.
uint8_t EdidBlockChecksum(const uint8_t* block) {
  uint32_t sum = 0;
  for (size_t i = 0; i < kLabEdidBlockSize - 1; ++i) sum += block[i];
  return static_cast<uint8_t>((256 - (sum & 0xFF)) & 0xFF);
}

// Each message has the form "field: text" because ReadEdidFields splits it at the colon into a
// field path and a message. The year bounds match byte 17, which stores year − 1990 in one byte
// (0..255).
bool CheckEdidFields(const EdidFields& f, std::string* error) {
  if (f.pnpId.size() != 3) {
    *error = "pnp_id: expected three letters A..Z";
    return false;
  }
  for (char c : f.pnpId) {
    if (c < 'A' || c > 'Z') {
      *error = "pnp_id: expected three letters A..Z";
      return false;
    }
  }
  if (f.name.size() > 13) {
    *error = "name: at most 13 characters";
    return false;
  }
  if (f.serialText.size() > 13) {
    *error = "serial_text: at most 13 characters";
    return false;
  }
  if (f.year < 1990 || f.year > 2245) {
    *error = "year: expected 1990..2245";
    return false;
  }
  return true;
}

std::vector<uint8_t> BuildEdid(const EdidFields& f) {
  // The vector starts all zero, so bytes that no step writes stay 0.
  std::vector<uint8_t> edid(kLabEdidBlockSize * (1 + static_cast<size_t>(f.extensionBlocks)), 0);
  uint8_t* b = edid.data();
  for (size_t i = 0; i < 8; ++i) b[i] = kHeader[i];
  if (f.damagedHeader) b[1] = 0x00;

  uint16_t letters = 0;
  for (size_t i = 0; i < 3 && i < f.pnpId.size(); ++i) {
    // Each letter minus 0x40 gives five bits, first letter highest. Example: "ABC" gives 1, 2 and
    // 3, so (1<<10)|(2<<5)|3 = 0x0443, stored big-endian as 04 43.
    letters = static_cast<uint16_t>((letters << 5) | ((f.pnpId[i] - 0x40) & 0x1F));
  }
  b[8] = static_cast<uint8_t>(letters >> 8);
  b[9] = static_cast<uint8_t>(letters & 0xFF);
  // Product code and serial number are stored low byte first.
  b[10] = static_cast<uint8_t>(f.productCode & 0xFF);
  b[11] = static_cast<uint8_t>(f.productCode >> 8);
  for (size_t i = 0; i < 4; ++i) b[12 + i] = static_cast<uint8_t>(f.serialNumber >> (8 * i));
  b[16] = f.week;
  b[17] = static_cast<uint8_t>(f.year - 1990);
  b[18] = f.version;
  b[19] = f.revision;
  b[20] = 0x80;  // digital input
  b[21] = 53;    // 53 x 30 cm
  b[22] = 30;
  b[23] = 120;   // gamma 2.2
  b[24] = 0x0A;  // RGB colour, preferred timing in the first descriptor
  PutChromaticities(f, b);
  b[35] = 0x21;  // a few established timings
  b[36] = 0x08;
  for (size_t i = 38; i < 54; ++i) b[i] = 0x01;  // no standard timings

  PutPreferredTiming(b + kDescriptorOffsets[0]);
  // Descriptor slots fill in order: serial text, then name, then range limits if a slot is left,
  // then dummies. Both texts give timing, serial, name and limits. No texts give timing, limits
  // and two dummies.
  size_t next = 1;
  if (!f.serialText.empty()) PutTextDescriptor(b + kDescriptorOffsets[next++], 0xFF, f.serialText);
  if (!f.name.empty()) PutTextDescriptor(b + kDescriptorOffsets[next++], 0xFC, f.name);
  if (next < 4) PutRangeLimits(b + kDescriptorOffsets[next++]);
  while (next < 4) PutDummy(b + kDescriptorOffsets[next++]);

  b[126] = f.extensionBlocks;
  // The checksum is computed last, after byte 126, so it covers every other byte. badChecksum then
  // moves it by one, wrapping 255 to 0.
  b[127] = EdidBlockChecksum(b);
  if (f.badChecksum) b[127] = static_cast<uint8_t>(b[127] + 1);

  for (size_t e = 1; e <= f.extensionBlocks; ++e) {
    uint8_t* x = b + e * kLabEdidBlockSize;
    x[0] = 0x02;  // CEA-861 extension without data blocks
    x[1] = 0x03;
    x[2] = 0x04;
    // Each extension block gets its own checksum over its own 128 bytes.
    x[127] = EdidBlockChecksum(x);
  }
  return edid;
}
