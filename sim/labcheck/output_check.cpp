/*
 * Builds the 64 expected euc.dat lines from the panel model and checks a run's euc.dat text and
 * native.bin record against them. ExpectedEucLines fixes the line order, and CheckEucDat compares
 * the file line for line. CheckNativeBin maps the same lines into four 15-entry float series plus
 * a black entry, and also compares the identity that IdentityFromEdid derives. Each check stops at
 * the first difference and leaves its message in *report.
 */
#include "sim/labcheck/output_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Record layout: four series of 15 entries, each entry three little-endian floats in 12 bytes
// (series at 0, 180, 360 and 540), black at 720..731, then the serial at 732..751, the PnP id at
// 752..759, the count at 760, and the checksum at 764 over bytes 0..731, with zeros up to byte
// 771.
constexpr int kSeriesLength = 15;
constexpr size_t kSerialOffset = 732;
constexpr size_t kSerialSize = 20;
constexpr size_t kPnpOffset = 752;
constexpr size_t kPnpSize = 8;
constexpr size_t kCountOffset = 760;
constexpr size_t kChecksumOffset = 764;
constexpr size_t kCoveredBytes = 732;

// x and y are X and Y divided by X+Y+Z, and Y is the raw luminance; asBlack leaves the levels at
// their zero defaults, and a zero sum makes x and y non-finite.
EucLine LineOf(const PanelModel& panel, PatchRgb patch, bool asBlack) {
  const Xyz xyz = panel.Measure(patch.r, patch.g, patch.b);
  const double sum = xyz.x + xyz.y + xyz.z;
  EucLine line;
  if (!asBlack) {
    line.r = patch.r;
    line.g = patch.g;
    line.b = patch.b;
  }
  line.x = xyz.x / sum;
  line.y = xyz.y / sum;
  line.Y = xyz.y;
  return line;
}

// %g keeps six significant digits, so 0.31270012 prints as "0.3127".
std::string Number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string Describe(const EucLine& line) { return FormatEucLine(line); }

// Reads little-endian whatever the host byte order; the caller keeps offset+3 inside `bytes`,
// which CheckNativeBin ensures by requiring 772 bytes.
float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t bits = uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
                  uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A stored float agrees with the double it was made from when it is that double's nearest float,
// give or take one step for a last-bit difference in the maths library.
bool SameFloat(float got, double want) {
  // The tolerance is twice the gap to the next float toward zero, so at nearest == 0 only an exact
  // match passes, and a NaN on either side never matches.
  const float nearest = static_cast<float>(want);
  if (got == nearest) return true;
  return std::fabs(static_cast<double>(got) - static_cast<double>(nearest)) <=
         2.0 * std::fabs(static_cast<double>(std::nextafter(nearest, 0.0f)) -
                         static_cast<double>(nearest));
}

// Stops at the first NUL or after `size` bytes, so a field filled to its last byte has no
// terminator.
std::string FixedField(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
  std::string text;
  for (size_t i = 0; i < size && bytes[offset + i] != 0; ++i)
    text.push_back(static_cast<char>(bytes[offset + i]));
  return text;
}

// Splits text into lines that must each end in CR LF.
bool SplitCrLf(const std::string& text, std::vector<std::string>* lines, std::string* report) {
  // Stored lines drop their CR LF, so "a\r\n\r\nb\r\n" gives "a", "" and "b"; empty text gives no
  // lines and succeeds, and the report numbers lines from 1.
  size_t start = 0;
  while (start < text.size()) {
    const size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      *report = "line " + std::to_string(lines->size() + 1) + " has no line end";
      return false;
    }
    if (lf == start || text[lf - 1] != '\r') {
      *report = "line " + std::to_string(lines->size() + 1) + " ends in LF without CR";
      return false;
    }
    lines->push_back(text.substr(start, lf - 1 - start));
    start = lf + 1;
  }
  return true;
}

bool ParseLine(const std::string& text, EucLine* line) {
  double v[6];
  const char* p = text.c_str();
  for (int i = 0; i < 6; ++i) {
    char* end = nullptr;
    if (*p == ' ' || *p == '\t' || *p == '\0') return false;  // no blanks, no empty fields
    // strtod would skip leading blanks itself, which is why the test above refuses them; it then
    // takes as much as parses, and what follows must be the comma or, after the sixth value, the
    // end of the text.
    v[i] = std::strtod(p, &end);
    if (end == p) return false;
    p = end;
    if (i < 5) {
      if (*p != ',') return false;
      ++p;
    }
  }
  if (*p != '\0') return false;
  *line = EucLine{v[0], v[1], v[2], v[3], v[4], v[5]};
  return true;
}

}  // namespace

// Needs the 128-byte base block. Bytes 8..9 form a big-endian word of three 5-bit letters, with 1
// meaning 'A', so 0x0443 gives "ABC". Bytes 10..11 are little-endian and printed high byte first,
// so 0x47, 0x23 gives "2347". Only the first descriptor with header 00 00 00 FF supplies the
// serial: its bytes 5..17, up to a 0x0A.
MonitorIdentity IdentityFromEdid(const std::vector<uint8_t>& edid) {
  MonitorIdentity id;
  if (edid.size() < 128) return id;
  const unsigned word = unsigned{edid[8]} << 8 | edid[9];
  for (int shift : {10, 5, 0})
    id.pnpId.push_back(static_cast<char>(((word >> shift) & 0x1F) + '@'));
  char code[8];
  std::snprintf(code, sizeof code, "%02X%02X", edid[11], edid[10]);
  id.pnpId += code;
  for (size_t offset : {54u, 72u, 90u, 108u}) {
    const uint8_t* d = edid.data() + offset;
    if (d[0] != 0 || d[1] != 0 || d[2] != 0 || d[3] != 0xFF) continue;
    for (int i = 5; i < 18 && d[i] != 0x0A; ++i) id.serial.push_back(static_cast<char>(d[i]));
    break;
  }
  return id;
}

std::vector<EucLine> ExpectedEucLines(const PanelModel& panel) {
  std::vector<EucLine> lines;
  const EucLine black = LineOf(panel, NativePatch(0), true);
  for (int i = 0; i < kPatchCount; ++i) {
    if (i == 0 || i == 16 || i == 31 || i == 46)
      lines.push_back(black);  // each series opens with black
    if (i > 0) lines.push_back(LineOf(panel, NativePatch(i), false));
  }
  return lines;
}

std::string FormatEucLine(const EucLine& line) {
  return Number(line.r) + "," + Number(line.g) + "," + Number(line.b) + "," + Number(line.x) + "," +
         Number(line.y) + "," + Number(line.Y);
}

// For want = 0.3127, a difference up to about 3.1e-6 passes, more than the 5e-7 that six-digit
// rounding can cost; the 1e-12 term lets values near zero pass.
bool SameReading(double got, double want) {
  if (std::isnan(want)) return std::isnan(got);
  return std::fabs(got - want) <= 1e-5 * std::fabs(want) + 1e-12;
}

bool CheckEucDat(const std::string& text, const std::vector<EucLine>& expected, int lines,
                 std::string* report) {
  std::vector<std::string> got;
  if (!SplitCrLf(text, &got, report)) return false;
  if (static_cast<int>(got.size()) != lines) {
    *report =
        "euc.dat has " + std::to_string(got.size()) + " lines, expected " + std::to_string(lines);
    return false;
  }
  // Keeps expected[i] in range; it runs only after the count test, so a wrong count is reported
  // first.
  if (lines > static_cast<int>(expected.size())) {
    *report = "more lines asked for than the run can write";
    return false;
  }
  for (int i = 0; i < lines; ++i) {
    EucLine line;
    if (!ParseLine(got[i], &line)) {
      *report = "line " + std::to_string(i + 1) + " is not six comma-separated numbers: \"" +
                got[i] + "\"";
      return false;
    }
    const EucLine& want = expected[i];
    // Patch levels must be exactly equal; only the three readings get a tolerance.
    const bool same = line.r == want.r && line.g == want.g && line.b == want.b &&
                      SameReading(line.x, want.x) && SameReading(line.y, want.y) &&
                      SameReading(line.Y, want.Y);
    if (!same) {
      *report = "line " + std::to_string(i + 1) + " is \"" + got[i] +
                "\", the panel model gives \"" + Describe(want) + "\"";
      return false;
    }
  }
  *report = std::to_string(lines) + " lines, each equal to the panel model within rounding";
  return true;
}

// The covered bytes plus the checksum total a multiple of 256: a low sum byte of 0x34 gives 0xCC,
// and a low byte of 0 gives 0x100, which the cast turns into 0.
uint8_t NativeChecksumOf(const std::vector<uint8_t>& bytes) {
  unsigned sum = 0;
  for (size_t i = 0; i < kCoveredBytes && i < bytes.size(); ++i) sum += bytes[i];
  return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

bool CheckNativeBin(const std::vector<uint8_t>& bytes, const std::vector<EucLine>& expected,
                    const MonitorIdentity& identity, std::string* report) {
  if (bytes.size() != kNativeRecordSize) {
    *report = "native.bin has " + std::to_string(bytes.size()) + " bytes, expected 772";
    return false;
  }
  if (expected.size() != static_cast<size_t>(kEucLineCount)) {
    *report = "the expected readings are incomplete";
    return false;
  }
  // Record series in offset order, with the file line of each series' first colour patch.
  struct Series {
    const char* name;
    size_t offset;
    int firstLine;
  };
  const Series series[] = {{"red", 0, 17}, {"green", 180, 33}, {"blue", 360, 49}, {"grey", 540, 1}};
  auto entryMatches = [&](size_t offset, const EucLine& want, const std::string& what) {
    const double values[3] = {want.x, want.y, want.Y};
    static const char* const kField[3] = {"x", "y", "Y"};
    for (int k = 0; k < 3; ++k) {
      const float got = FloatAt(bytes, offset + 4 * k);
      if (!SameFloat(got, values[k])) {
        *report = what + " " + kField[k] + " at offset " + std::to_string(offset + 4 * k) + " is " +
                  Number(got) + ", the panel model gives " + Number(values[k]);
        return false;
      }
    }
    return true;
  };
  for (const Series& s : series) {
    for (int i = 0; i < kSeriesLength; ++i) {
      const std::string what = std::string(s.name) + " entry " + std::to_string(i);
      if (!entryMatches(s.offset + 12 * i, expected[s.firstLine + i], what)) return false;
    }
  }
  if (!entryMatches(720, expected[0], "black")) return false;
  const std::string serial = FixedField(bytes, kSerialOffset, kSerialSize);
  // The serial is cut to 20 bytes; a shorter one must be followed by zeros up to offset 751, while
  // a full-length one leaves no padding.
  const std::string wantSerial = identity.serial.substr(0, kSerialSize);
  if (serial != wantSerial) {
    *report = "serial number is \"" + serial + "\", the monitor's EDID has \"" + wantSerial + "\"";
    return false;
  }
  for (size_t i = kSerialOffset + wantSerial.size(); i < kSerialOffset + kSerialSize; ++i) {
    if (bytes[i] != 0) {
      *report = "serial-number padding at offset " + std::to_string(i) + " is not zero";
      return false;
    }
  }
  const std::string pnp = FixedField(bytes, kPnpOffset, kPnpSize);
  const std::string wantPnp = identity.pnpId.substr(0, kPnpSize);
  if (pnp != wantPnp) {
    *report = "PnP id is \"" + pnp + "\", the monitor's EDID gives \"" + wantPnp + "\"";
    return false;
  }
  const int32_t count = static_cast<int32_t>(
      uint32_t{bytes[kCountOffset]} | uint32_t{bytes[kCountOffset + 1]} << 8 |
      uint32_t{bytes[kCountOffset + 2]} << 16 | uint32_t{bytes[kCountOffset + 3]} << 24);
  if (count != kSeriesLength) {
    *report = "entry count at offset 760 is " + std::to_string(count) + ", expected 15";
    return false;
  }
  const uint8_t want = NativeChecksumOf(bytes);
  if (bytes[kChecksumOffset] != want) {
    *report = "checksum at offset 764 is " + std::to_string(bytes[kChecksumOffset]) +
              ", bytes 0..731 need " + std::to_string(want);
    return false;
  }
  for (size_t i = kChecksumOffset + 1; i < kNativeRecordSize; ++i) {
    if (bytes[i] != 0) {
      *report = "reserved byte at offset " + std::to_string(i) + " is not zero";
      return false;
    }
  }
  char checksum[8];
  std::snprintf(checksum, sizeof checksum, "0x%02X", bytes[kChecksumOffset]);
  *report = "772 bytes, serial \"" + serial + "\", PnP id \"" + pnp +
            "\", 15 entries per series, checksum " + checksum +
            " valid, 61 readings equal to the panel model";
  return true;
}

// Only the first meter counts; its monitor field indexes lab.Monitors(), and an index past the end
// gives null, as a lab without meters does.
const LabMonitor* MeteredMonitor(const LabFile& lab) {
  if (lab.meters.empty()) return nullptr;
  const std::vector<const LabMonitor*> monitors = lab.Monitors();
  const uint32_t index = lab.meters.front().monitor;
  return index < monitors.size() ? monitors[index] : nullptr;
}
