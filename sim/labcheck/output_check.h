// Checks the files a "collect" run leaves behind against the lab: every line of "euc.dat" and
// every entry of "native.bin" must be what the meter reads off the lab panel, as the panel model
// computes it, within the rounding of the files' number formats; "native.bin" must also carry
// the monitor's identity from its EDID and a valid checksum.
//
// The decoding here is written against the file layouts on their own, not with the product's
// encoders, so that a fault shared by writer and reader cannot hide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/lab/lab_file.h"
#include "sim/lab/panel_model.h"

// One line of "euc.dat": the patch levels and the chromaticity and luminance of its reading.
struct EucLine {
  double r = 0, g = 0, b = 0;
  double x = 0, y = 0, Y = 0;
};

constexpr int kEucLineCount = 64;  // black, grey 17..255, then black and 15 levels per colour
constexpr size_t kNativeRecordSize = 772;

// The monitor identity jx puts into "native.bin": the PnP id (manufacturer letters and product
// code in hex, "EIZ2347") and the text of the EDID's serial-number descriptor (empty without one).
struct MonitorIdentity {
  std::string pnpId;
  std::string serial;
};
MonitorIdentity IdentityFromEdid(const std::vector<uint8_t>& edid);

// The 64 lines a complete run must write for a panel, in file order.
std::vector<EucLine> ExpectedEucLines(const PanelModel& panel);

// Formats one line the way jx writes it ("%g"-like default stream output, comma separated).
std::string FormatEucLine(const EucLine& line);

// Two readings agree when they differ by no more than the six significant digits of the text
// format can explain.
bool SameReading(double got, double want);

// Checks "euc.dat" text (as read in binary, so that line ends show) against `expected`: it must
// hold exactly `lines` lines, each ending in CR LF, each the expected line within rounding.
// On failure *report names the first line that differs; on success it summarises the file.
bool CheckEucDat(const std::string& text, const std::vector<EucLine>& expected, int lines,
                 std::string* report);

// Checks a "native.bin" record: 772 bytes, the 61 readings of `expected` (file order) as single
// precision floats in their series, the identity fields, 15 at offset 760, the checksum at 764
// and zeros in the reserved bytes. *report as for CheckEucDat.
bool CheckNativeBin(const std::vector<uint8_t>& bytes, const std::vector<EucLine>& expected,
                    const MonitorIdentity& identity, std::string* report);

// The checksum byte for offset 764: the two's complement of the sum of bytes 0..731.
uint8_t NativeChecksumOf(const std::vector<uint8_t>& bytes);

// The monitor the lab's first meter is aimed at, or null when the lab has no meter or the
// index is out of range.
const LabMonitor* MeteredMonitor(const LabFile& lab);
