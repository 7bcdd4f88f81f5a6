/*
 * Tests the checks that compare a run's output files with what the default lab's metered monitor
 * should read. Helpers build the 64 expected readings from the monitor's panel model and render
 * them as CRLF-ended euc.dat text. They also lay the readings out as a native binary record with
 * little-endian floats, identity fields, an entry count and a checksum. The tests feed CheckEucDat
 * and CheckNativeBin good inputs and damaged copies, and each fault must be refused with a report
 * naming where it is. Identity from the EDID, the reading tolerance of SameReading and the
 * checksum rule are tested directly.
 */
#include "sim/labcheck/output_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lab_test_paths.h"

namespace {

// EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function returning a value.
// On failure an empty lab comes back and later checks fail on it.
LabFile DefaultLab() {
  LabFile lab;
  std::string error;
  EXPECT_TRUE(LoadLabFile(SourcePath("sim/labs/default.json"), &lab, &error)) << error;
  return lab;
}

std::vector<EucLine> DefaultLines() {
  const LabFile lab = DefaultLab();
  const LabMonitor* monitor = MeteredMonitor(lab);
  EXPECT_NE(nullptr, monitor);
  // Without a metered monitor an empty list is returned, so callers fail on size or index checks
  // instead of dereferencing null.
  return monitor != nullptr ? ExpectedEucLines(PanelModel(monitor->panel)) : std::vector<EucLine>();
}

// At most count lines and never past the list's end. Every line ends in CRLF, the last one
// included, which the "no last line end" fault case relies on.
std::string EucText(const std::vector<EucLine>& lines, size_t count) {
  std::string text;
  for (size_t i = 0; i < count && i < lines.size(); ++i) text += FormatEucLine(lines[i]) + "\r\n";
  return text;
}

// Stores the float's bits least significant byte first, so the record is little-endian on any
// host; for example, 1.0f becomes 00 00 80 3F.
void PutFloat(std::vector<uint8_t>* bytes, size_t offset, double value) {
  const float f = static_cast<float>(value);
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  for (int i = 0; i < 4; ++i) (*bytes)[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// A record written straight from the layout: series red, green, blue, grey, then black, the
// identity, the count and the checksum.
std::vector<uint8_t> Record(const std::vector<EucLine>& lines, const MonitorIdentity& id) {
  // Layout: series s starts at 180*s and entry i at 12*i inside it, with x, y and Y as 4-byte
  // floats, so four series of 15 fill bytes 0 to 719. Black takes 720 to 731, the serial 732 to
  // 751, the PnP id 752 to 759, the count goes at 760 and the checksum at 764. All other bytes
  // stay zero.
  std::vector<uint8_t> bytes(kNativeRecordSize, 0);
  const int firstLine[4] = {17, 33, 49, 1};
  for (int s = 0; s < 4; ++s) {
    for (int i = 0; i < 15; ++i) {
      const EucLine& l = lines[firstLine[s] + i];
      const size_t at = 180 * s + 12 * i;
      PutFloat(&bytes, at, l.x);
      PutFloat(&bytes, at + 4, l.y);
      PutFloat(&bytes, at + 8, l.Y);
    }
  }
  PutFloat(&bytes, 720, lines[0].x);
  PutFloat(&bytes, 724, lines[0].y);
  PutFloat(&bytes, 728, lines[0].Y);
  // Copies are capped at the field sizes; a shorter serial leaves zero padding behind it.
  std::memcpy(bytes.data() + 732, id.serial.data(), std::min<size_t>(id.serial.size(), 20));
  std::memcpy(bytes.data() + 752, id.pnpId.data(), std::min<size_t>(id.pnpId.size(), 8));
  bytes[760] = 15;
  // Set last because the checksum is computed over the finished record.
  bytes[764] = NativeChecksumOf(bytes);
  return bytes;
}

TEST(OutputCheck, IdentityComesFromTheMeteredMonitorsEdid) {
  const LabFile lab = DefaultLab();
  const LabMonitor* monitor = MeteredMonitor(lab);
  ASSERT_NE(nullptr, monitor);
  const MonitorIdentity id = IdentityFromEdid(monitor->edid);
  EXPECT_EQ("EIZ2347", id.pnpId);  // "EIZ", product code 9031 = 0x2347
  EXPECT_EQ("25571084", id.serial);

  // A lab with no meter, or with a meter pointing at monitor 5, which the default lab lacks, has
  // no metered monitor.
  LabFile noMeter = lab;
  noMeter.meters.clear();
  EXPECT_EQ(nullptr, MeteredMonitor(noMeter));
  LabFile farMeter = lab;
  farMeter.meters.front().monitor = 5;
  EXPECT_EQ(nullptr, MeteredMonitor(farMeter));
}

TEST(OutputCheck, ExpectedLinesFollowTheRunsOrder) {
  // Four series of 16, each opening with black: grey at 0, red at 16, green at 32, blue at 48.
  // Levels run 17*i for i from 1 to 15, so entry 15 is 255.
  const std::vector<EucLine> lines = DefaultLines();
  ASSERT_EQ(64u, lines.size());
  for (int blackLine : {0, 16, 32, 48}) {
    SCOPED_TRACE(blackLine);
    EXPECT_EQ(0, lines[blackLine].r + lines[blackLine].g + lines[blackLine].b);
    EXPECT_EQ(lines[0].Y, lines[blackLine].Y);
    EXPECT_NEAR(0.25, lines[blackLine].Y, 1e-9);  // the default panel's black luminance
  }
  for (int i = 1; i < 16; ++i) {
    EXPECT_EQ(17 * i, lines[i].r);
    EXPECT_EQ(17 * i, lines[i].g);
    EXPECT_EQ(17 * i, lines[i].b);
    EXPECT_EQ(17 * i, lines[16 + i].r);
    EXPECT_EQ(0, lines[16 + i].g + lines[16 + i].b);
    EXPECT_EQ(17 * i, lines[32 + i].g);
    EXPECT_EQ(17 * i, lines[48 + i].b);
  }
  EXPECT_NEAR(180.0, lines[15].Y, 1e-9);  // white
  EXPECT_NEAR(0.3134, lines[15].x, 1e-9);
  EXPECT_NEAR(0.3291, lines[15].y, 1e-9);
}

TEST(OutputCheck, EucDatAsTheRunWritesItPasses) {
  const std::vector<EucLine> lines = DefaultLines();
  std::string report;
  // A partial run passes when only that many lines are wanted: 20 of 20, or none with empty text.
  EXPECT_TRUE(CheckEucDat(EucText(lines, 64), lines, 64, &report)) << report;
  EXPECT_TRUE(CheckEucDat(EucText(lines, 20), lines, 20, &report)) << report;
  EXPECT_TRUE(CheckEucDat("", lines, 0, &report)) << report;
}

TEST(OutputCheck, EucDatFaultsAreFound) {
  const std::vector<EucLine> lines = DefaultLines();
  const std::string good = EucText(lines, 64);
  const std::string second = FormatEucLine(lines[1]);
  auto replaceSecond = [&](const std::string& with) {
    std::string text = good;
    text.replace(text.find(second), second.size(), with);
    return text;
  };
  EucLine off = lines[1];
  off.Y *= 1.0001;  // beyond six significant digits
  EucLine wrongLevel = lines[1];
  wrongLevel.g = 18;
  const struct {
    const char* name;
    std::string text;
    int lines;
    const char* reportHas;
  } cases[] = {
      {"one line short", EucText(lines, 63), 64, "63 lines"},
      {"one line more", good + FormatEucLine(lines[0]) + "\r\n", 64, "65 lines"},
      {"luminance off", replaceSecond(FormatEucLine(off)), 64, "line 2 "},
      {"level off", replaceSecond(FormatEucLine(wrongLevel)), 64, "line 2 "},
      {"a blank", replaceSecond(" " + second), 64, "line 2 "},
      {"five fields", replaceSecond(second.substr(0, second.rfind(','))), 64, "line 2 "},
      {"LF only", good.substr(0, good.size() - 2) + "\n", 64, "line 64 ends in LF"},
      {"no last line end", good.substr(0, good.size() - 2), 64, "line 64 has no line end"},
      {"more lines wanted than a run has", good + good, 128, "more lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string report;
    EXPECT_FALSE(CheckEucDat(c.text, lines, c.lines, &report));
    EXPECT_NE(std::string::npos, report.find(c.reportHas)) << report;
  }
}

// 0.313401 and 0.3134012 match, but 0.3135 and 0.3134 do not. Zero against 1e-9 also differs, so a
// tiny absolute gap near zero is not forgiven.
TEST(OutputCheck, SixSignificantDigitsAreWithinRounding) {
  const struct {
    double got, want;
    bool same;
  } cases[] = {
      {0.313401, 0.3134012, true}, {179.999, 179.99949, true}, {0.25, 0.25, true},
      {0.3135, 0.3134, false},     {180.01, 180.0, false},     {0.0, 1e-9, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.same, SameReading(c.got, c.want)) << c.got << " vs " << c.want;
}

TEST(OutputCheck, NativeChecksumIsTheComplementOfTheReadingBytes) {
  std::vector<uint8_t> bytes(kNativeRecordSize, 0);
  PutFloat(&bytes, 0, 0.64);
  PutFloat(&bytes, 4, 0.34);
  PutFloat(&bytes, 8, 12.5);
  EXPECT_EQ(185, NativeChecksumOf(bytes));  // the bytes add up to 839
  std::vector<uint8_t> black(kNativeRecordSize, 0);
  PutFloat(&black, 720, 1.0);
  // 1.0f is bytes 00 00 80 3F, which add up to 191, and 256 - 191 = 65. Likewise 839 leaves 71
  // after dividing by 256, and 256 - 71 = 185. Readings plus checksum therefore sum to a multiple
  // of 256.
  EXPECT_EQ(65, NativeChecksumOf(black));
  black[740] = 9;  // identity bytes are not covered
  EXPECT_EQ(65, NativeChecksumOf(black));
}

TEST(OutputCheck, NativeRecordOfTheRunPasses) {
  const std::vector<EucLine> lines = DefaultLines();
  const MonitorIdentity id{"EIZ2347", "25571084"};
  std::string report;
  EXPECT_TRUE(CheckNativeBin(Record(lines, id), lines, id, &report)) << report;
  EXPECT_NE(std::string::npos, report.find("serial \"25571084\"")) << report;
  // A 20-character serial fills its field with no terminator.
  const MonitorIdentity full{"EIZ2347", "ABCDEFGHIJKLMNOPQRST"};
  // 20 characters fill the serial field exactly with no terminator, and that must still be read
  // correctly.
  EXPECT_TRUE(CheckNativeBin(Record(lines, full), lines, full, &report)) << report;
}

TEST(OutputCheck, NativeRecordFaultsAreFound) {
  const std::vector<EucLine> lines = DefaultLines();
  const MonitorIdentity id{"EIZ2347", "25571084"};
  const std::vector<uint8_t> good = Record(lines, id);
  // With fixChecksum the stored checksum is recomputed, so a changed reading shows up as a value
  // fault. Without it the old byte stays, which is how "reading without checksum" becomes a
  // checksum fault.
  auto edited = [&](std::function<void(std::vector<uint8_t>*)> edit, bool fixChecksum) {
    std::vector<uint8_t> bytes = good;
    edit(&bytes);
    if (fixChecksum) bytes[764] = NativeChecksumOf(bytes);
    return bytes;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reportHas;
  } cases[] = {
      {"short", std::vector<uint8_t>(good.begin(), good.end() - 1), "771 bytes"},
      {"red entry 3 Y", edited([](auto* b) { PutFloat(b, 12 * 3 + 8, 1.0); }, true),
       "red entry 3 Y"},
      {"grey entry 14 x", edited([](auto* b) { PutFloat(b, 540 + 12 * 14, 0.5); }, true),
       "grey entry 14 x"},
      {"black Y", edited([](auto* b) { PutFloat(b, 728, 0.3); }, true), "black Y"},
      {"series swapped",
       edited([&](auto* b) { std::memcpy(b->data(), good.data() + 180, 180); }, true),
       "red entry 0"},
      {"serial", edited([](auto* b) { (*b)[733] = 'X'; }, false), "serial number"},
      {"serial padding", edited([](auto* b) { (*b)[745] = 'X'; }, false), "serial-number padding"},
      {"PnP id", edited([](auto* b) { (*b)[752] = 'X'; }, false), "PnP id"},
      {"count", edited([](auto* b) { (*b)[760] = 14; }, false), "entry count"},
      {"checksum", edited([](auto* b) { (*b)[764] ^= 1; }, false), "checksum"},
      {"reading without checksum", edited([](auto* b) { (*b)[0] ^= 1; }, false), "checksum"},
      {"reserved", edited([](auto* b) { (*b)[770] = 1; }, false), "reserved byte at offset 770"},
  };
  // Offsets follow the layout: red entry 3 Y is 44, grey entry 14 x is 708, and 745 lies in the
  // serial's padding past its 8 characters. The swap copies green's first 180 bytes over red, so
  // the fault shows at red entry 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string report;
    EXPECT_FALSE(CheckNativeBin(c.bytes, lines, id, &report));
    EXPECT_NE(std::string::npos, report.find(c.reportHas)) << report;
  }
  std::string report;
  // A good record still fails when the expected identity differs, whether in the PnP id or in a
  // serial one character short.
  EXPECT_FALSE(CheckNativeBin(good, lines, MonitorIdentity{"EIZ2348", "25571084"}, &report));
  EXPECT_FALSE(CheckNativeBin(good, lines, MonitorIdentity{"EIZ2347", "2557108"}, &report));
}

}  // namespace
