/*
 * Decodes fields of an EDID base block into display texts: the PnP manufacturer code and name, the
 * monitor name, the manufacture date, the version, the input type, the preferred mode, the screen
 * size, the gamma and the chromaticity. Each function reads fixed byte offsets of the 128-byte
 * block directly. Helpers split the packed manufacturer word, the nibbles and the 10-bit colour
 * coordinates. The revision used by the mode and version texts comes from EdidRevision, which lets
 * a caller's kept value override byte 19.
 */
#include "sdk/edid/edid_decode.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "sdk/edid/manufacturer_table.h"
#include "sdk/edid/pnp_id.h"

namespace {

// Returned when the first letter's five bits are zero.
constexpr const char* kUnknownCode = "UNK";
constexpr const char* kLegacyDevice = "Legacy Device";
// Indexed by bits 5-6 of byte 20 for analog inputs.
constexpr const char* kSignalLevels[4] = {"0.700,0.300", "0.714,0.286", "1.000,0.400",
                                          "0.700,0.000"};
constexpr uint32_t kYearBase = 1990;
constexpr double kMillimetresPerInch = 25.4;

// Bytes 8 and 9 form a big-endian word that holds three five-bit letters in bits 10-14, 5-9 and
// 0-4.
uint16_t PnPWord(const EdidBlock& edid) { return static_cast<uint16_t>((edid[8] << 8) | edid[9]); }

// Adding 0x40 maps 1 to A and 26 to Z; a zero field gives @.
char PnPLetter(uint16_t word, int shift) {
  return static_cast<char>(((word >> shift) & 0x1F) + 0x40);
}

uint32_t Nibbles(uint8_t byte, int shift) { return (byte >> shift) & 0x0F; }

// Byte 24 bit 1 marks the first detailed timing preferred; from EDID 1.4 on the first timing is
// the preferred mode always and the bit only says whether it is the panel's native one.
bool FirstTimingIsPreferred(const EdidBlock& edid, uint8_t revision) {
  return revision >= 4 || (edid[24] & 0x02) != 0;
}

// Coordinates of the colour's 10-bit pair: the byte of the high bits and the shift of the two
// low bits in byte 25 (red, green) or 26 (blue, white).
struct ChromaticityBits {
  size_t highX;
  size_t lowByte;
  int lowShiftX;
};

// Example: red takes x from byte 27 plus bits 7-6 of byte 25, and y from byte 28 plus bits 5-4 of
// byte 25.
ChromaticityBits BitsOf(EdidColour colour) {
  switch (colour) {
    case EdidColour::kRed:
      return {27, 25, 6};
    case EdidColour::kGreen:
      return {29, 25, 2};
    case EdidColour::kBlue:
      return {31, 26, 6};
    case EdidColour::kWhite:
      break;
  }
  // White breaks out of the switch to this return, which also covers any value outside the four
  // cases.
  return {33, 26, 2};
}

}  // namespace

// Case-insensitive whole-string match: "gsm" matches GSM, but "GSMX" or "GS" does not.
bool EdidCodeIs(const std::string& letters, const char* code) {
  size_t i = 0;
  for (; code[i] != '\0'; ++i) {
    if (i >= letters.size()) return false;
    if (std::toupper(static_cast<unsigned char>(letters[i])) !=
        std::toupper(static_cast<unsigned char>(code[i])))
      return false;
  }
  return i == letters.size();
}

std::string EdidPnPLetters(const EdidBlock& edid) {
  const uint16_t word = PnPWord(edid);
  return {PnPLetter(word, 10), PnPLetter(word, 5), PnPLetter(word, 0)};
}

std::string EdidManufacturerCode(const EdidBlock& edid) {
  // A zero first letter is treated as an unset code.
  if (((PnPWord(edid) >> 10) & 0x1F) == 0) return kUnknownCode;
  return EdidPnPLetters(edid);
}

std::string EdidManufacturerName(const EdidBlock& edid) {
  const char* name = FindManufacturerName(EdidManufacturerCode(edid).c_str());
  // A code missing from the table or mapped to an empty name falls back to Legacy Device.
  return (name != nullptr && name[0] != '\0') ? name : kLegacyDevice;
}

std::string EdidPnPId(const EdidBlock& edid) {
  char text[kPnpIdSize];
  PnpIdFromEdid(edid.data(), text);
  return text;
}

// Takes the first monitor-name descriptor and cuts the text at a line feed. Returns false and
// leaves `name` untouched when no such descriptor exists.
bool EdidMonitorName(const EdidBlock& edid, std::string* name) {
  for (size_t offset : kEdidDescriptorOffsets) {
    if (!EdidIsTextDescriptor(edid, offset, kEdidTagMonitorName)) continue;
    std::string text = EdidDescriptorText(edid, offset);
    const size_t lineFeed = text.find('\n');
    if (lineFeed != std::string::npos) text.resize(lineFeed);
    *name = text;
    return true;
  }
  return false;
}

std::string EdidManufactureDate(const EdidBlock& edid) {
  char text[32];
  const char* format =
      EdidCodeIs(EdidPnPLetters(edid), "GSM") ? "Month %02u, %04u" : "Week %02u, %04u";
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(edid[16]),
                static_cast<unsigned>(edid[17] + kYearBase));
  return text;
}

std::string EdidVersionText(const EdidBlock& edid, uint8_t revision) {
  char text[16];
  // %1u sets only a minimum width, so byte 18 of 1 with revision 4 prints 1.4.
  std::snprintf(text, sizeof text, "%1u.%1u", static_cast<unsigned>(edid[18]),
                static_cast<unsigned>(revision));
  return text;
}

std::string EdidVideoInput(const EdidBlock& edid) {
  const uint8_t input = edid[20];
  // Bit 7 selects digital, which is returned without any signal levels.
  if (input & 0x80) return "Digital ";
  return std::string("Analog ") + kSignalLevels[(input >> 5) & 0x03];
}

// A non-zero kept revision wins over byte 19.
uint8_t EdidRevision(const EdidBlock& edid, uint8_t kept) { return kept != 0 ? kept : edid[19]; }

std::string EdidPreferredMode(const EdidBlock& edid, uint8_t revision) {
  uint32_t horizontal = 0, vertical = 0, refresh = 0;
  // The pixel clock is in 10 kHz units, little-endian in bytes 54-55; zero means the first
  // descriptor holds no timing.
  const uint32_t clock = edid[54] + 256u * edid[55];
  if (clock != 0 && FirstTimingIsPreferred(edid, revision)) {
    // The high nibble of byte 58 gives bits 8-11 of the active width and its low nibble those of
    // the horizontal blank; byte 61 does the same for the vertical pair.
    horizontal = (Nibbles(edid[58], 4) << 8) + edid[56];
    const uint32_t hBlank = (Nibbles(edid[58], 0) << 8) + edid[57];
    vertical = (Nibbles(edid[61], 4) << 8) + edid[59];
    const uint32_t vBlank = (Nibbles(edid[61], 0) << 8) + edid[60];
    const uint32_t divisor = (horizontal + hBlank) * (vertical + vBlank);
    // Example: clock 14850 with 1920+280 by 1080+45 gives 148500000 / 2475000 = 60 Hz. The largest
    // clock times 10000 still fits in 32 bits.
    if (divisor != 0) refresh = clock * 10000u / divisor;
  }
  char text[48];
  // Values left at 0 print as "0x 0 @ 0 Hz" when there is no preferred timing.
  std::snprintf(text, sizeof text, "%ux %u @%2u Hz", horizontal, vertical, refresh);
  return text;
}

std::string EdidScreenSize(const EdidBlock& edid) {
  // Bytes 21 and 22 hold centimetres; 60 by 34 gives 600 x 340 mm, a diagonal of about 689.6 mm,
  // rounded to 27 inches.
  const unsigned width = edid[21] * 10u, height = edid[22] * 10u;
  const double millimetres = std::sqrt(double(width) * width + double(height) * height);
  const int diagonal = static_cast<int>(std::lround(millimetres / kMillimetresPerInch));
  char text[48];
  std::snprintf(text, sizeof text, "%03u x %03umm(~%d\") ", width, height, diagonal);
  return text;
}

std::string EdidGamma(const EdidBlock& edid) {
  char text[16];
  // Byte 23 stores gamma times 100 minus 100, so 120 prints 2.20.
  std::snprintf(text, sizeof text, "%.2f", (edid[23] + 100) / 100.0);
  return text;
}

void EdidChromaticity(const EdidBlock& edid, EdidColour colour, double* x, double* y) {
  const ChromaticityBits bits = BitsOf(colour);
  const uint8_t low = edid[bits.lowByte];
  // The high byte supplies bits 9-2 and two bits of the shared low byte supply bits 1-0. The y
  // bits sit two places below the x bits, and dividing by 1024 gives values from 0 up to just
  // under 1.
  const uint32_t rawX = (uint32_t(edid[bits.highX]) << 2) | ((low >> bits.lowShiftX) & 0x03);
  const uint32_t rawY =
      (uint32_t(edid[bits.highX + 1]) << 2) | ((low >> (bits.lowShiftX - 2)) & 0x03);
  *x = rawX / 1024.0;
  *y = rawY / 1024.0;
}

std::string EdidChromaticityText(const EdidBlock& edid, EdidColour colour) {
  static constexpr char kLetters[] = {'R', 'G', 'B', 'W'};
  // The enum's integer value indexes the letters R, G, B, W.
  const char letter = kLetters[static_cast<int>(colour)];
  double x = 0, y = 0;
  EdidChromaticity(edid, colour, &x, &y);
  char text[48];
  std::snprintf(text, sizeof text, "%cx %.3f - %cy %.3f", letter, x, letter, y);
  return text;
}
