#include "sim/lab/lab_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sim/lab/panel_model.h"
#include "tests/lab/lab_test_paths.h"

namespace {

// A small valid lab; the malformed cases below each break one field of it.
const char* kLab = R"~({
  "name": "t",
  "gpus": [{"vendor": "nvidia", "outputs": [{"id": 0, "monitor": {
    "edid": {"pnp_id": "EIZ", "product_code": "0x2347", "serial_number": 5, "name": "EV"},
    "mccs_version": "2.1",
    "vcp": [{"code": "0x10", "maximum": 100, "current": 80}],
    "capabilities": "(vcp(10))",
    "tables": [{"code": 160, "text": "SN1"}],
    "faults": {"bad_checksum": "once", "answer_from_attempt": 2},
    "panel": {"gamma": [2.0, 2.2, 2.4], "black_luminance": 0.5, "white_luminance": 150,
              "overrides": [{"rgb": [1, 2, 3], "xyz": [4, 5, 6]}], "noise": {"seed": 7, "amplitude": 0.01}}
  }}]}],
  "meters": [{"type": 59, "serial": "M1", "fail_at_reading": 20, "error_code": -3, "monitor": 0}],
  "service_panels": [{"port": 1, "monitor": 0}]
})~";

// Only the first occurrence is replaced. A fragment that is not found fails the test through
// EXPECT_NE but the text comes back unchanged, so the caller's own checks still run and report.
std::string Replace(const std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(std::string::npos, at) << from;
  return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

TEST(LabFile, ParsesEveryPart) {
  LabFile lab;
  std::string error;
  ASSERT_TRUE(ParseLabFile(kLab, &lab, &error)) << error;
  // kLab has exactly one GPU with one output carrying a monitor.
  ASSERT_EQ(1u, lab.Monitors().size());
  const LabMonitor& m = *lab.Monitors()[0];
  EXPECT_EQ(128u, m.edid.size());
  // The edid object yields one 128-byte block; byte 10 holds 0x47, the low byte of "0x2347", so
  // the hex string was read as a number and stored little-endian.
  EXPECT_EQ(0x47, m.edid[10]);
  // "2.1" splits at the dot into major 2 and minor 1.
  EXPECT_EQ(2, m.mccsMajor);
  EXPECT_EQ(1, m.mccsMinor);
  ASSERT_EQ(1u, m.vcp.size());
  EXPECT_EQ(0x10, m.vcp[0].code);
  EXPECT_EQ(80, m.vcp[0].current);
  // Table code 160 is 0xA0; its text is kept as raw bytes.
  EXPECT_EQ("SN1", std::string(m.tables.at(0xA0).begin(), m.tables.at(0xA0).end()));
  // "once" sets only the one-shot flag and leaves the always flag off.
  EXPECT_TRUE(m.faults.badChecksumOnce);
  EXPECT_FALSE(m.faults.badChecksumAlways);
  EXPECT_EQ(2u, m.faults.answerFromAttempt);
  EXPECT_EQ(2.4, m.panel.gamma[2]);
  EXPECT_EQ(0.5, m.panel.blackLuminance);
  ASSERT_EQ(1u, m.panel.overrides.size());
  EXPECT_EQ(3, m.panel.overrides[0].rgb[2]);
  // A noise object turns noise on and keeps its seed.
  EXPECT_TRUE(m.panel.noise);
  EXPECT_EQ(7u, m.panel.noiseSeed);
  ASSERT_EQ(1u, lab.meters.size());
  EXPECT_EQ(59u, lab.meters[0].type);
  EXPECT_EQ(-3, lab.meters[0].errorCode);
  EXPECT_EQ(20u, lab.meters[0].failAtReading);
  ASSERT_EQ(1u, lab.servicePanels.size());
}

// The lab with its monitor's EDID given as `count` bytes of 0xA5.
std::string LabWithEdidBytes(size_t count) {
  // The bytes are written as space-separated hex pairs, and the whole edid object is replaced so
  // the monitor carries edid_bytes alone.
  std::string raw;
  for (size_t i = 0; i < count; ++i) raw += "A5 ";
  return Replace(
      kLab,
      R"~("edid": {"pnp_id": "EIZ", "product_code": "0x2347", "serial_number": 5, "name": "EV"})~",
      "\"edid_bytes\": \"" + raw + "\"");
}

TEST(LabFile, EdidBytesAreTakenAsGiven) {
  // The bytes are kept exactly: 128 bytes of 0xA5 sum to 21120, which is 128 modulo 256, yet the
  // EDID is neither refused nor repaired.
  for (size_t count : {128u, 256u}) {
    LabFile lab;
    std::string error;
    ASSERT_TRUE(ParseLabFile(LabWithEdidBytes(count), &lab, &error)) << count << ": " << error;
    EXPECT_EQ(std::vector<uint8_t>(count, 0xA5), lab.Monitors()[0]->edid);
  }
}

// A monitor sends its EDID in whole blocks of 128 bytes.
TEST(LabFile, EdidBytesOfPartBlocksAreRefused) {
  // None of these counts is a multiple of 128: 129 is one block and one byte, 300 is two blocks
  // and 44 bytes, and the error must quote the count as given.
  for (size_t count : {1u, 20u, 127u, 129u, 300u}) {
    LabFile lab;
    std::string error;
    EXPECT_FALSE(ParseLabFile(LabWithEdidBytes(count), &lab, &error)) << count;
    EXPECT_EQ(
        0u, error.find(
                "gpus[0].outputs[0].monitor.edid_bytes: expected whole blocks of 128 bytes, got " +
                std::to_string(count)))
        << error;
  }
}

TEST(LabFile, MalformedEntriesNameTheirField) {
  const std::string monitor = "gpus[0].outputs[0].monitor";
  struct Case {
    const char* from;
    const char* to;
    std::string field;
  };
  // Each entry is a fragment of kLab, its replacement and the start of the error. Unknown keys are
  // refused at every level and named by their own path; a missing required key is reported as
  // "missing" at the path it would have had; wrong types and out-of-range values are refused, such
  // as product code 0x12345, a 14-character name, a maximum of 70000 or two gamma values; a repeat
  // is reported at the second entry, vcp[1] repeating code 16, which is 0x10; and text that is not
  // JSON is reported as "(lab)".
  const Case cases[] = {
      {R"~("name": "t")~", R"~("nmae": "t")~", "nmae: unknown field"},
      {R"~("vendor": "nvidia")~", R"~("vendor": "matrox")~", "gpus[0].vendor:"},
      {R"~("id": 0)~", R"~("id": -1)~", "gpus[0].outputs[0].id:"},
      {R"~("pnp_id": "EIZ")~", R"~("pnp_id": "ei")~", monitor + ".edid.pnp_id:"},
      {R"~("product_code": "0x2347")~", R"~("product_code": "0x12345")~",
       monitor + ".edid.product_code:"},
      {R"~("product_code": "0x2347")~", R"~("product_code": "0xZZ")~",
       monitor + ".edid.product_code:"},
      {R"~("name": "EV")~", R"~("name": "FOURTEEN CHARS")~", monitor + ".edid.name:"},
      {R"~("name": "EV")~", R"~("nam": "EV")~", monitor + ".edid.nam: unknown field"},
      {R"~("mccs_version": "2.1")~", R"~("mccs_version": "2")~", monitor + ".mccs_version:"},
      {R"~("mccs_version": "2.1")~", R"~("mccs_version": "2.x")~", monitor + ".mccs_version:"},
      {R"~("maximum": 100)~", R"~("maximum": 70000)~", monitor + ".vcp[0].maximum:"},
      {R"~("maximum": 100)~", R"~("maximum": "big")~", monitor + ".vcp[0].maximum:"},
      {R"~({"code": "0x10", )~", R"~({)~", monitor + ".vcp[0].code: missing"},
      {R"~("current": 80})~", R"~("current": 80}, {"code": 16})~",
       monitor + ".vcp[1].code: VCP code listed twice"},
      {R"~("capabilities": "(vcp(10))")~", R"~("capabilities": 5)~", monitor + ".capabilities:"},
      {R"~({"code": 160, "text": "SN1"})~", R"~({"code": 160})~", monitor + ".tables[0].text:"},
      {R"~("bad_checksum": "once")~", R"~("bad_checksum": "sometimes")~",
       monitor + ".faults.bad_checksum:"},
      {R"~("answer_from_attempt": 2)~", R"~("answer_from_attempt": 0)~",
       monitor + ".faults.answer_from_attempt:"},
      {R"~("answer_from_attempt": 2)~", R"~("no_anwser": true)~",
       monitor + ".faults.no_anwser: unknown field"},
      {R"~("gamma": [2.0, 2.2, 2.4])~", R"~("gamma": [2.0, 2.2])~", monitor + ".panel.gamma:"},
      {R"~("gamma": [2.0, 2.2, 2.4])~", R"~("gamma": 0)~", monitor + ".panel.gamma:"},
      {R"~("white_luminance": 150)~", R"~("white_luminance": 0.1)~",
       monitor + ".panel.white_luminance:"},
      {R"~("black_luminance": 0.5)~", R"~("black_luminance": -1)~",
       monitor + ".panel.black_luminance:"},
      {R"~("gamma": [2.0, 2.2, 2.4])~", R"~("red": [0.3, 0.0])~", monitor + ".panel.red:"},
      {R"~("gamma": [2.0, 2.2, 2.4])~", R"~("red": [0.3, 0.6], "green": [0.3, 0.6])~",
       monitor + ".panel.red: the primaries"},
      {R"~("rgb": [1, 2, 3])~", R"~("rgb": [1, 2, 300])~", monitor + ".panel.overrides[0].rgb:"},
      {R"~("rgb": [1, 2, 3])~", R"~("rgb": [1, 2, 3.5])~", monitor + ".panel.overrides[0].rgb:"},
      {R"~("amplitude": 0.01)~", R"~("amplitude": 2)~", monitor + ".panel.noise.amplitude:"},
      {R"~("type": 59)~", R"~("type": "R7")~", "meters[0].type:"},
      {R"~("error_code": -3)~", R"~("error_code": 3000000000)~", "meters[0].error_code:"},
      {R"~("serial": "M1", "fail_at_reading": 20, "error_code": -3, "monitor": 0)~",
       R"~("serial": "M1", "monitor": 1)~", "meters[0].monitor:"},
      {R"~({"port": 1, "monitor": 0})~", R"~({"port": 9, "monitor": 0})~",
       "service_panels[0].port:"},
      {R"~("meters": [)~", R"~("service": {"ports": 9}, "meters": [)~", "service.ports:"},
      {R"~("meters": [)~", R"~("service": {"silent_ports": [0]}, "meters": [)~",
       "service.silent_ports:"},
      {R"~("meters": [)~", R"~("service": {"short_reply_ports": [1, 9]}, "meters": [)~",
       "service.short_reply_ports:"},
      {R"~("meters": [)~", R"~("service": {"hanging_ports": [0]}, "meters": [)~",
       "service.hanging_ports:"},
      {R"~("meters": [)~", R"~("service": {"pipes_off": ["writes"]}, "meters": [)~",
       "service.pipes_off:"},
      {R"~("meters": [)~", R"~("service": {"port": 2}, "meters": [)~",
       "service.port: unknown field"},
      {R"~("meters": [)~", R"~("meters": 5, "x": [)~", "meters: expected a list"},
      {R"~("meters": [)~", R"~("drivers": "nvidia", "meters": [)~", "drivers: expected a list"},
      {R"~("meters": [)~", R"~("drivers": [""], "meters": [)~", "drivers: expected a list"},
      {R"~("meters": [)~", R"~("drivers": [1], "meters": [)~", "drivers: expected a list"},
      {R"~("gpus": [{)~", R"~("gpus": [7, {)~", "gpus[0]: expected an object"},
      {R"~({"id": 0, )~", R"~({"id": 0, "adl": {"logical_adapter": 64}, )~",
       "gpus[0].outputs[0].adl.logical_adapter:"},
      {R"~({"id": 0, )~", R"~({"id": 0, "adl": {"maped": true}, )~",
       "gpus[0].outputs[0].adl.maped: unknown field"},
      {R"~("meters": [)~", R"~("adl_failures": [{"entry": "Display_EdidData_Get"}], "meters": [)~",
       "adl_failures[0].entry:"},
      {R"~("meters": [)~", R"~("adl_failures": [{"entry": "ADL_X", "block": "one"}], "meters": [)~",
       "adl_failures[0].block:"},
      {R"~("id": 0)~", R"~("id": 0, "clone_group": 256)~", "gpus[0].outputs[0].clone_group:"},
      {R"~("meters": [)~", R"~("igfx_failures": [{"method": 2}], "meters": [)~",
       "igfx_failures[0].method:"},
      {R"~("meters": [)~", R"~("igfx_failures": [{"hresult": 1}], "meters": [)~",
       "igfx_failures[0].method: missing"},
      {R"~("meters": [)~", R"~("igfx_failures": [{"method": 43, "record": "view"}], "meters": [)~",
       "igfx_failures[0].record:"},
      {R"~("meters": [)~", R"~("igfx_failures": [{"method": 44, "hresult": 0}], "meters": [)~",
       "igfx_failures[0].hresult:"},
      {R"~("meters": [)~",
       R"~("igfx_failures": [{"method": 43, "record": "i2c", "delivered": 5}], "meters": [)~",
       "igfx_failures[0].delivered:"},
      {R"~("meters": [)~",
       R"~("igfx_failures": [{"method": 44, "record": "i2c", "hresult": 0, "delivered": 5}], "meters": [)~",
       "igfx_failures[0].delivered:"},
      {R"~("meters": [)~", R"~("nvapi_failures": [{"status": -1}], "meters": [)~",
       "nvapi_failures[0].id: missing"},
      {R"~("meters": [)~", R"~("nvapi_failures": [{"id": "0xFCABD23A"}], "meters": [)~",
       "nvapi_failures[0].status:"},
      {R"~("meters": [)~", R"~("nvapi_changes_target_count": 1, "meters": [)~",
       "nvapi_changes_target_count:"},
      {R"~("meters": [)~", R"~("nvapi_loses_path_after": -1, "meters": [)~",
       "nvapi_loses_path_after:"},
      {R"~("meters": [)~", R"~("nvapi_loses_path_after": true, "meters": [)~",
       "nvapi_loses_path_after:"},
      {R"~("name": "t",)~", R"~("name": "t",,)~", "(lab): not valid JSON"},
  };
  // Every case starts again from kLab, so each failure comes from its one replaced fragment alone.
  for (const Case& c : cases) {
    LabFile lab;
    std::string error;
    EXPECT_FALSE(ParseLabFile(Replace(kLab, c.from, c.to), &lab, &error)) << c.field;
    EXPECT_EQ(0u, error.find(c.field)) << "got: " << error;
  }
  // A monitor may give its EDID as edid_bytes or as an edid object but not both; the error names
  // the monitor's edid field.
  std::string error;
  LabFile lab;
  EXPECT_FALSE(ParseLabFile(Replace(kLab, R"~("edid": {)~", R"~("edid_bytes": "00", "edid": {)~"),
                            &lab, &error));
  EXPECT_EQ(0u, error.find(monitor + ".edid:")) << error;
}

// The stand-ins a session installs: the lab's own list when it has one (empty included), else
// each GPU vendor once, in the order the GPUs come, and the display service when the lab has
// service panels.
TEST(LabFile, DriversDefaultToTheGpuVendors) {
  // GPUs come as intel, amd, intel, nvidia: the second intel adds nothing, so vendors keep the
  // order of their first appearance, and the three GPUs without outputs still count.
  const std::string twoVendors = Replace(kLab, R"~("gpus": [{"vendor": "nvidia", )~",
                                         R"~("gpus": [{"vendor": "intel"}, {"vendor": "amd"},
                                                     {"vendor": "intel"}, {"vendor": "nvidia", )~");
  const struct {
    std::string text;
    std::vector<std::string> drivers;
  } cases[] = {
      {kLab, {"nvidia", "service"}},
      {Replace(kLab, R"~(,
  "service_panels": [{"port": 1, "monitor": 0}])~",
               ""),
       {"nvidia"}},
      {twoVendors, {"intel", "amd", "nvidia", "service"}},
      {Replace(kLab, R"~("meters": [)~", R"~("drivers": ["amd", "intel-no-ftm"], "meters": [)~"),
       {"amd", "intel-no-ftm"}},
      {Replace(kLab, R"~("meters": [)~", R"~("drivers": [], "meters": [)~"), {}},
  };
  // An explicit list replaces the defaults entirely, even naming vendors no GPU has, and an empty
  // list stays empty; without service panels "service" is not added.
  for (const auto& c : cases) {
    LabFile lab;
    std::string error;
    ASSERT_TRUE(ParseLabFile(c.text, &lab, &error)) << error;
    EXPECT_EQ(c.drivers, lab.drivers);
  }
}

TEST(LabFile, ServiceSwitches) {
  LabFile lab;
  std::string error;
  ASSERT_TRUE(ParseLabFile(kLab, &lab, &error)) << error;
  // Without a service object the port count is 0 and no enumeration reply is set.
  EXPECT_EQ(0u, lab.service.ports);
  EXPECT_FALSE(lab.service.hasEnumReply);
  const std::string switched = Replace(kLab, R"~("meters": [)~", R"~("service": {
    "ports": 2, "enum_reply": "", "silent_ports": [1, 3], "hanging_ports": [4],
    "short_reply_ports": [2], "pipes_off": ["write", "read"]}, "meters": [)~");
  ASSERT_TRUE(ParseLabFile(switched, &lab, &error)) << error;
  EXPECT_EQ(2u, lab.service.ports);
  // hasEnumReply separates a reply given as "" from no reply at all, which enumReply alone could
  // not show.
  EXPECT_TRUE(lab.service.hasEnumReply);
  EXPECT_EQ("", lab.service.enumReply);
  // Port lists keep the order written, as [1, 3] shows.
  EXPECT_EQ((std::vector<uint32_t>{1, 3}), lab.service.silentPorts);
  EXPECT_EQ(std::vector<uint32_t>{4}, lab.service.hangingPorts);
  EXPECT_EQ(std::vector<uint32_t>{2}, lab.service.shortReplyPorts);
  EXPECT_EQ((std::vector<std::string>{"write", "read"}), lab.service.pipesOff);
}

// The NVIDIA stand-in's view and failure fields: clone groups of outputs, statuses by interface,
// and the display configuration's switches.
TEST(LabFile, CloneGroupsAndNvapiFailures) {
  // Output 0 joins clone group 2; the failures name their interface id either as a hex string or
  // as a plain number.
  const std::string text = Replace(
      Replace(kLab, R"~("id": 0)~", R"~("id": 0, "clone_group": 2)~"), R"~("meters": [)~",
      R"~("nvapi_failures": [{"id": "0xFCABD23A", "status": -101}, {"id": 12, "status": 3, "after": 1}],
          "nvapi_moves_targets": true, "nvapi_changes_target_count": true,
          "nvapi_loses_path_after": 2, "meters": [)~");
  LabFile lab;
  std::string error;
  ASSERT_TRUE(ParseLabFile(text, &lab, &error)) << error;
  EXPECT_EQ(2u, lab.gpus[0].outputs[0].cloneGroup);
  // Failures are keyed by id and keep their status and "after"; the first entry leaves "after" out
  // and gets 0.
  const std::map<uint32_t, LabNvapiFailure> failures = {{0xFCABD23Au, {-101, 0}}, {12u, {3, 1}}};
  EXPECT_EQ(failures, lab.nvapiFailures);
  EXPECT_TRUE(lab.nvapiMovesTargets);
  EXPECT_TRUE(lab.nvapiChangesTargetCount);
  EXPECT_EQ(2, lab.nvapiLosesPathAfter);
  // Parsing kLab into the same LabFile must clear the clone group, the failures and the three
  // switches.
  ASSERT_TRUE(ParseLabFile(kLab, &lab, &error)) << error;
  EXPECT_EQ(0u, lab.gpus[0].outputs[0].cloneGroup);
  EXPECT_TRUE(lab.nvapiFailures.empty());
  EXPECT_FALSE(lab.nvapiMovesTargets);
  EXPECT_FALSE(lab.nvapiChangesTargetCount);
  // -1 is the value of a lab that leaves the field out, yet writing -1 is refused among the
  // malformed cases; 0 is a valid setting distinct from it.
  EXPECT_EQ(-1, lab.nvapiLosesPathAfter) << "no path is lost";
  ASSERT_TRUE(
      ParseLabFile(Replace(text, "\"nvapi_loses_path_after\": 2", "\"nvapi_loses_path_after\": 0"),
                   &lab, &error))
      << error;
  EXPECT_EQ(0, lab.nvapiLosesPathAfter) << "lost before the first call";
}

TEST(LabFile, ShippedLabsLoadAndPlay) {
  // Each shipped lab must load from the source tree and have at least one monitor and one meter.
  for (const char* name : {"default",
                           "amd",
                           "intel",
                           "intel-two-monitors",
                           "intel-no-ftm",
                           "intel-views",
                           "intel-mccs-only",
                           "two-monitors",
                           "two-monitors-meter-second",
                           "intel-two-monitors-meter-second",
                           "amd-two-monitors-meter-second",
                           "nvidia-nec",
                           "amd-dell",
                           "intel-benq",
                           "quarnel",
                           "no-ddcci",
                           "meter-failure",
                           "falling",
                           "service",
                           "service-qxr",
                           "service-two-panels"}) {
    LabFile lab;
    std::string error;
    ASSERT_TRUE(LoadLabFile(SourcePath(std::string("sim/labs/") + name + ".json"), &lab, &error))
        << name << ": " << error;
    EXPECT_FALSE(lab.Monitors().empty()) << name;
    EXPECT_FALSE(lab.meters.empty()) << name;
  }
  LabFile lab;
  std::string error;
  // The default lab in detail: one NVIDIA GPU, meter type 59, and a capability string of at least
  // 180 characters.
  ASSERT_TRUE(LoadLabFile(SourcePath("sim/labs/default.json"), &lab, &error)) << error;
  ASSERT_EQ(1u, lab.gpus.size());
  EXPECT_EQ("nvidia", lab.gpus[0].vendor);
  EXPECT_EQ(59u, lab.meters[0].type);
  EXPECT_EQ(5, (lab.Monitors()[0]->edid[8] >> 2) & 0x1F);  // "E", the first PnP letter
  EXPECT_LE(180u, lab.Monitors()[0]->capabilities.size());
}

// How the ADL stand-in lists an output and which of its calls fail.
TEST(LabFile, AdlFieldsDescribeTheDisplayRecordsAndTheFailures) {
  // A new output with id 1 is put before output 0, and outputs keep file order: outputs[0] is the
  // one with id 1. Two failure entries are added as well.
  const std::string text = Replace(
      Replace(kLab, R"~({"id": 0, )~",
              R"~({"id": 1, "adl": {"logical_adapter": 1, "mapped": false, "display_type": 4,
                                   "same_edid_as": 0}}, {"id": 0, )~"),
      R"~("meters": [)~",
      R"~("adl_failures": [{"entry": "ADL_Display_EdidData_Get", "adapter": 1, "display": 0,
                            "block": 1, "writes_only": true, "times": 2},
                           {"entry": "ADL_Main_Control_Create"}], "meters": [)~");
  LabFile lab;
  std::string error;
  ASSERT_TRUE(ParseLabFile(text, &lab, &error)) << error;
  ASSERT_EQ(2u, lab.gpus[0].outputs.size());
  const LabAdlOutput& listed = lab.gpus[0].outputs[0].adl;
  EXPECT_EQ(1, listed.logicalAdapter);
  // mapped is three-valued: false is stored as 0, and leaving the field out gives -1.
  EXPECT_EQ(0, listed.mapped);
  EXPECT_EQ(4, listed.displayType);
  EXPECT_EQ(0, listed.sameEdidAs);
  const LabAdlOutput& plain = lab.gpus[0].outputs[1].adl;
  EXPECT_EQ(-1, plain.logicalAdapter) << "its own adapter";
  EXPECT_EQ(-1, plain.mapped) << "mapped when a monitor is on it";
  EXPECT_EQ(-1, plain.sameEdidAs);
  ASSERT_EQ(2u, lab.adlFailures.size());
  const LabAdlFailure& f = lab.adlFailures[0];
  EXPECT_EQ("ADL_Display_EdidData_Get", f.entry);
  EXPECT_EQ(1, f.adapter);
  EXPECT_EQ(0, f.display);
  EXPECT_EQ(1, f.block);
  EXPECT_TRUE(f.writesOnly);
  EXPECT_EQ(2u, f.times);
  const LabAdlFailure& any = lab.adlFailures[1];
  // An entry naming only its entry point gets adapter, display and block -1, writesOnly off and
  // times 0.
  EXPECT_EQ(-1, any.adapter);
  EXPECT_EQ(-1, any.display);
  EXPECT_EQ(-1, any.block);
  EXPECT_FALSE(any.writesOnly);
  EXPECT_EQ(0u, any.times);
  // The shipped two-adapter AMD lab must show two monitors.
  ASSERT_TRUE(LoadLabFile(SourcePath("sim/labs/amd-two-adapters.json"), &lab, &error)) << error;
  EXPECT_EQ(2u, lab.Monitors().size()) << "two screens show them";
}

// The colour state an ADL display starts with, and the display maps of the AMD GPUs.
TEST(LabFile, AdlColourStateAndDisplayMaps) {
  // The first GPU becomes an NVIDIA GPU without outputs and the second an AMD GPU whose outputs
  // are a new id 3 with colour fields, then kLab's output 0; the lab also gains two display maps
  // on adapter 0.
  const std::string amd =
      Replace(Replace(kLab, R"~("gpus": [{"vendor": "nvidia", "outputs": [{"id": 0, )~",
                      R"~("gpus": [{"vendor": "nvidia"}, {"vendor": "amd", "outputs": [
                  {"id": 3, "adl": {"gamut_caps": [31, 7], "color_temperature_source": 64}},
                  {"id": 0, )~"),
              R"~("meters": [)~",
              R"~("adl_display_maps": [{"adapter": 0, "targets": [3, 0], "clone": true},
                               {"adapter": 0, "targets": [0]}], "meters": [)~");
  LabFile lab;
  std::string error;
  ASSERT_TRUE(ParseLabFile(amd, &lab, &error)) << error;
  const LabAdlOutput& colour = lab.gpus[1].outputs[0].adl;
  EXPECT_EQ(31, colour.gamutCaps[0]);
  EXPECT_EQ(7, colour.gamutCaps[1]);
  EXPECT_EQ(64, colour.colorTemperatureSource);
  // An output without gamut_caps gets 0.
  EXPECT_EQ(0, lab.gpus[1].outputs[1].adl.gamutCaps[0]);
  EXPECT_TRUE(lab.adlDisplayMapsGiven);
  ASSERT_EQ(2u, lab.adlDisplayMaps.size());
  EXPECT_EQ((std::vector<uint32_t>{3, 0}), lab.adlDisplayMaps[0].targets);
  EXPECT_TRUE(lab.adlDisplayMaps[0].clone);
  EXPECT_FALSE(lab.adlDisplayMaps[1].clone);

  ASSERT_TRUE(ParseLabFile(
      Replace(amd, R"~("adl_display_maps": [{"adapter": 0, "targets": [3, 0], "clone": true},
                               {"adapter": 0, "targets": [0]}], )~",
              R"~("adl_display_maps": [], )~"),
      &lab, &error))
      << error;
  // The flag tells an empty list, meaning no maps at all, apart from a lab that leaves the key
  // out.
  EXPECT_TRUE(lab.adlDisplayMapsGiven) << "an empty list: no maps at all";
  EXPECT_TRUE(lab.adlDisplayMaps.empty());
  ASSERT_TRUE(ParseLabFile(kLab, &lab, &error)) << error;
  EXPECT_FALSE(lab.adlDisplayMapsGiven);

  // Refused: target 9, which is neither of the AMD outputs' ids 3 and 0; an empty target list;
  // adapter 1 in place of 0; an unknown key; gamut_caps of one value or with a fraction; and a
  // colour temperature source given as a string.
  const struct {
    const char* from;
    const char* to;
    const char* field;
  } cases[] = {
      {R"~("targets": [3, 0])~", R"~("targets": [3, 9])~", "adl_display_maps[0].targets:"},
      {R"~("targets": [3, 0])~", R"~("targets": [])~", "adl_display_maps[0].targets:"},
      {R"~({"adapter": 0, "targets": [0]})~", R"~({"adapter": 1, "targets": [0]})~",
       "adl_display_maps[1].adapter:"},
      {R"~("clone": true)~", R"~("clone": true, "mask": 1)~",
       "adl_display_maps[0].mask: unknown field"},
      {R"~("gamut_caps": [31, 7])~", R"~("gamut_caps": [31])~",
       "gpus[1].outputs[0].adl.gamut_caps:"},
      {R"~("gamut_caps": [31, 7])~", R"~("gamut_caps": [31, 7.5])~",
       "gpus[1].outputs[0].adl.gamut_caps:"},
      {R"~("color_temperature_source": 64)~", R"~("color_temperature_source": "x")~",
       "gpus[1].outputs[0].adl.color_temperature_source:"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ParseLabFile(Replace(amd, c.from, c.to), &lab, &error)) << c.field;
    EXPECT_EQ(0u, error.find(c.field)) << "got: " << error;
  }
}

TEST(LabFile, IgfxFailuresNameTheMethodAndTheCallsTheyHit) {
  // The first failure sets every field, its monitor as a hex string; the second gives only the
  // method.
  const std::string text =
      Replace(kLab, R"~("meters": [)~",
              R"~("igfx_failures": [{"method": 43, "monitor": "0x101", "block": 1, "record": "edid",
                                     "hresult": 1, "error": 9, "times": 2},
                                    {"method": 44}], "meters": [)~");
  LabFile lab;
  std::string error;
  ASSERT_TRUE(ParseLabFile(text, &lab, &error)) << error;
  ASSERT_EQ(2u, lab.igfxFailures.size());
  const LabIgfxFailure& f = lab.igfxFailures[0];
  EXPECT_EQ(43, f.method);
  EXPECT_EQ(0x101, f.monitor);
  EXPECT_EQ(1, f.block);
  EXPECT_EQ("edid", f.record);
  EXPECT_EQ(1, f.hresult);
  EXPECT_EQ(9u, f.error);
  EXPECT_EQ(2u, f.times);
  const LabIgfxFailure& any = lab.igfxFailures[1];
  // Fields left out give any monitor and block (-1), no record, a failing HRESULT, error 0 and
  // times 0.
  EXPECT_EQ(-1, any.monitor);
  EXPECT_EQ(-1, any.block);
  EXPECT_EQ("", any.record);
  EXPECT_EQ(static_cast<int32_t>(0x80004005u), any.hresult) << "E_FAIL";
  EXPECT_EQ(0u, any.error);
  EXPECT_EQ(0u, any.times);
}

// A switch with HRESULT 0 names what the played call answers: a driver error code, or the
// entries a read delivers.
TEST(LabFile, IgfxFailuresWithHresultZeroCarryAnErrorCodeOrADeliveredCount) {
  // A failure with HRESULT 0 carries an error code or a delivered count, and delivered stays -1
  // when left out; the malformed cases refuse delivered without HRESULT 0 and on method 44.
  const std::string text =
      Replace(kLab, R"~("meters": [)~",
              R"~("igfx_failures": [{"method": 43, "record": "csc", "hresult": 0, "error": 5},
                                    {"method": 43, "record": "i2c", "hresult": 0, "delivered": 20}],
                  "meters": [)~");
  LabFile lab;
  std::string error;
  ASSERT_TRUE(ParseLabFile(text, &lab, &error)) << error;
  ASSERT_EQ(2u, lab.igfxFailures.size());
  EXPECT_EQ(0, lab.igfxFailures[0].hresult);
  EXPECT_EQ(5u, lab.igfxFailures[0].error);
  EXPECT_EQ(-1, lab.igfxFailures[0].delivered);
  EXPECT_EQ(0, lab.igfxFailures[1].hresult);
  EXPECT_EQ(20, lab.igfxFailures[1].delivered);
}

// The Intel stand-in's views: the configuration it starts with, the configurations it lists,
// the devices' values and the extended block with its reports; failure switches may name the
// view records.
TEST(LabFile, IgfxViewsDescribeTheViewConfigurationTheListAndTheExtendedBlock) {
  // The views object sets the mode, two blocks, two configurations, a reported count, the mode
  // after activation, one device value, the extended block in hex and its two size reports; the
  // failures name the activation and extended-block records.
  const std::string views = R"~("igfx_views": {"mode": 1,
      "blocks": [{"id": "0x100", "width": 1920, "height": 1080, "left": 0, "right": 1920,
                  "top": 0, "bottom": 1080},
                 {"id": "0x200", "width": 1280, "height": 1024}],
      "configurations": [{"kind": 3, "first": 1, "second": 2}, {"kind": 5, "first": 7}],
      "configuration_count": 500, "after_activation_mode": 3,
      "device_values": [{"id": "0x100", "value": 7}],
      "extended_block": "01 02 03", "extended_size_report": 0, "extended_data_report": 30000},
    "igfx_failures": [{"method": 11, "record": "activation"},
                      {"method": 45, "record": "extended_block"}],
    "meters": [)~";
  LabFile lab;
  std::string error;
  ASSERT_TRUE(ParseLabFile(Replace(kLab, R"~("meters": [)~", views), &lab, &error)) << error;
  const LabIgfxViews& v = lab.igfxViews;
  EXPECT_EQ(1u, v.mode);
  // Block ids may be hex strings, and fields the second block leaves out, such as left, become 0.
  EXPECT_EQ(0x100u, v.blocks[0].id);
  EXPECT_EQ(1920u, v.blocks[0].right);
  EXPECT_EQ(1080u, v.blocks[0].bottom);
  EXPECT_EQ(0x200u, v.blocks[1].id);
  EXPECT_EQ(1024u, v.blocks[1].height);
  EXPECT_EQ(0u, v.blocks[1].left);
  ASSERT_EQ(2u, v.configurations.size());
  EXPECT_EQ(5u, v.configurations[1].kind);
  EXPECT_EQ(7u, v.configurations[1].first);
  EXPECT_EQ(0u, v.configurations[1].second);
  EXPECT_EQ(500, v.configurationCount);
  EXPECT_EQ(3u, v.afterActivationMode);
  // Device values map id to value; a repeated id is refused at the second entry.
  EXPECT_EQ((std::map<uint32_t, uint32_t>{{0x100, 7}}), v.deviceValues);
  // "01 02 03" becomes the bytes 1, 2 and 3.
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), v.extendedBlock);
  EXPECT_EQ(0, v.extendedSizeReport);
  EXPECT_EQ(30000, v.extendedDataReport);
  ASSERT_EQ(2u, lab.igfxFailures.size());
  EXPECT_EQ("activation", lab.igfxFailures[0].record);
  EXPECT_EQ("extended_block", lab.igfxFailures[1].record);

  ASSERT_TRUE(ParseLabFile(kLab, &lab, &error)) << error;
  // Without igfx_views the counts and size reports are -1 and the mode after activation is 5.
  EXPECT_EQ(1u, lab.igfxViews.mode) << "without the object: single view, nothing listed";
  EXPECT_TRUE(lab.igfxViews.configurations.empty());
  EXPECT_EQ(-1, lab.igfxViews.configurationCount);
  EXPECT_EQ(-1, lab.igfxViews.extendedSizeReport);
  EXPECT_EQ(5u, lab.igfxViews.afterActivationMode);

  std::string many;
  // 141 configurations of kind 5, joined by commas, are refused with an error about the list
  // record.
  for (int i = 0; i < 141; ++i) many += std::string(i ? "," : "") + R"~({"kind": 5})~";
  struct Case {
    std::string views;
    const char* field;
  };
  // Refused: mode 2, after-activation mode 0, one block where two are expected, a negative width,
  // a configuration without kind, a repeated device id, "0G", which is not hex, a size report of
  // 4294967296, one past the 32-bit range, and an unknown key.
  const std::vector<Case> cases = {
      {R"~({"mode": 2})~", "igfx_views.mode:"},
      {R"~({"after_activation_mode": 0})~", "igfx_views.after_activation_mode:"},
      {R"~({"blocks": [{"id": 1}]})~", "igfx_views.blocks: expected 2"},
      {R"~({"blocks": [{"id": 1}, {"width": -1}]})~", "igfx_views.blocks[1].width:"},
      {R"~({"configurations": [{"first": 1}]})~", "igfx_views.configurations[0].kind: missing"},
      {"{\"configurations\": [" + many + "]}", "igfx_views.configurations: the list record"},
      {R"~({"device_values": [{"id": 1}, {"id": 1}]})~", "igfx_views.device_values[1].id:"},
      {R"~({"extended_block": "0G"})~", "igfx_views.extended_block:"},
      {R"~({"extended_size_report": 4294967296})~", "igfx_views.extended_size_report:"},
      {R"~({"extended_blocks": "00"})~", "igfx_views.extended_blocks: unknown field"},
  };
  // Each case inserts its views object just before the meters.
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseLabFile(
        Replace(kLab, R"~("meters": [)~", "\"igfx_views\": " + c.views + ", \"meters\": ["), &lab,
        &error))
        << c.field;
    EXPECT_EQ(0u, error.find(c.field)) << "got: " << error;
  }
}

TEST(LabFile, MissingFileIsAnError) {
  LabFile lab;
  std::string error;
  EXPECT_FALSE(LoadLabFile(SourcePath("sim/labs/no-such-lab.json"), &lab, &error));
  // The error need only contain "cannot read" somewhere.
  EXPECT_NE(std::string::npos, error.find("cannot read")) << error;
}

// What the Intel driver's MCCS capability query answers: each code's allowed values, a
// supported-code list naming a code twice for the first answers, and failures of one code.
TEST(LabFile, IntelMccsValuesDuplicateListsAndFailingCodes) {
  // The valid variant adds allowed values to VCP code 0x10, a duplicate-code count with its
  // identical flag, and a failure of the mccs record limited to code 0x14.
  const std::string valid = Replace(
      Replace(kLab, R"~("current": 80}])~",
              R"~("current": 80, "values": [1, 5, 255]}], "igfx_duplicate_codes": 2,
                  "igfx_duplicate_identical": true)~"),
      R"~("meters": [)~",
      R"~("igfx_failures": [{"method": 43, "record": "mccs", "code": "0x14"}], "meters": [)~");
  LabFile lab;
  std::string error;
  ASSERT_TRUE(ParseLabFile(valid, &lab, &error)) << error;
  const LabMonitor& m = *lab.Monitors()[0];
  // The allowed values are keyed by their entry's VCP code, here 0x10.
  EXPECT_EQ(m.vcpValues.at(0x10), (std::vector<uint8_t>{1, 5, 255}));
  EXPECT_EQ(m.igfxDuplicateCodes, 2u);
  EXPECT_TRUE(m.igfxDuplicateIdentical);
  ASSERT_EQ(lab.igfxFailures.size(), 1u);
  EXPECT_EQ(lab.igfxFailures[0].record, "mccs");
  EXPECT_EQ(lab.igfxFailures[0].code, 0x14);
  // Reparsing kLab into the same LabFile must drop the values and the duplicate count.
  ASSERT_TRUE(ParseLabFile(kLab, &lab, &error)) << error;
  EXPECT_TRUE(lab.Monitors()[0]->vcpValues.empty());
  EXPECT_EQ(lab.Monitors()[0]->igfxDuplicateCodes, 0u);
  // A method-43 failure without record or code is accepted and gets code -1.
  ASSERT_TRUE(ParseLabFile(
      Replace(kLab, R"~("meters": [)~", R"~("igfx_failures": [{"method": 43}], "meters": [)~"),
      &lab, &error))
      << error;
  EXPECT_EQ(lab.igfxFailures[0].code, -1) << "any code";

  const std::string monitor = "gpus[0].outputs[0].monitor";
  struct Case {
    std::string from, to, field;
  };
  // Values must be a list of numbers, 255 accepted but 256 and -1 refused; a duplicate count of
  // 256 is refused; the identical flag must be a JSON boolean; a failure code of 256 is refused,
  // as is any code on an i2c record.
  const std::vector<Case> cases = {
      {R"~("values": [1, 5, 255])~", R"~("values": [1, 256])~", monitor + ".vcp[0].values:"},
      {R"~("values": [1, 5, 255])~", R"~("values": "1 5")~", monitor + ".vcp[0].values:"},
      {R"~("values": [1, 5, 255])~", R"~("values": [-1])~", monitor + ".vcp[0].values:"},
      {R"~("igfx_duplicate_codes": 2)~", R"~("igfx_duplicate_codes": 256)~",
       monitor + ".igfx_duplicate_codes:"},
      {R"~("igfx_duplicate_identical": true)~", R"~("igfx_duplicate_identical": 1)~",
       monitor + ".igfx_duplicate_identical:"},
      {R"~("code": "0x14"})~", R"~("code": 256})~", "igfx_failures[0].code:"},
      {R"~("record": "mccs", )~", R"~("record": "i2c", )~", "igfx_failures[0].code:"},
  };
  // Each case edits the valid variant, so its other additions stay in place and only the one
  // replaced fragment is wrong.
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseLabFile(Replace(valid, c.from, c.to), &lab, &error)) << c.to;
    EXPECT_EQ(0u, error.find(c.field)) << "got: " << error;
  }
  // A duplicate list needs a code to repeat.
  const std::string noTable =
      Replace(kLab, R"~("vcp": [{"code": "0x10", "maximum": 100, "current": 80}],)~",
              R"~("igfx_duplicate_codes": 1,)~");
  EXPECT_FALSE(ParseLabFile(noTable, &lab, &error));
  EXPECT_EQ(0u, error.find(monitor + ".igfx_duplicate_codes:")) << "got: " << error;
}

}  // namespace
