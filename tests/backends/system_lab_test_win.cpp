/*
 * Builds a snapshot of what one display reports and compares such snapshots in lab tests. Look
 * copies the PnP ID, serial and device name only when their getter returns 1, and reads the port
 * number and monitor name from the display's cache slot when CacheSlot finds it. SessionLab turns
 * the JX_LAB path into its last component. ExpectSeen compares snapshots field by field and also
 * requires each slot's recorded port number to equal the display's key.
 */
#include "tests/backends/system_lab_test_win.h"

#include <cstdlib>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/display_interface.h"

Seen Look(int key, HVOSDK::IDisplay* display) {
  Seen seen;
  seen.key = key;
  char pnpId[50] = {};
  if (display->GetPnPID(pnpId) == 1) seen.pnpId = pnpId;
  char serial[100] = {};
  if (display->GetSerialNumber(serial) == 1) seen.serial = serial;
  seen.slot = display->GetCacheIndex();
  char name[120] = {};
  // The capacity is passed by address, so the getter can read the buffer size from it.
  int capacity = sizeof(name);
  if (display->GetDeviceName(name, &capacity) == 1) seen.deviceName = name;
  // With no slot for the index, slotPortNo stays 0 and monitorName stays empty.
  if (const uint8_t* slot = CacheSlot(seen.slot)) {
    seen.slotPortNo = ReadCacheInt32(slot, cache_layout::kPortNo);
    seen.monitorName =
        ReadCacheText(slot, cache_layout::kMonitorDeviceName, cache_layout::kMonitorDeviceNameSize);
  }
  return seen;
}

std::string SessionLab() {
  const char* lab = std::getenv("JX_LAB");
  if (lab == nullptr) return "";
  const std::string path = lab;
  // Both separators count: "C:\labs/x.ini" gives "x.ini", and a value without either is returned
  // whole.
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void ExpectSeen(const std::vector<Seen>& found, const std::vector<Seen>& expected) {
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].pnpId);
    EXPECT_EQ(found[i].key, expected[i].key);
    EXPECT_EQ(found[i].pnpId, expected[i].pnpId);
    EXPECT_EQ(found[i].serial, expected[i].serial);
    EXPECT_EQ(found[i].slot, expected[i].slot);
    EXPECT_EQ(found[i].deviceName, expected[i].deviceName);
    EXPECT_EQ(found[i].monitorName, expected[i].monitorName);
    EXPECT_EQ(found[i].slotPortNo, expected[i].key) << "the slot records the display's key";
  }
}
