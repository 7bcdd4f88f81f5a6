// Every EDID decoder over arbitrary blocks: the first 128 bytes of the input (zero-padded),
// and the next four bytes as a packed Get VCP value for the MCCS texts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/edid/display_info_mccs.h"
#include "sdk/edid/edid_decode.h"
#include "sdk/edid/edid_serial.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EdidBlock edid{};
  // The block is value-initialised, so a short input leaves its remaining bytes zero.
  std::memcpy(edid.data(), data, size < edid.size() ? size : edid.size());
  uint32_t packed = 0;
  // The packed value is taken only when four whole bytes follow the block; otherwise it stays 0.
  if (size >= edid.size() + 4) std::memcpy(&packed, data + edid.size(), 4);

  // The PnP id is always 7 characters and the manufacturer code 3, whatever the bytes.
  Check(EdidPnPId(edid).size() == 7);
  Check(EdidManufacturerCode(edid).size() == 3);
  Check(!EdidManufacturerName(edid).empty());
  std::string name;
  if (EdidMonitorName(edid, &name)) Check(name.size() <= kEdidDescriptorTextSize);
  const EdidSerial serial = EdidSerialNumber(edid);
  Check(!serial.text.empty() && serial.text.size() <= 23);
  Check(!EdidManufactureDate(edid).empty());
  // Only the low byte of the packed value is passed to the version and revision decoders.
  Check(EdidVersionText(edid, static_cast<uint8_t>(packed)).size() >= 3);
  Check(!EdidVideoInput(edid).empty());
  Check(!EdidPreferredMode(edid, EdidRevision(edid, static_cast<uint8_t>(packed))).empty());
  Check(!EdidScreenSize(edid).empty());
  Check(EdidGamma(edid).size() == 4);
  for (EdidColour c :
       {EdidColour::kRed, EdidColour::kGreen, EdidColour::kBlue, EdidColour::kWhite}) {
    double x = -1, y = -1;
    EdidChromaticity(edid, c, &x, &y);
    // Each coordinate must lie in [0, 1) for any input, and its text must always be 19 characters.
    Check(x >= 0 && x < 1 && y >= 0 && y < 1);
    Check(EdidChromaticityText(edid, c).size() == 19);
  }
  Check(!MccsVersionText(packed).empty());
  Check(!DisplayControllerText(packed).empty());
  Check(!FirmwareVersionText(packed).empty());
  return 0;
}
