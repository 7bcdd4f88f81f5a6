#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "sim/lab/lab_file.h"
#include "sim/service/service_control_win.h"
#include "tests/lab/child_process_win.h"
#include "tests/lab/lab_test_paths.h"
#include "tests/support/temp_dir.h"

namespace {

// Both the check and fixture subcommands must reject bad.json with exit code 2 and report the
// field's full path. An unknown driver name, an unreadable file and an unknown subcommand also
// exit 2, and only the shipped default lab exits 0.
TEST(Labctl, ChecksLabsAndNamesTheBadField) {
  TempDir dir;
  const std::string bad = dir.File("bad.json");
  std::ofstream(bad)
      << R"({"gpus": [{"vendor": "nvidia", "outputs": [{"id": 0, "monitor": {"edid": {"pnp_id": "EIZ"}, "mccs_version": "two"}}]}]})";
  const std::string unknownDriver = dir.File("unknown-driver.json");
  std::ofstream(unknownDriver) << R"({"gpus": [{"vendor": "nvidia"}], "drivers": ["matrox"]})";
  struct Case {
    std::string args;
    unsigned long code;
    const char* message;
  };
  const Case cases[] = {
      {"check \"" + bad + "\"", 2, "gpus[0].outputs[0].monitor.mccs_version"},
      {"fixture \"" + bad + "\"", 2, "gpus[0].outputs[0].monitor.mccs_version"},
      {"check \"" + SourcePath("sim/labs/default.json") + "\"", 0,
       "lab \"default\" is valid (1 monitors)"},
      {"check \"" + unknownDriver + "\"", 2, "drivers: no stand-in named \"matrox\""},
      {"check \"" + dir.File("missing.json") + "\"", 2, "cannot read"},
      {"frobnicate x", 2, "usage: labctl"},
  };
  for (const Case& c : cases) {
    // ASSERT rather than EXPECT, because a child that did not finish has no exit code or output
    // worth comparing, so the loop stops there.
    const ChildResult r = RunChild(JX_LABCTL_EXE, c.args, 30000);
    ASSERT_TRUE(r.finished) << c.args;
    EXPECT_EQ(c.code, r.exitCode) << c.args << ": " << r.output;
    EXPECT_NE(std::string::npos, r.output.find(c.message)) << c.args << ": " << r.output;
  }
}

// Runs inside a lab session started with --lab: the fixture must have put the lab's EDID into
// the Windows monitor's "Device Parameters".
TEST(LabFixture, RegistryEdidEqualsTheLabs) {
  const char* labFile = std::getenv("JX_LAB_FILE");
  if (labFile == nullptr || *labFile == '\0') {
    // Any value of JX_REQUIRE_LAB makes a missing lab a failure instead of a skip, so a run that
    // must happen in a session cannot pass by skipping.
    ASSERT_EQ(nullptr, std::getenv("JX_REQUIRE_LAB")) << "JX_LAB_FILE is not set";
    GTEST_SKIP() << "not in a lab session with --lab";
  }
  LabFile lab;
  std::string error;
  ASSERT_TRUE(LoadLabFile(labFile, &lab, &error)) << error;
  ASSERT_FALSE(lab.Monitors().empty());

  HKEY key;
  // Only the monitor instance at 0000&0000 is read, and it is compared with the lab's first
  // monitor alone.
  const char* path =
      "System\\CurrentControlSet\\Enum\\DISPLAY\\Default_Monitor\\0000&0000\\Device Parameters";
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key));
  // RegQueryValueExA writes the value's true byte count back into size, so the resize below trims
  // the 4096-byte buffer to that length. A value larger than the buffer returns a non-success code
  // and the assertion stops the test.
  std::vector<uint8_t> edid(4096);
  DWORD size = static_cast<DWORD>(edid.size());
  DWORD type = 0;
  const LONG rc = RegQueryValueExA(key, "EDID", nullptr, &type, edid.data(), &size);
  // The key is closed before any assertion, so a failing check cannot leave the handle open.
  RegCloseKey(key);
  ASSERT_EQ(ERROR_SUCCESS, rc);
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
  edid.resize(size);
  EXPECT_EQ(lab.Monitors()[0]->edid, edid);
}

// With a lab that names the adapter, Windows reports that name for the primary adapter, as an
// installed driver's description would be reported.
TEST(LabFixture, AdapterDescriptionReachesTheDisplayDevices) {
  const char* labFile = std::getenv("JX_LAB_FILE");
  if (labFile == nullptr || *labFile == '\0') GTEST_SKIP() << "not in a lab session with --lab";
  LabFile lab;
  std::string error;
  ASSERT_TRUE(LoadLabFile(labFile, &lab, &error)) << error;
  ASSERT_FALSE(lab.gpus.empty());
  const std::string& expected = lab.gpus[0].adapterDescription;
  if (expected.empty()) GTEST_SKIP() << "the lab leaves the adapter's text alone";

  DISPLAY_DEVICEA adapter{};
  adapter.cb = sizeof adapter;
  // A null device name with index 0 asks for the first adapter; cb must be filled in first or the
  // call fails.
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &adapter, 0));
  EXPECT_EQ(expected, std::string(adapter.DeviceString));
  // The hardware id is compared only when the lab gives one; the description was already required
  // to be non-empty.
  if (!lab.gpus[0].adapterHardwareId.empty()) {
    EXPECT_EQ(lab.gpus[0].adapterHardwareId, std::string(adapter.DeviceID));
  }
}

// The lab's driver stand-ins are where the vendors' installers put their drivers.
TEST(LabFixture, DriverStandInsAreInTheSystemFolder) {
  const char* labFile = std::getenv("JX_LAB_FILE");
  if (labFile == nullptr || *labFile == '\0') GTEST_SKIP() << "not in a lab session with --lab";
  LabFile lab;
  std::string error;
  ASSERT_TRUE(LoadLabFile(labFile, &lab, &error)) << error;
  char system[MAX_PATH] = {};
  ASSERT_NE(0u, GetSystemDirectoryA(system, MAX_PATH));
  // Each file and the stand-ins that install it: present exactly when the lab names one.
  const struct {
    const char* file;
    std::vector<std::string> drivers;
  } installed[] = {{"nvapi64.dll", {"nvidia"}},
                   {"atiadlxx.dll", {"amd", "amd_partial"}},
                   {"hvo_service.exe", {"service"}}};
  for (const auto& i : installed) {
    bool named = false;
    for (const std::string& driver : i.drivers)
      named |= std::find(lab.drivers.begin(), lab.drivers.end(), driver) != lab.drivers.end();
    const std::string path = std::string(system) + "\\" + i.file;
    EXPECT_EQ(named, GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) << path;
  }
}

// A lab that names the display service has it registered with the session's lab file on its
// command line, and running; any other lab has none.
TEST(LabFixture, DisplayServiceRunsWhenTheLabNamesIt) {
  const char* labFile = std::getenv("JX_LAB_FILE");
  if (labFile == nullptr || *labFile == '\0') GTEST_SKIP() << "not in a lab session with --lab";
  LabFile lab;
  std::string error;
  ASSERT_TRUE(LoadLabFile(labFile, &lab, &error)) << error;
  const bool named =
      std::find(lab.drivers.begin(), lab.drivers.end(), "service") != lab.drivers.end();
  // Registration and a nonzero process id must both follow whether "service" is named, so a
  // leftover service from another lab fails here.
  EXPECT_EQ(named, sim_service::Registered());
  EXPECT_EQ(named, sim_service::ProcessId() != 0);
  if (named) {
    // A plain substring test: the path exactly as given in JX_LAB_FILE must appear in the
    // registered command line.
    EXPECT_NE(std::string::npos, sim_service::RegisteredImagePath().find(labFile))
        << sim_service::RegisteredImagePath();
  }
}

}  // namespace
