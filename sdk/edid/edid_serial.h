// The serial-number text that the display information reports for an EDID, by the maker's
// rules: Hyundai ImageQuest (HIQ) numbers come from the binary serial field, the others from a
// serial descriptor when there is one, else from the binary field (LG in its own form).
#pragma once

#include <string>

#include "sdk/edid/edid_block.h"

struct EdidSerial {
  std::string text;
  // The text came from a serial descriptor. Such a text is copied within the caller's buffer
  // even when it does not fit.
  bool fromDescriptor = false;
};

EdidSerial EdidSerialNumber(const EdidBlock& edid);

// The Acer form of a descriptor serial: "ET" when its fourth character is '0', else "MM", then
// its first four characters, "%X" of the binary serial field and four characters from position
// 8, without gaps and cut to 23 characters.
std::string AcerSerialText(const std::string& descriptorText, const EdidBlock& edid);
