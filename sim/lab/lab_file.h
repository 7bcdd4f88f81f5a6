// The lab file: one JSON description of the simulated hardware (GPUs, their outputs and
// monitors, the panels' native response, meters, display-service panels) that every stand-in
// plays. The model below is plain data; LoadLabFile / ParseLabFile fill it and reject anything
// unknown or malformed with one message that names the field.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/lab/edid_builder.h"

struct LabVcpEntry {
  uint8_t code = 0;
  uint8_t type =
      0;  // MCCS VCP type byte as the Get VCP reply carries it (0 set parameter, 1 momentary)
  uint16_t maximum = 0;
  uint16_t current = 0;
};

// How the monitor misbehaves on DDC/CI. All off by default.
struct LabDdcFaults {
  bool noAnswer = false;           // neither writes nor reads are acknowledged
  uint32_t answerFromAttempt = 1;  // requests before this one (1-based) are taken but get no reply:
                                   // the reads after them are not acknowledged
  bool wrongCode = false;          // Get VCP replies echo a different VCP code
  bool resultCodeOne = false;      // Get VCP replies carry result code 1 (unsupported)
  bool badChecksumOnce = false;    // the first reply has a wrong checksum
  bool badChecksumAlways = false;  // every reply has a wrong checksum
  bool corruptLength = false;      // the length byte claims one byte more than sent
  bool endlessCapabilities = false;  // the capability string never ends with an empty segment
};

struct LabPanelOverride {
  uint8_t rgb[3] = {0, 0, 0};
  double xyz[3] = {0, 0, 0};
};

struct LabPanel {
  double red[2] = {0.640, 0.330};
  double green[2] = {0.300, 0.600};
  double blue[2] = {0.150, 0.060};
  double white[2] = {0.3127, 0.3290};
  double gamma[3] = {2.2, 2.2, 2.2};
  double blackLuminance = 0.2;    // cd/m2 at (0,0,0)
  double whiteLuminance = 200.0;  // cd/m2 at (255,255,255)
  std::vector<LabPanelOverride> overrides;
  bool noise = false;
  uint32_t noiseSeed = 0;
  double noiseAmplitude = 0.0;  // relative: XYZ scaled by 1 + amplitude * u, u in [-1, 1]
};

struct LabMonitor {
  std::vector<uint8_t> edid;  // built from fields or given as bytes; 128 bytes per block
  uint8_t mccsMajor = 2;
  uint8_t mccsMinor = 2;
  std::vector<LabVcpEntry> vcp;
  // The "values" of VCP entries: the allowed values the Intel driver's MCCS query lists.
  std::map<uint8_t, std::vector<uint8_t>> vcpValues;
  std::string capabilities;
  std::map<uint8_t, std::vector<uint8_t>> tables;  // Table Read contents by table code
  bool ddcci = true;  // false: the monitor does not speak DDC/CI at all
  LabDdcFaults faults;
  // The Intel driver's supported-code list: its first this many answers name a code twice
  // ("igfx_duplicate_codes"), the same list each time when "igfx_duplicate_identical", else a
  // longer one each time.
  uint32_t igfxDuplicateCodes = 0;
  bool igfxDuplicateIdentical = false;
  LabPanel panel;
};

// How the ADL stand-in lists an output (its display record); by default the output's own
// adapter, mapped when a monitor is on it.
struct LabAdlOutput {
  int32_t logicalAdapter = -1;  // ADL adapter index the record names; -1: the output's own
  int32_t mapped = -1;          // 1 mapped, 0 not; -1: mapped when a monitor is on it
  int32_t displayType = 0;
  int32_t sameEdidAs = -1;  // id of an output of the same GPU whose monitor's EDID this one
                            // reports (a repeated EDID); -1: its own monitor's
  // The colour state the display starts with: the two words of its gamut capabilities
  // ("gamut_caps": [gamut spaces, white points]) and its colour-temperature source.
  int32_t gamutCaps[2] = {0, 0};
  int32_t colorTemperatureSource = 0;
};

// One display map of an AMD adapter's display configuration ("adl_display_maps"): the outputs
// it shows, in order, and whether it is a clone. Without "adl_display_maps" each adapter has one
// map per mapped display (extended, or a single target); with it, the maps it lists are all
// there are (an empty list: a configuration without maps).
struct LabAdlDisplayMap {
  int32_t adapter = 0;            // ADL adapter index: the GPU's place among the lab's AMD GPUs
  std::vector<uint32_t> targets;  // output ids of that GPU
  bool clone = false;
};

struct LabOutput {
  uint32_t id = 0;  // the vendor's output number
  // Outputs of one GPU vendor that share a non-zero clone group show one picture (one path of
  // the display configuration with several targets); 0: a path of its own.
  uint32_t cloneGroup = 0;
  bool hasMonitor = false;
  LabMonitor monitor;
  LabAdlOutput adl;
};

// The NVAPI calls of one interface the stand-in fails: `status` in place of its answer, once the
// first `after` calls have been answered as played ("after": 1 fails the second call on).
struct LabNvapiFailure {
  int32_t status = 0;
  uint32_t after = 0;
  bool operator==(const LabNvapiFailure& o) const { return status == o.status && after == o.after; }
};

// One failure the ADL stand-in plays: calls of `entry` whose arguments match the fields that
// are set (-1: any) answer an error instead.
struct LabAdlFailure {
  std::string entry;        // the ADL name, "ADL_Display_EdidData_Get"
  int32_t adapter = -1;     // ADL adapter index
  int32_t display = -1;     // ADL logical display index
  int32_t block = -1;       // EDID block (ADL_Display_EdidData_Get)
  bool writesOnly = false;  // DDC block access and I2C: only the writes fail, reads answer
  uint32_t times = 0;       // only the first this many matching calls fail; 0: all of them
  // Not a failure: a list call succeeds but reports this many records more than it allocated.
  uint32_t overcount = 0;
};

// One failure the Intel driver stand-in plays: calls of CUI method `method` whose arguments
// match the fields that are set (-1 or empty: any) answer `hresult` (negative: a COM failure,
// positive: a refusal) with the driver error code `error` instead. With `hresult` 0 the call is
// played and then answered with `error`, or delivers only `delivered` entries.
struct LabIgfxFailure {
  int32_t method = 0;    // 3 .. 46
  int64_t monitor = -1;  // the monitor id the call names (methods 3: none)
  int32_t block = -1;    // EDID block number (EDID reads only)
  // "edid", "i2c", "csc", "mccs" or a view record (IsIgfxViewRecord): only calls with that data
  // block; empty: any
  std::string record;
  int32_t code = -1;  // the VCP code of an MCCS capability query (record "mccs" only)
  int32_t hresult = static_cast<int32_t>(0x80004005u);  // E_FAIL
  uint32_t error = 0;
  uint32_t times = 0;  // only the first this many matching calls fail; 0: all of them
  // With hresult 0, method 43: the bytes an I2C read reports received, or the values an MCCS
  // value list holds whatever capacity it was asked with; -1: as played.
  int32_t delivered = -1;
};

struct LabGpu {
  std::string vendor;  // "nvidia", "amd" or "intel"
  std::string name;
  std::string adapterDescription;  // empty: the fixture leaves Wine's adapter text alone
  std::string adapterHardwareId;   // empty: left alone as well
  uint16_t pciVendor = 0;
  uint16_t pciDevice = 0;
  std::vector<LabOutput> outputs;
};

struct LabMeter {
  uint32_t type = 0;
  std::string serial;
  uint32_t failAtReading = 0;  // 1-based reading that fails; 0 never
  int32_t errorCode = 0;       // the error the failing reading reports
  uint32_t integrationMs = 0;  // time one reading takes
  uint32_t monitor = 0;        // index into LabFile::Monitors() the meter is aimed at
};

struct LabServicePanel {
  uint32_t port = 0;     // service port number, 1-based
  uint32_t monitor = 0;  // index into LabFile::Monitors()
  std::string table;     // text of the port's table 0xA0 (the panel's serial text)
};

// How the display-service stand-in answers, beyond its panels. All off by default.
struct LabService {
  uint32_t ports = 0;  // the count "EnumDisplays" answers; 0: the highest panel port
  bool hasEnumReply = false;
  std::string enumReply;               // sent in place of the count, as given, without terminator
  std::vector<uint32_t> silentPorts;   // transactions closed without a reply
  std::vector<uint32_t> hangingPorts;  // requests taken and never answered, the pipe held open
  std::vector<uint32_t> shortReplyPorts;  // reads deliver only their first 5 bytes
  std::vector<std::string> pipesOff;      // "message", "write", "read": not listened on
};

// The values the colour-space library stand-in serves for one display index: texts by section
// and key ("NativeGamut" "Rx" ...). A key it does not hold is left at the caller's default.
struct LabColorspaceDisplay {
  uint32_t display = 0;  // the display (cache) index ReadDisplayString is asked for
  std::map<std::string, std::string> nativeGamut;  // "native_gamut": key -> text
};

// The maker's colour-space library stand-in "ColorspaceData.dll" (sim/colorspace).
struct LabColorspaceLibrary {
  // Which build labctl installs beside jx.exe: "full", "without_entry" (it lacks
  // ReadDisplayKeys); empty: none.
  std::string build;
  std::vector<LabColorspaceDisplay> displays;
  // The texts of section `section`, key `key` for `display`; null when the lab has none.
  const std::string* Value(uint32_t display, const std::string& section,
                           const std::string& key) const;
};

// The Intel driver stand-in's views ("igfx_views"): the view configuration it starts with
// (mode 1 single display, 3 clone, 5 extended, and displays A and B), the configurations it
// lists, the mode an activation of the dual display switches single view to, the value of
// each device that method 12 lists, and the extended colour block with its reports.
struct LabIgfxViewBlock {
  uint32_t id = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t left = 0;
  uint32_t right = 0;
  uint32_t top = 0;
  uint32_t bottom = 0;
};

struct LabIgfxConfiguration {
  uint32_t kind = 0;  // 5: a dual display
  uint32_t first = 0;
  uint32_t second = 0;
};

struct LabIgfxViews {
  static constexpr size_t kMaxConfigurations = 140;
  static constexpr size_t kMaxExtendedBlock = 20000;
  static constexpr uint32_t kDefaultDeviceValue = 2;
  uint32_t mode = 1;
  LabIgfxViewBlock blocks[2];
  std::vector<LabIgfxConfiguration> configurations;  // at most 140
  int64_t configurationCount = -1;                   // the count the list reports; -1: its length
  uint32_t afterActivationMode = 5;
  std::map<uint32_t, uint32_t> deviceValues;  // device (monitor) id -> value; others 2
  std::vector<uint8_t> extendedBlock;         // "extended_block", hex bytes
  int64_t extendedSizeReport = -1;            // what the size query reports; -1: the block's length
  int64_t extendedDataReport = -1;            // what the data call reports; -1: the bytes it gave
};

struct LabFile {
  std::string name;
  std::string trace;  // trace file the stand-ins append to; empty: no trace
  std::vector<LabGpu> gpus;
  std::vector<LabMeter> meters;
  std::vector<LabServicePanel> servicePanels;
  LabService service;
  // Driver stand-ins the lab session installs, by name ("nvidia", "intel", "amd", "service", or
  // a variant a stand-in offers). Absent from the file: the vendors of the lab's GPUs, in order,
  // then "service" when the lab has service panels.
  std::vector<std::string> drivers;
  std::vector<LabAdlFailure> adlFailures;        // "adl_failures"
  std::vector<LabAdlDisplayMap> adlDisplayMaps;  // "adl_display_maps"
  bool adlDisplayMapsGiven = false;
  std::vector<LabIgfxFailure> igfxFailures;  // "igfx_failures"
  // NVAPI calls that fail, by interface id: the status the stand-in answers instead.
  std::map<uint32_t, LabNvapiFailure> nvapiFailures;
  // "nvapi_moves_targets": the NVAPI stand-in hands back, in each path it fills, a pointer to a
  // target array of its own (a copy) in place of the caller's.
  bool nvapiMovesTargets = false;
  // "nvapi_changes_target_count": the NVAPI stand-in reports, in each path it fills, one target
  // more than the array it filled holds (as a path that gained a target after its count was read).
  bool nvapiChangesTargetCount = false;
  // "nvapi_loses_path_after": the NVAPI stand-in answers this many display-configuration calls
  // with the lab's paths, then loses its last one (as when a monitor is unplugged): later calls
  // count one path fewer, and a call with room for the paths of before fills those left and
  // reports their count. -1: it loses none.
  int64_t nvapiLosesPathAfter = -1;
  LabColorspaceLibrary colorspaceLibrary;  // "colorspace_library"
  LabIgfxViews igfxViews;                  // "igfx_views"

  // Every monitor of the lab, GPU by GPU and output by output.
  std::vector<const LabMonitor*> Monitors() const;
};

// The view and extended-block record names a failure switch may name: "current_view",
// "view_configuration", "configuration_list", "activation", "extended_block".
bool IsIgfxViewRecord(const std::string& name);

// Parses lab-file text. On failure returns false and sets *error to one line naming the field
// (for example "gpus[0].outputs[1].monitor.vcp[2].maximum: expected an integer 0..65535").
bool ParseLabFile(const std::string& text, LabFile* lab, std::string* error);

// Reads and parses a lab file. A file that cannot be read is an error as well. The environment
// variable JX_TRACE, when set, replaces the trace path; a relative trace path is taken from the
// lab file's folder.
bool LoadLabFile(const std::string& path, LabFile* lab, std::string* error);
