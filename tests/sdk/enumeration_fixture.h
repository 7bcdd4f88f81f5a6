// What the monitor-enumeration and display-system tests share: a machine of adapters and
// monitors shown through the display-query table, monitor models of the tests' own under
// the registry's monitor root, a cache and logs of their own, recorded waits, and monitors
// built the way the lab builds them.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sdk/cache/caching.h"
#include "sdk/enumeration.h"
#include "sdk/monitor_device_id.h"
#include "sdk/os_version.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"
#include "sdk/system_queries.h"
#include "sim/lab/edid_builder.h"
#include "sim/lab/lab_file.h"
#include "sim/lab/sim_monitor.h"
#include "tests/sdk/test_registry_key.h"
#include "tests/support/scoped_replacement.h"

namespace enumeration_fixture {

// Path under HKEY_LOCAL_MACHINE below which model keys are made; the model and instance names are
// appended to it.
constexpr const char kMonitorRoot[] = "System\\CurrentControlSet\\Enum\\Display\\";
// Default StateFlags of every fake adapter and monitor.
constexpr DWORD kActive = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_MULTI_DRIVER;

// One adapter or monitor as EnumDisplayDevicesA reports it. monitors is used only on adapters, and
// lists what the query returns when it names this adapter.
struct FakeDevice {
  std::string name;
  std::string description;
  std::string id;
  DWORD flags = kActive;
  std::vector<FakeDevice> monitors;
};

// The machine the fake queries show.
struct FakeMachine {
  std::vector<FakeDevice> adapters;
  // Kept apart from the adapter list: the fake metrics answer with this number however many
  // monitors are listed.
  int monitorCount = 1;
};

// A function-local static, because the fake query callbacks are plain function pointers and can
// hold no state; EnumerationTest resets it for each test.
inline FakeMachine& Machine() {
  static FakeMachine machine;
  return machine;
}

// Windows shows one primary adapter, "\\.\DISPLAY1", with this description.
inline void ShowPrimaryAdapter(const std::string& description) {
  FakeDevice adapter;
  adapter.name = "\\\\.\\DISPLAY1";
  adapter.description = description;
  adapter.id = "PCI\\VEN_0000&DEV_0000";
  adapter.flags |= DISPLAY_DEVICE_PRIMARY_DEVICE;
  Machine().adapters = {adapter};
}

// Every copy is capped at its field size minus one, so the last byte of each field stays as the
// record had it.
inline void Fill(const FakeDevice& device, PDISPLAY_DEVICEA record) {
  std::memset(record->DeviceName, 0, sizeof(record->DeviceName));
  std::strncpy(record->DeviceName, device.name.c_str(), sizeof(record->DeviceName) - 1);
  std::strncpy(record->DeviceString, device.description.c_str(), sizeof(record->DeviceString) - 1);
  std::strncpy(record->DeviceID, device.id.c_str(), sizeof(record->DeviceID) - 1);
  record->StateFlags = device.flags;
}

// Stands in for EnumDisplayDevicesA. A null device lists the adapters, an adapter's name lists its
// monitors, and an unknown name lists nothing. An index past the end answers FALSE, which ends the
// caller's index loop.
inline BOOL WINAPI FakeEnumDisplayDevices(LPCSTR device, DWORD index, PDISPLAY_DEVICEA record,
                                          DWORD) {
  const std::vector<FakeDevice>* list = &Machine().adapters;
  if (device != nullptr) {
    list = nullptr;
    for (const FakeDevice& adapter : Machine().adapters) {
      // There is no break, so with duplicate adapter names the last match wins.
      if (adapter.name == device) list = &adapter.monitors;
    }
  }
  if (list == nullptr || index >= list->size()) return FALSE;
  Fill((*list)[index], record);
  return TRUE;
}

// Only the monitor count is faked; every other metric goes to the real GetSystemMetrics.
inline int WINAPI FakeSystemMetrics(int index) {
  return index == SM_CMONITORS ? Machine().monitorCount : GetSystemMetrics(index);
}

// The serial number reuses the product code, so two EDIDs built with the same pnp id and product
// are identical.
inline std::vector<uint8_t> MakeEdid(const char* pnp, uint16_t product, uint8_t revision = 3) {
  EdidFields fields;
  fields.pnpId = pnp;
  fields.productCode = product;
  fields.serialNumber = product;
  fields.revision = revision;
  return BuildEdid(fields);
}

// With ddcci false the lab monitor does not answer DDC/CI, which is how the orphan tests make a
// silent display.
inline std::shared_ptr<SimMonitor> MakeMonitor(const std::vector<uint8_t>& edid,
                                               bool ddcci = true) {
  LabMonitor monitor;
  monitor.edid = edid;
  monitor.ddcci = ddcci;
  return std::make_shared<SimMonitor>(monitor);
}

// A monitor model of the tests' own: one instance whose "Driver" is `driver`, with an EDID.
class MonitorModelKey {
 public:
  MonitorModelKey(const std::string& model)
      : key_(HKEY_LOCAL_MACHINE, std::string(kMonitorRoot) + model) {}
  // Writes Driver and DeviceDesc on the instance key and the EDID under its Device Parameters
  // subkey. The && chain stops at the first failed write and answers false.
  bool AddInstance(const std::string& instance, const std::string& driver,
                   const std::vector<uint8_t>& edid,
                   const std::string& description = "Test Monitor") {
    return key_.SetString(instance, "Driver", driver) &&
           key_.SetString(instance, "DeviceDesc", description) &&
           key_.SetRaw(instance + "\\Device Parameters", "EDID", REG_BINARY, edid.data(),
                       static_cast<DWORD>(edid.size()));
  }

 private:
  TestRegistryKey key_;
};

// The monitor Wine shows, with the lab's EDID written into its registry instance for the
// test and the old value put back afterwards.
class WineMonitorEdid {
 public:
  // Takes the first monitor of the first adapter that the real display query returns and opens its
  // model key. It then picks the instance whose Driver equals the device ID's driver part,
  // ignoring case. If any step fails, written_ stays false and the destructor does nothing.
  explicit WineMonitorEdid(const std::vector<uint8_t>& edid) {
    DISPLAY_DEVICEA adapter = {};
    adapter.cb = sizeof(adapter);
    DISPLAY_DEVICEA monitor = {};
    monitor.cb = sizeof(monitor);
    if (!EnumDisplayDevicesA(nullptr, 0, &adapter, 0) ||
        !EnumDisplayDevicesA(adapter.DeviceName, 0, &monitor, 0))
      return;
    const MonitorDeviceIdParts parts = SplitEnumerationDeviceId(monitor.DeviceID);
    const std::string model = std::string(kMonitorRoot) + parts.model;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, model.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return;
    char name[260];
    // There is no break, so if several instances match, the last one enumerated is used.
    for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof(name)) == ERROR_SUCCESS; ++i) {
      char driver[1000] = {};
      // One byte is held back so the zeroed buffer keeps a terminator.
      DWORD size = sizeof(driver) - 1;
      const std::string instance = model + "\\" + name;
      if (RegGetValueA(HKEY_LOCAL_MACHINE, instance.c_str(), "Driver", RRF_RT_REG_SZ, nullptr,
                       driver, &size) == ERROR_SUCCESS &&
          _stricmp(driver, parts.driverValue.c_str()) == 0) {
        parameters_ = instance + "\\Device Parameters";
      }
    }
    RegCloseKey(key);
    if (parameters_.empty()) return;
    // hadOld_ tells the destructor whether to put old bytes back or to delete the value instead.
    DWORD size = sizeof(old_);
    hadOld_ = RegGetValueA(HKEY_LOCAL_MACHINE, parameters_.c_str(), "EDID", RRF_RT_REG_BINARY,
                           nullptr, old_, &size) == ERROR_SUCCESS;
    oldSize_ = size;
    written_ = Write(edid.data(), static_cast<DWORD>(edid.size()));
  }
  // Undoes only what the constructor wrote: the old EDID bytes if there were any, otherwise
  // removal of the EDID value.
  ~WineMonitorEdid() {
    if (!written_) return;
    if (hadOld_) {
      Write(old_, oldSize_);
    } else if (HKEY key = nullptr; RegOpenKeyExA(HKEY_LOCAL_MACHINE, parameters_.c_str(), 0,
                                                 KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, "EDID");
      RegCloseKey(key);
    }
  }
  bool written() const { return written_; }

 private:
  // RegCreateKeyExA also creates the Device Parameters key if it is absent.
  bool Write(const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, parameters_.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
      return false;
    const bool ok = RegSetValueExA(key, "EDID", 0, REG_BINARY, static_cast<const BYTE*>(data),
                                   size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
  }

  std::string parameters_;
  bool written_ = false;
  bool hadOld_ = false;
  uint8_t old_[1024] = {};
  DWORD oldSize_ = 0;
};

// Stands in for the SDK's sleep so enumeration waits take no time.
inline void NoSleep(uint32_t) {}

// Own cache and logs, the fake machine, a fixed Windows version and no real waits.
class EnumerationTest : public ::testing::Test {
 protected:
  // Resets the shared fake machine before each test body, since the static outlives every test.
  EnumerationTest() { Machine() = FakeMachine(); }
  // Copies the real query table and swaps in just the two fakes, so all other queries still reach
  // Windows.
  static SystemQueries FakeQueries() {
    SystemQueries fake = SystemQueriesSeam().Real();
    fake.enumDisplayDevicesA = &FakeEnumDisplayDevices;
    fake.getSystemMetrics = &FakeSystemMetrics;
    return fake;
  }

  bool Logged(const char* line) const {
    for (size_t i = 0; i < sdkLog_.LineCount(); ++i) {
      if (sdkLog_.Line(i) == line) return true;
    }
    return false;
  }

  // Held in a unique_ptr so a test can replace the cache. After doing so it must repoint g_cache
  // itself, because globalCache_ keeps the first pointer.
  std::unique_ptr<CCaching> cache_ = std::make_unique<CCaching>();
  CSdkLog sdkLog_{5};
  CSdkLog ddcLog_{5};

 private:
  // The replacements are declared after cache_ and the logs, so they are undone before those
  // objects are destroyed.
  ScopedReplacement<CCaching*> globalCache_{g_cache, cache_.get()};
  ScopedReplacement<CSdkLog*> globalSdkLog_{g_sdkLog, &sdkLog_};
  ScopedReplacement<CSdkLog*> globalDdcLog_{g_ddcLog, &ddcLog_};
  ScopedReplacement<int32_t> osVersion_{g_osVersion, WIN_VER_7};
  // Replaces g_portsPerCard with its own value: nothing changes at the start, but whatever the
  // enumeration writes there is put back when the fixture ends.
  ScopedReplacement<uint32_t> portsPerCard_{g_portsPerCard, g_portsPerCard};
  ScopedReplacement<SdkSleepFunction> sleep_{SdkSleepSeam(), &NoSleep};
  ScopedReplacement<SystemQueries> queries_{SystemQueriesSeam(), FakeQueries()};
};

}  // namespace enumeration_fixture
