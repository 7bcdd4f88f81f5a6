#include "sdk/edid/edid_serial.h"

#include <cstdint>
#include <cstdio>

#include "sdk/edid/edid_base34.h"
#include "sdk/edid/edid_decode.h"

namespace {

constexpr size_t kAcerSerialLength = 23;

// Bytes 15, 14, 13 and 12 printed as "%02x%02x%02x%02x" and read back as a signed hexadecimal
// number: the binary serial field as a 32-bit value.
int32_t SerialField(const EdidBlock& edid) {
  const uint32_t value = (uint32_t(edid[15]) << 24) | (uint32_t(edid[14]) << 16) |
                         (uint32_t(edid[13]) << 8) | edid[12];
  return static_cast<int32_t>(value);
}

// Bytes 15, 14, 13 and 12 printed with "%x" each, without padding, and read back as hex. The
// text never has more than eight digits, so every digit counts.
int32_t UnpaddedSerialField(const EdidBlock& edid) {
  uint32_t value = 0;
  for (size_t i = 15; i >= 12; --i) {
    value = (edid[i] < 0x10) ? (value << 4) | edid[i] : (value << 8) | edid[i];
  }
  return static_cast<int32_t>(value);
}

std::string Base34Char(int32_t number) {
  if (static_cast<uint32_t>(number) >= 34) return "";
  char digit[kBase34DigitSize];
  Base34Digit(digit, number);
  return digit;
}

std::string LgSerial(const EdidBlock& edid) {
  const int32_t value = SerialField(edid);
  const int32_t thousands = value / 1000, rest = value % 1000;
  std::string prefix;
  if (thousands != 0) prefix = Base34Char(thousands / 34) + Base34Char(thousands % 34);
  char text[32];
  std::snprintf(text, sizeof text, "%s%03d", prefix.c_str(), rest);
  return text;
}

std::string ImageQuestSerial(const EdidBlock& edid) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", UnpaddedSerialField(edid));
  return text;
}

// The last serial descriptor's text, cut at its first line feed (the Acer form keeps it whole).
std::string DescriptorSerial(const EdidBlock& edid, bool acer) {
  std::string text;
  for (size_t offset : kEdidDescriptorOffsets) {
    if (!EdidIsTextDescriptor(edid, offset, kEdidTagSerial)) continue;
    text = EdidDescriptorText(edid, offset);
    if (acer) {
      text = AcerSerialText(text, edid);
    } else {
      const size_t lineFeed = text.find('\n');
      if (lineFeed != std::string::npos) text.resize(lineFeed);
    }
  }
  return text;
}

// The serial from the binary field by the maker's rule: LG in base-34 thousands, BenQ as two
// decimal halves, the others as bytes 12 to 15 in hex.
std::string BinarySerial(const EdidBlock& edid, const std::string& letters) {
  if (EdidCodeIs(letters, "GSM")) return LgSerial(edid);
  char text[32];
  if (EdidCodeIs(letters, "BNQ")) {
    std::snprintf(text, sizeof text, "%04d%04d", (edid[15] << 8) | edid[14],
                  (edid[13] << 8) | edid[12]);
  } else {
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", edid[12], edid[13], edid[14], edid[15]);
  }
  return text;
}

}  // namespace

std::string AcerSerialText(const std::string& descriptorText, const EdidBlock& edid) {
  char field[16];
  std::snprintf(field, sizeof field, "%X", static_cast<unsigned>(SerialField(edid)));
  std::string text = (descriptorText.size() > 3 && descriptorText[3] == '0') ? "ET" : "MM";
  text += descriptorText.substr(0, 4);
  text += field;
  if (descriptorText.size() > 8) text += descriptorText.substr(8, 4);
  if (text.size() > kAcerSerialLength) text.resize(kAcerSerialLength);
  return text;
}

EdidSerial EdidSerialNumber(const EdidBlock& edid) {
  const std::string letters = EdidPnPLetters(edid);
  if (EdidCodeIs(letters, "HIQ")) return {ImageQuestSerial(edid), false};
  EdidSerial serial{DescriptorSerial(edid, EdidCodeIs(letters, "ACR")), true};
  if (serial.text.empty()) serial = {BinarySerial(edid, letters), false};
  return serial;
}
