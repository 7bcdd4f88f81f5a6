/*
 * Reads a lab JSON text into a LabFile through the LabJson reader, one Read function per section,
 * checking ranges, required keys and duplicates as it goes. ParseLabFile fills a local LabFile and
 * moves it into the caller's only when every read succeeded. A failed parse therefore leaves the
 * caller's lab as it was. LoadLabFile adds reading the file and settling the trace path. Some
 * sections depend on earlier ones: GPUs are read before the ADL display maps, which look GPUs up,
 * and before meters and service panels, which count monitors.
 */
#include "sim/lab/lab_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "sim/lab/lab_json.h"

namespace {

constexpr size_t kMaxText = 1024;
// 128 × 256 = 32768 bytes, the most "edid_bytes" may give.
constexpr size_t kMaxEdidBytes = kLabEdidBlockSize * 256;

void ReadXy(LabJson& j, const char* key, double* xy) {
  j.Doubles(key, 2, 0.0, 1.0, xy);
  if (j.Has(key) && (xy[1] <= 0.0 || xy[0] + xy[1] > 1.0))
    j.Fail(key, "not a chromaticity (y > 0, x + y <= 1)");
}

// UintAs only bounds the year from above, and CheckEdidFields adds the lower bound and the letter
// check. Its "name: at most 13 characters" becomes the field path plus ".name" with the message
// "at most 13 characters"; the +2 skips the colon and the space.
EdidFields ReadEdidFields(LabJson j) {
  EdidFields f;
  j.String("pnp_id", 3, &f.pnpId);
  j.UintAs("product_code", &f.productCode, 0xFFFF);
  j.UintAs("serial_number", &f.serialNumber, 0xFFFFFFFFu);
  j.String("name", 13, &f.name);
  j.String("serial_text", 13, &f.serialText);
  j.UintAs("week", &f.week, 255);
  j.UintAs("year", &f.year, 2245);
  j.UintAs("version", &f.version, 255);
  j.UintAs("revision", &f.revision, 255);
  ReadXy(j, "red", f.red);
  ReadXy(j, "green", f.green);
  ReadXy(j, "blue", f.blue);
  ReadXy(j, "white", f.white);
  j.UintAs("extension_blocks", &f.extensionBlocks, 3);
  j.Bool("damaged_header", &f.damagedHeader);
  j.Bool("bad_checksum", &f.badChecksum);
  j.Finish();
  std::string error;
  if (!CheckEdidFields(f, &error))
    throw LabFieldError(j.path() + "." + error.substr(0, error.find(':')),
                        error.substr(error.find(':') + 2));
  return f;
}

// Example: "2.2" gives major 2 and minor 2. Seven characters are enough for "255.255". The digits
// check bounds each part to three digits before stoul, so the conversion cannot overflow.
void ReadMccsVersion(LabJson& j, LabMonitor* m) {
  std::string text;
  j.String("mccs_version", 7, &text);
  if (!j.Has("mccs_version")) return;
  const size_t dot = text.find('.');
  const auto digits = [](const std::string& s) {
    return !s.empty() && s.size() <= 3 && s.find_first_not_of("0123456789") == std::string::npos &&
           std::stoul(s) <= 255;
  };
  if (dot == std::string::npos || !digits(text.substr(0, dot)) || !digits(text.substr(dot + 1))) {
    j.Fail("mccs_version", "expected major.minor, each 0..255");
  }
  m->mccsMajor = static_cast<uint8_t>(std::stoul(text.substr(0, dot)));
  m->mccsMinor = static_cast<uint8_t>(std::stoul(text.substr(dot + 1)));
}

// The allowed values of a code, as the Intel driver's MCCS query lists them: more than its
// record has room for are allowed, so that a lab can show what the back-end does with them.
void ReadVcpValues(LabJson& e, uint8_t code, LabMonitor* m) {
  if (!e.Has("values")) return;
  std::vector<uint32_t> values;
  e.Uints("values", 255, 255, &values, 0);
  m->vcpValues[code].assign(values.begin(), values.end());
}

// The Intel driver's answers to the supported-code list.
void ReadIgfxCodeList(LabJson& j, LabMonitor* m) {
  j.UintAs("igfx_duplicate_codes", &m->igfxDuplicateCodes, 255);
  j.Bool("igfx_duplicate_identical", &m->igfxDuplicateIdentical);
  if (m->igfxDuplicateCodes > 0 && m->vcp.empty())
    j.Fail("igfx_duplicate_codes", "needs a vcp table whose first code is named twice");
}

// A code is required, and each code is compared with the entries read before it, so a repeated
// code is rejected on its second appearance.
void ReadVcp(LabJson& j, LabMonitor* m) {
  for (LabJson& e : j.Objects("vcp")) {
    LabVcpEntry v;
    if (!e.Has("code")) e.Fail("code", "missing");
    e.UintAs("code", &v.code, 255);
    e.UintAs("type", &v.type, 255);
    e.UintAs("maximum", &v.maximum, 0xFFFF);
    e.UintAs("current", &v.current, 0xFFFF);
    ReadVcpValues(e, v.code, m);
    e.Finish();
    for (const LabVcpEntry& other : m->vcp) {
      if (other.code == v.code) e.Fail("code", "VCP code listed twice");
    }
    m->vcp.push_back(v);
  }
}

void ReadTables(LabJson& j, LabMonitor* m) {
  for (LabJson& t : j.Objects("tables")) {
    uint8_t code = 0;
    if (!t.Has("code")) t.Fail("code", "missing");
    t.UintAs("code", &code, 255);
    std::vector<uint8_t> data;
    std::string text;
    t.String("text", 255, &text);
    t.HexBytes("bytes", 255, &data);
    // Equal Has results mean both keys or neither, and either case is rejected.
    if (t.Has("text") == t.Has("bytes")) t.Fail("text", "give either text or bytes");
    // Text is stored as its raw bytes, with no terminator added.
    if (t.Has("text")) data.assign(text.begin(), text.end());
    t.Finish();
    if (m->tables.count(code) != 0) t.Fail("code", "table listed twice");
    m->tables[code] = data;
  }
}

// "bad_checksum" becomes one of two flags, so "never" leaves both false. Six characters fit
// "always".
void ReadFaults(LabJson j, LabDdcFaults* f) {
  j.Bool("no_answer", &f->noAnswer);
  j.UintAs("answer_from_attempt", &f->answerFromAttempt, 1000);
  if (f->answerFromAttempt == 0) j.Fail("answer_from_attempt", "expected an integer 1..1000");
  j.Bool("wrong_code", &f->wrongCode);
  j.Bool("result_code_1", &f->resultCodeOne);
  std::string checksum = "never";
  j.String("bad_checksum", 6, &checksum);
  if (checksum == "once")
    f->badChecksumOnce = true;
  else if (checksum == "always")
    f->badChecksumAlways = true;
  else if (checksum != "never")
    j.Fail("bad_checksum", "expected \"never\", \"once\" or \"always\"");
  j.Bool("corrupt_length", &f->corruptLength);
  j.Bool("endless_capabilities", &f->endlessCapabilities);
  j.Finish();
}

// Each primary becomes the column (x/y, 1, z/y), that is, its XYZ with Y = 1. Primaries on one
// line in the xy plane make these columns dependent and the determinant zero. Example: red 0.64,
// 0.33 gives 1.939, 1, 0.091.
void CheckPrimaries(const LabJson& j, const LabPanel& p) {
  const double* c[3] = {p.red, p.green, p.blue};
  double m[9];
  for (int i = 0; i < 3; ++i) {
    m[0 + i] = c[i][0] / c[i][1];
    m[3 + i] = 1.0;
    m[6 + i] = (1.0 - c[i][0] - c[i][1]) / c[i][1];
  }
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  if (std::fabs(det) < 1e-9) j.Fail("red", "the primaries lie on one line");
}

// ReadMonitor has already copied the EDID's chromaticities into the panel, so keys given here
// replace them and absent keys keep them.
void ReadPanel(LabJson j, LabPanel* p) {
  ReadXy(j, "red", p->red);
  ReadXy(j, "green", p->green);
  ReadXy(j, "blue", p->blue);
  ReadXy(j, "white", p->white);
  CheckPrimaries(j, *p);
  // Gamma is either one number for all three channels or an array of three. Double is tried first,
  // and its LabFieldError sends the reading to Doubles.
  if (j.Has("gamma")) {
    double g = 0;
    try {
      j.Double("gamma", 0.1, 10.0, &g);
      p->gamma[0] = p->gamma[1] = p->gamma[2] = g;
    } catch (const LabFieldError&) {
      j.Doubles("gamma", 3, 0.1, 10.0, p->gamma);
    }
  }
  j.Double("black_luminance", 0.0, 10000.0, &p->blackLuminance);
  j.Double("white_luminance", 0.0, 10000.0, &p->whiteLuminance);
  if (!(p->whiteLuminance > p->blackLuminance))
    j.Fail("white_luminance", "must lie above black_luminance");
  for (LabJson& o : j.Objects("overrides")) {
    LabPanelOverride v;
    double rgb[3] = {0, 0, 0};
    // Both "rgb" and "xyz" are required, and the message names whichever of them is missing.
    if (!o.Has("rgb") || !o.Has("xyz")) o.Fail(o.Has("rgb") ? "xyz" : "rgb", "missing");
    o.Doubles("rgb", 3, 0, 255, rgb);
    for (int i = 0; i < 3; ++i) {
      // JSON numbers arrive as doubles, so whole values are checked before the cast to bytes.
      if (rgb[i] != std::floor(rgb[i])) o.Fail("rgb", "expected 3 integers 0..255");
      v.rgb[i] = static_cast<uint8_t>(rgb[i]);
    }
    o.Doubles("xyz", 3, 0, 100000, v.xyz);
    o.Finish();
    p->overrides.push_back(v);
  }
  // The presence of the "noise" object alone turns noise on, and its fields only tune it.
  if (j.Has("noise")) {
    LabJson n = j.Object("noise");
    p->noise = true;
    n.UintAs("seed", &p->noiseSeed, 0xFFFFFFFFu);
    n.Double("amplitude", 0.0, 0.5, &p->noiseAmplitude);
    n.Finish();
  }
  j.Finish();
}

// A monitor sends its EDID in whole blocks of 128 bytes; a part block is a mistake in the lab.
void ReadEdidBytes(LabJson& j, LabMonitor* m) {
  // Example: 256 bytes pass as two blocks, and 200 bytes fail.
  if (!j.Has("edid_bytes")) return;
  j.HexBytes("edid_bytes", kMaxEdidBytes, &m->edid);
  if (m->edid.size() % kLabEdidBlockSize != 0) {
    j.Fail("edid_bytes", "expected whole blocks of " + std::to_string(kLabEdidBlockSize) +
                             " bytes, got " + std::to_string(m->edid.size()));
  }
}

LabMonitor ReadMonitor(LabJson j) {
  LabMonitor m;
  // Exactly one of the two EDID sources must be given. When "edid" is given, ReadEdidBytes below
  // returns at once.
  if (j.Has("edid") == j.Has("edid_bytes")) j.Fail("edid", "give either edid or edid_bytes");
  if (j.Has("edid")) {
    const EdidFields f = ReadEdidFields(j.Object("edid"));
    m.edid = BuildEdid(f);
    for (int i = 0; i < 2; ++i) {  // the panel's chromaticities default to the EDID's
      m.panel.red[i] = f.red[i];
      m.panel.green[i] = f.green[i];
      m.panel.blue[i] = f.blue[i];
      m.panel.white[i] = f.white[i];
    }
  }
  ReadEdidBytes(j, &m);
  ReadMccsVersion(j, &m);
  ReadVcp(j, &m);
  ReadIgfxCodeList(j, &m);
  j.String("capabilities", kMaxText * 4, &m.capabilities);
  ReadTables(j, &m);
  j.Bool("ddcci", &m.ddcci);
  ReadFaults(j.Object("faults"), &m.faults);
  ReadPanel(j.Object("panel"), &m.panel);
  j.Finish();
  return m;
}

void ReadAdlOutput(LabJson j, LabAdlOutput* adl) {
  j.Int32("logical_adapter", &adl->logicalAdapter);
  if (adl->logicalAdapter < -1 || adl->logicalAdapter > 63)
    j.Fail("logical_adapter", "expected an integer -1..63");
  // The current field value is the default, so an absent "mapped" keeps whatever LabAdlOutput
  // starts with.
  bool mapped = adl->mapped == 1;
  if (j.Has("mapped")) {
    j.Bool("mapped", &mapped);
    adl->mapped = mapped ? 1 : 0;
  }
  j.Int32("display_type", &adl->displayType);
  j.Int32("same_edid_as", &adl->sameEdidAs);
  if (adl->sameEdidAs < -1 || adl->sameEdidAs > 0xFFFF)
    j.Fail("same_edid_as", "expected an output id 0..65535");
  double caps[2] = {0, 0};
  j.Doubles("gamut_caps", 2, 0, 0x7FFFFFFF, caps);
  for (int i = 0; i < 2; ++i) {
    if (caps[i] != std::floor(caps[i])) j.Fail("gamut_caps", "expected 2 integers");
    adl->gamutCaps[i] = static_cast<int32_t>(caps[i]);
  }
  j.Int32("color_temperature_source", &adl->colorTemperatureSource);
  j.Finish();
}

LabAdlFailure ReadAdlFailure(LabJson j) {
  LabAdlFailure f;
  j.String("entry", 64, &f.entry);
  // rfind from position 0 is a prefix test, so only names that begin with "ADL_" pass.
  if (f.entry.rfind("ADL_", 0) != 0) j.Fail("entry", "expected an ADL entry name (ADL_...)");
  j.Int32("adapter", &f.adapter);
  j.Int32("display", &f.display);
  j.Int32("block", &f.block);
  j.Bool("writes_only", &f.writesOnly);
  j.UintAs("times", &f.times, 1000000);
  j.UintAs("overcount", &f.overcount, 1000000);
  j.Finish();
  return f;
}

// The GPU `adapter` names among the lab's AMD GPUs, or null.
const LabGpu* AmdGpu(const LabFile& lab, int32_t adapter) {
  int32_t index = 0;
  for (const LabGpu& g : lab.gpus) {
    if (g.vendor == "amd" && index++ == adapter) return &g;
  }
  return nullptr;
}

LabAdlDisplayMap ReadAdlDisplayMap(LabJson j, const LabFile& lab) {
  LabAdlDisplayMap m;
  j.Int32("adapter", &m.adapter);
  const LabGpu* gpu = AmdGpu(lab, m.adapter);
  if (gpu == nullptr) j.Fail("adapter", "no AMD GPU of the lab has this ADL adapter index");
  // 1 to 8 output ids are read, each of which must be an output of the GPU named by "adapter".
  j.Uints("targets", 8, 0xFFFF, &m.targets, 0);
  if (m.targets.empty()) j.Fail("targets", "expected 1 to 8 output ids");
  for (uint32_t id : m.targets) {
    bool found = false;
    for (const LabOutput& o : gpu->outputs) found = found || o.id == id;
    if (!found) j.Fail("targets", "output " + std::to_string(id) + " is not on that GPU");
  }
  j.Bool("clone", &m.clone);
  j.Finish();
  return m;
}

// "code" is accepted only for record "mccs", and "delivered" only with hresult 0, method 43 and
// record "i2c" or "mccs", up to 256 entries. A switch with hresult 0 must carry a driver error or
// a delivered count. delivered is read before that check, so a given count satisfies it.
LabIgfxFailure ReadIgfxFailure(LabJson j) {
  LabIgfxFailure f;
  if (!j.Has("method")) j.Fail("method", "missing");
  j.Int32("method", &f.method);
  if (f.method < 3 || f.method > 46) j.Fail("method", "expected a CUI method 3..46");
  if (j.Has("monitor")) {
    uint64_t id = 0;
    j.Uint("monitor", 0xFFFFFFFFu, &id);
    // The monitor id is read as 0..0xFFFFFFFF and widened, so it always ends up non-negative here.
    f.monitor = static_cast<int64_t>(id);
  }
  j.Int32("block", &f.block);
  j.String("record", 32, &f.record);
  if (!f.record.empty() && f.record != "edid" && f.record != "i2c" && f.record != "csc" &&
      f.record != "mccs" && !IsIgfxViewRecord(f.record))
    j.Fail("record", "expected \"edid\", \"i2c\", \"csc\", \"mccs\" or a view record");
  if (j.Has("code")) {
    if (f.record != "mccs") j.Fail("code", "only for record \"mccs\"");
    j.UintAs("code", &f.code, 255);
  }
  j.Int32("hresult", &f.hresult);
  j.UintAs("error", &f.error, 0xFFFFFFFFu);
  j.UintAs("times", &f.times, 1000000);
  if (j.Has("delivered")) {
    if (f.hresult != 0 || f.method != 43 || (f.record != "i2c" && f.record != "mccs"))
      j.Fail("delivered", "only with \"hresult\": 0, method 43 and record \"i2c\" or \"mccs\"");
    j.UintAs("delivered", &f.delivered, 256);
  }
  if (f.hresult == 0 && f.error == 0 && f.delivered < 0)
    j.Fail("hresult", "0 needs a driver error code or \"delivered\"");
  j.Finish();
  return f;
}

LabGpu ReadGpu(LabJson j) {
  LabGpu g;
  j.String("vendor", 16, &g.vendor);
  if (g.vendor != "nvidia" && g.vendor != "amd" && g.vendor != "intel") {
    j.Fail("vendor", "expected \"nvidia\", \"amd\" or \"intel\"");
  }
  j.String("name", 128, &g.name);
  j.String("adapter_description", 128, &g.adapterDescription);
  j.String("adapter_hardware_id", 200, &g.adapterHardwareId);
  j.UintAs("pci_vendor", &g.pciVendor, 0xFFFF);
  j.UintAs("pci_device", &g.pciDevice, 0xFFFF);
  for (LabJson& o : j.Objects("outputs")) {
    LabOutput out;
    // A clone group of 0 means no group, and outputs of one GPU with the same non-zero group
    // become one adapter in WindowsAdaptersOf.
    o.UintAs("id", &out.id, 0xFFFF);
    o.UintAs("clone_group", &out.cloneGroup, 0xFF);
    if (o.Has("monitor")) {
      out.hasMonitor = true;
      out.monitor = ReadMonitor(o.Object("monitor"));
    }
    ReadAdlOutput(o.Object("adl"), &out.adl);
    o.Finish();
    // Output ids must be unique within a GPU but may repeat across GPUs.
    for (const LabOutput& other : g.outputs) {
      if (other.id == out.id) o.Fail("id", "output id listed twice");
    }
    g.outputs.push_back(out);
  }
  j.Finish();
  return g;
}

LabMeter ReadMeter(LabJson j, size_t monitors) {
  LabMeter m;
  if (!j.Has("type")) j.Fail("type", "missing");
  j.UintAs("type", &m.type, 0xFFFF);
  j.String("serial", 64, &m.serial);
  j.UintAs("fail_at_reading", &m.failAtReading, 1000000);
  j.Int32("error_code", &m.errorCode);
  j.UintAs("integration_ms", &m.integrationMs, 60000);
  j.UintAs("monitor", &m.monitor, 0xFFFF);
  // With no monitors in the lab, any monitor index passes here. ReadServicePanel below always
  // requires an existing monitor.
  if (m.monitor >= monitors && monitors > 0) j.Fail("monitor", "no such monitor in the lab");
  j.Finish();
  return m;
}

LabServicePanel ReadServicePanel(LabJson j, size_t monitors) {
  LabServicePanel p;
  j.UintAs("port", &p.port, 8);
  if (p.port == 0) j.Fail("port", "expected an integer 1..8");
  j.UintAs("monitor", &p.monitor, 0xFFFF);
  if (p.monitor >= monitors) j.Fail("monitor", "no such monitor in the lab");
  j.Finish();
  return p;
}

LabService ReadService(LabJson j) {
  LabService s;
  j.UintAs("ports", &s.ports, 8);
  if (j.Has("enum_reply")) {
    // The flag tells an empty reply apart from no reply.
    s.hasEnumReply = true;
    j.String("enum_reply", 200, &s.enumReply);
  }
  j.Uints("silent_ports", 8, 8, &s.silentPorts);
  j.Uints("hanging_ports", 8, 8, &s.hangingPorts);
  j.Uints("short_reply_ports", 8, 8, &s.shortReplyPorts);
  j.Strings("pipes_off", 3, 16, &s.pipesOff);
  for (const std::string& pipe : s.pipesOff) {
    if (pipe != "message" && pipe != "write" && pipe != "read")
      j.Fail("pipes_off", "expected \"message\", \"write\" or \"read\"");
  }
  j.Finish();
  return s;
}

const char* const kNativeGamutKeys[] = {"Rx", "Ry", "Gx", "Gy", "Bx", "By", "Wx", "Wy"};

// Only the eight gamut keys are read, and their values are kept as text. The lookup goes through
// LabColorspaceLibrary::Value.
LabColorspaceDisplay ReadColorspaceDisplay(LabJson j) {
  LabColorspaceDisplay d;
  if (!j.Has("display")) j.Fail("display", "missing");
  j.UintAs("display", &d.display, 0xFFFF);
  LabJson gamut = j.Object("native_gamut");
  for (const char* key : kNativeGamutKeys) {
    if (!gamut.Has(key)) continue;
    gamut.String(key, 64, &d.nativeGamut[key]);
  }
  gamut.Finish();
  j.Finish();
  return d;
}

LabColorspaceLibrary ReadColorspaceLibrary(LabJson j) {
  LabColorspaceLibrary library;
  j.String("build", 32, &library.build);
  if (library.build != "full" && library.build != "without_entry")
    j.Fail("build", "expected \"full\" or \"without_entry\"");
  for (LabJson& d : j.Objects("displays")) {
    library.displays.push_back(ReadColorspaceDisplay(d));
    for (size_t i = 0; i + 1 < library.displays.size(); ++i) {
      if (library.displays[i].display == library.displays.back().display)
        d.Fail("display", "display listed twice");
    }
  }
  j.Finish();
  return library;
}

// The Intel driver stand-in's views ("igfx_views").
const char* const kIgfxViewRecords[] = {"current_view", "view_configuration", "configuration_list",
                                        "activation", "extended_block"};

// Mode 1, 3 or 5 is accepted. The check also runs when the key is absent, on the field's starting
// value.
void ReadViewMode(LabJson& j, const char* key, uint32_t* mode) {
  j.UintAs(key, mode, 0xFFFFFFFFu);
  if (*mode != 1 && *mode != 3 && *mode != 5) j.Fail(key, "expected a view mode 1, 3 or 5");
}

LabIgfxViewBlock ReadViewBlock(LabJson j) {
  LabIgfxViewBlock b;
  j.UintAs("id", &b.id, 0xFFFFFFFFu);
  j.UintAs("width", &b.width, 0xFFFFFFFFu);
  j.UintAs("height", &b.height, 0xFFFFFFFFu);
  j.UintAs("left", &b.left, 0xFFFFFFFFu);
  j.UintAs("right", &b.right, 0xFFFFFFFFu);
  j.UintAs("top", &b.top, 0xFFFFFFFFu);
  j.UintAs("bottom", &b.bottom, 0xFFFFFFFFu);
  j.Finish();
  return b;
}

LabIgfxConfiguration ReadConfiguration(LabJson j) {
  LabIgfxConfiguration c;
  if (!j.Has("kind")) j.Fail("kind", "missing");
  j.UintAs("kind", &c.kind, 0xFFFFFFFFu);
  j.UintAs("first", &c.first, 0xFFFFFFFFu);
  j.UintAs("second", &c.second, 0xFFFFFFFFu);
  j.Finish();
  return c;
}

void ReadDeviceValues(LabJson& j, LabIgfxViews* v) {
  for (LabJson& d : j.Objects("device_values")) {
    uint32_t id = 0, value = 0;
    if (!d.Has("id")) d.Fail("id", "missing");
    d.UintAs("id", &id, 0xFFFFFFFFu);
    d.UintAs("value", &value, 0xFFFFFFFFu);
    d.Finish();
    if (v->deviceValues.count(id) != 0) d.Fail("id", "device listed twice");
    v->deviceValues[id] = value;
  }
}

void ReadReport(LabJson& j, const char* key, int64_t* out) {
  if (!j.Has(key)) return;
  uint64_t v = 0;
  j.Uint(key, 0xFFFFFFFFu, &v);
  *out = static_cast<int64_t>(v);
}

LabIgfxViews ReadIgfxViews(LabJson j) {
  LabIgfxViews v;
  ReadViewMode(j, "mode", &v.mode);
  std::vector<LabJson> blocks = j.Objects("blocks");
  // "blocks" must have exactly two entries when given. Without it, both blocks keep their
  // defaults.
  if (j.Has("blocks") && blocks.size() != 2) j.Fail("blocks", "expected 2 display blocks, A and B");
  for (size_t i = 0; i < blocks.size(); ++i) v.blocks[i] = ReadViewBlock(blocks[i]);
  for (LabJson& c : j.Objects("configurations")) v.configurations.push_back(ReadConfiguration(c));
  if (v.configurations.size() > LabIgfxViews::kMaxConfigurations)
    j.Fail("configurations", "the list record holds at most 140 entries");
  ReadReport(j, "configuration_count", &v.configurationCount);
  ReadViewMode(j, "after_activation_mode", &v.afterActivationMode);
  ReadDeviceValues(j, &v);
  j.HexBytes("extended_block", LabIgfxViews::kMaxExtendedBlock, &v.extendedBlock);
  ReadReport(j, "extended_size_report", &v.extendedSizeReport);
  ReadReport(j, "extended_data_report", &v.extendedDataReport);
  j.Finish();
  return v;
}

void ReadLab(const nlohmann::json& root, LabFile* lab) {
  LabJson j(root, "");
  j.String("name", 128, &lab->name);
  j.String("trace", kMaxText, &lab->trace);
  for (LabJson& g : j.Objects("gpus")) lab->gpus.push_back(ReadGpu(g));
  for (LabJson& f : j.Objects("adl_failures")) lab->adlFailures.push_back(ReadAdlFailure(f));
  // This records whether the key was present, which an empty list alone could not show.
  lab->adlDisplayMapsGiven = j.Has("adl_display_maps");
  for (LabJson& m : j.Objects("adl_display_maps"))
    lab->adlDisplayMaps.push_back(ReadAdlDisplayMap(m, *lab));
  for (LabJson& f : j.Objects("igfx_failures")) lab->igfxFailures.push_back(ReadIgfxFailure(f));
  // Counts monitors after all GPUs are read, so meters and panels can check their indices.
  const size_t monitors = lab->Monitors().size();
  for (LabJson& m : j.Objects("meters")) lab->meters.push_back(ReadMeter(m, monitors));
  for (LabJson& p : j.Objects("service_panels")) {
    lab->servicePanels.push_back(ReadServicePanel(p, monitors));
    for (size_t i = 0; i + 1 < lab->servicePanels.size(); ++i) {
      if (lab->servicePanels[i].port == lab->servicePanels.back().port)
        p.Fail("port", "port listed twice");
    }
  }
  for (LabJson& f : j.Objects("nvapi_failures")) {
    uint32_t id = 0;
    LabNvapiFailure failure;
    if (!f.Has("id")) f.Fail("id", "missing");
    f.UintAs("id", &id, 0xFFFFFFFFu);
    f.Int32("status", &failure.status);
    if (failure.status == 0) f.Fail("status", "expected a non-zero NVAPI status");
    f.UintAs("after", &failure.after, 1000000);
    f.Finish();
    // A repeated id replaces the failure given earlier for it.
    lab->nvapiFailures[id] = failure;
  }
  j.Bool("nvapi_moves_targets", &lab->nvapiMovesTargets);
  j.Bool("nvapi_changes_target_count", &lab->nvapiChangesTargetCount);
  ReadReport(j, "nvapi_loses_path_after", &lab->nvapiLosesPathAfter);
  if (j.Has("service")) lab->service = ReadService(j.Object("service"));
  if (j.Has("colorspace_library"))
    lab->colorspaceLibrary = ReadColorspaceLibrary(j.Object("colorspace_library"));
  if (j.Has("igfx_views")) lab->igfxViews = ReadIgfxViews(j.Object("igfx_views"));
  if (j.Has("drivers")) {
    j.Strings("drivers", 8, 32, &lab->drivers);
  } else {
    // Without "drivers", each vendor is listed once in GPU order, plus "service" when there are
    // service panels. Example: GPUs nvidia, intel, nvidia give "nvidia", "intel".
    for (const LabGpu& g : lab->gpus) {
      if (std::find(lab->drivers.begin(), lab->drivers.end(), g.vendor) == lab->drivers.end())
        lab->drivers.push_back(g.vendor);
    }
    if (!lab->servicePanels.empty()) lab->drivers.push_back("service");
  }
  j.Finish();
}

}  // namespace

// Lists monitors GPU by GPU and output by output, ignoring clone groups, unlike WindowsMonitorsOf.
// Example: outputs 0 and 2 in group 1 with output 1 ungrouped give 0, 1, 2 here but 0, 2, 1 there.
std::vector<const LabMonitor*> LabFile::Monitors() const {
  std::vector<const LabMonitor*> list;
  for (const LabGpu& g : gpus) {
    for (const LabOutput& o : g.outputs) {
      if (o.hasMonitor) list.push_back(&o.monitor);
    }
  }
  return list;
}

const std::string* LabColorspaceLibrary::Value(uint32_t display, const std::string& section,
                                               const std::string& key) const {
  // Only the "NativeGamut" section is answered. The first display with the number decides, and a
  // key it lacks gives null.
  if (section != "NativeGamut") return nullptr;
  for (const LabColorspaceDisplay& d : displays) {
    if (d.display != display) continue;
    const auto it = d.nativeGamut.find(key);
    return it == d.nativeGamut.end() ? nullptr : &it->second;
  }
  return nullptr;
}

bool IsIgfxViewRecord(const std::string& name) {
  return std::find(std::begin(kIgfxViewRecords), std::end(kIgfxViewRecords), name) !=
         std::end(kIgfxViewRecords);
}

bool ParseLabFile(const std::string& text, LabFile* lab, std::string* error) {
  LabFile parsed;
  try {
    const nlohmann::json root = nlohmann::json::parse(text);
    ReadLab(root, &parsed);
  } catch (const nlohmann::json::parse_error& e) {
    *error = std::string("(lab): not valid JSON: ") + e.what();
    return false;
  } catch (const LabFieldError& e) {
    *error = e.what();
    return false;
  } catch (const std::exception& e) {
    *error = std::string("(lab): ") + e.what();
    return false;
  }
  *lab = std::move(parsed);
  return true;
}

bool LoadLabFile(const std::string& path, LabFile* lab, std::string* error) {
  // The whole file is read as bytes and handed to ParseLabFile. A failed parse leaves `lab`
  // untouched.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "(lab): cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!ParseLabFile(text.str(), lab, error)) return false;
  // JX_TRACE, when set, names the trace file whatever the lab says (tests and scenarios point
  // it into their own folders). A relative trace path is relative to the lab file's folder.
  const char* env = std::getenv("JX_TRACE");
  if (env != nullptr && env[0] != '\0') {
    // The variable's value is used as it stands, without being resolved against the lab's folder.
    lab->trace = env;
    return true;
  }
  const std::string& t = lab->trace;
  // A path counts as absolute if it starts with a slash or backslash, or has a drive colon as its
  // second character.
  const bool absolute =
      !t.empty() && (t[0] == '/' || t[0] == '\\' || (t.size() > 1 && t[1] == ':'));
  if (!t.empty() && !absolute) {
    const size_t slash = path.find_last_of("/\\");
    // Example: lab "labs/a.json" with trace "out/t.txt" gives "labs/out/t.txt". A lab path without
    // a folder, or an empty trace, leaves the trace as given.
    if (slash != std::string::npos) lab->trace = path.substr(0, slash + 1) + t;
  }
  return true;
}
