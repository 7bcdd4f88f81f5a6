// Texts decoded from an EDID base block for the display information. Pure functions over the
// 128 bytes; every byte is taken as it comes, whatever the monitor put there.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/edid/edid_block.h"

// The three PnP letters of bytes 8-9 (each 5-bit field plus 0x40, so 'A' is 1).
std::string EdidPnPLetters(const EdidBlock& edid);
// The letters, or "UNK" when the first letter's five bits are 0.
std::string EdidManufacturerCode(const EdidBlock& edid);
// The maker's name from the manufacturer table, "Legacy Device" when the code is not listed.
std::string EdidManufacturerName(const EdidBlock& edid);
// The seven-character PnP id: the letters, then byte 11 and byte 10 as "%02X%02X".
std::string EdidPnPId(const EdidBlock& edid);
// The first monitor-name descriptor's text, cut at its first line feed; false when there is none.
bool EdidMonitorName(const EdidBlock& edid, std::string* name);
// "Month %02u, %04u" for GSM panels, "Week %02u, %04u" for the others (byte 16; byte 17 + 1990).
std::string EdidManufactureDate(const EdidBlock& edid);
// "%1u.%1u" of byte 18 and the revision the enumeration kept for the display.
std::string EdidVersionText(const EdidBlock& edid, uint8_t revision);
// "Digital " or "Analog " followed, for analog input, by the signal level of bits 6-5.
std::string EdidVideoInput(const EdidBlock& edid);
// The EDID's revision: `kept`, the one the enumeration kept for the display, or byte 19 when
// none was kept (0).
uint8_t EdidRevision(const EdidBlock& edid, uint8_t kept);
// "%ux %u @%2u Hz" of the first detailed timing when it is the preferred mode: under EDID 1.4
// (`revision` 4 and up) always, before that when byte 24 marks it. Zeros otherwise, and when the
// first descriptor holds no timing (pixel clock 0).
std::string EdidPreferredMode(const EdidBlock& edid, uint8_t revision);
// "%03u x %03umm(~%d\") " from bytes 21-22 (centimetres) and the diagonal in whole inches, rounded.
std::string EdidScreenSize(const EdidBlock& edid);
// "%.2f" of (byte 23 + 100) / 100.
std::string EdidGamma(const EdidBlock& edid);

enum class EdidColour { kRed, kGreen, kBlue, kWhite };
// The 10-bit chromaticity of one colour, each coordinate divided by 1024.
void EdidChromaticity(const EdidBlock& edid, EdidColour colour, double* x, double* y);
// "Rx %.3f - Ry %.3f" and its green, blue and white forms.
std::string EdidChromaticityText(const EdidBlock& edid, EdidColour colour);

// Comparison of maker codes without regard to case.
bool EdidCodeIs(const std::string& letters, const char* code);
