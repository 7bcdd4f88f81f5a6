/*
 * Implements the shared helpers: case conversion, an EDID serial reader that scans the four
 * descriptor slots, a check of the panel's PnP id against a fixed list, and a hex reader.
 */
#include "sdk/system_utils.h"

#include <cctype>
#include <cstring>

#include "sdk/edid/pnp_id.h"

namespace {

// Start offsets of the four 18-byte descriptor slots of an EDID base block.
constexpr int kDescriptorOffsets[] = {54, 72, 90, 108};
constexpr int kSerialChars = 13;
constexpr const char* kServicePanels[] = {"QXR26F2", "QXR26F3", "QXR26F4", "QXR26F5"};

bool IsSerialDescriptor(const uint8_t* d) {
  // A display descriptor starts with two zero bytes; byte 3 is its tag and byte 4 is zero.
  return d[0] == 0 && d[1] == 0 && d[4] == 0 && d[3] == 0xFF;
}

// -1 for a character that is no digit.
int HexDigit(char c) {
  // Covers '0' to '9' and also '*' to '/' and ':' to '?', each taken as its low four bits.
  if (c >= 0x2A && c <= 0x3F) return c & 0x0F;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) !=
        std::toupper(static_cast<unsigned char>(*b)))
      return false;
  }
  // The strings are equal only if both end at the same point.
  return *a == *b;
}

}  // namespace

void StringToUpper(std::string& text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void StringToLower(std::string& text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

int GetEdidSerialString(const uint8_t* edid, char* buffer, int size) {
  if (edid == nullptr) return 0;
  for (int offset : kDescriptorOffsets) {
    const uint8_t* descriptor = edid + offset;
    if (!IsSerialDescriptor(descriptor)) continue;
    // Without a buffer the call only reports whether a serial descriptor exists.
    if (buffer == nullptr || size <= 0) return 1;
    std::memset(buffer, 0, static_cast<size_t>(size));
    // Example: size 8 copies 7 characters, while size 20 copies all 13 and leaves zeros after
    // them.
    const int count = size - 1 < kSerialChars ? size - 1 : kSerialChars;
    std::memcpy(buffer, descriptor + 5, static_cast<size_t>(count));
    char* lineFeed = static_cast<char*>(std::memchr(buffer, 0x0A, static_cast<size_t>(count)));
    if (lineFeed != nullptr) *lineFeed = '\0';
    return 1;
  }
  return 0;
}

bool IsServiceSupportedPanel(const uint8_t* edid) {
  if (edid == nullptr) return false;
  char pnpId[kPnpIdSize];
  PnpIdFromEdid(edid, pnpId);
  for (const char* panel : kServicePanels) {
    if (EqualsIgnoringCase(pnpId, panel)) return true;
  }
  return false;
}

int32_t HexToInt(const char* text) {
  if (text == nullptr) return 0;
  uint32_t value = 0;
  for (int i = 0; i < 8; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) break;
    // Reading stops at the first non-digit or after eight digits; "1F" gives 31, and "FFFFFFFF"
    // comes back as -1 through the signed cast.
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  return static_cast<int32_t>(value);
}
