// MatchServiceDisplay: ties a display that a GPU back-end created to the service port of the
// same panel, by the EDID in the display's vendor port record.
#include <cstring>
#include <string>

#include "backends/nvidia/nv_edid_header.h"
#include "backends/service/smsc_driver.h"
#include "sdk/display.h"
#include "sdk/sdk_log.h"
#include "sdk/system_utils.h"

namespace {

constexpr const char* kVendorNames[] = {"INTEL API",      "ATI3 API",        "NV3 API",
                                        "INTEL DDC API",  "INTEL NODDC API", "ATI3 DDC API",
                                        "ATI3 NODDC API", "NV3 DDC API",     "NV3 NODDC API"};
constexpr int kDriverNameSize = 30;

bool IsVendorName(const std::string& name) {
  for (const char* vendor : kVendorNames) {
    if (name == vendor) return true;
  }
  return false;
}

// The vendor record is copied into storage that fits the largest of them.
union VendorPortRecord {
  IntelPortInfo intel;
  AMDPortInfo amd;
  NVPortInfo nv;
};

// The display's base block from its vendor record; false without one.
bool EdidFromPortRecord(CDisplay* display, std::string lowerName, uint8_t* edid) {
  VendorPortRecord record;
  std::memset(&record, 0, sizeof(record));
  PortInfoHolder holder{&record};
  if (!display->GetPortInfo(&holder)) return false;
  if (lowerName.find("intel") != std::string::npos) {
    std::memcpy(edid, record.intel.edid, kPortEdidSize);
  } else if (lowerName.find("ati3") != std::string::npos) {
    std::memcpy(edid, record.amd.edid, kPortEdidSize);
  } else {
    uint8_t* block = record.nv.edid.edid;
    const NvEdidHeader header = ClassifyNvEdidHeader(block);
    if (header == NvEdidHeader::kInvalid) return false;
    if (RepairNvEdidHeader(block)) SdkHexDump(block, sizeof(record.nv.edid.edid));
    std::memcpy(edid, block, kPortEdidSize);
  }
  return ClassifyNvEdidHeader(edid) == NvEdidHeader::kStandard;
}

}  // namespace

int CSMSCDriver::MatchServiceDisplay(CDisplay* display) {
  if (display == nullptr) return 0;
  // The back-end's name as the display's name query gives it (30 characters), read from the
  // back-end itself so that no name can overrun a buffer here.
  std::string name;
  if (display->GetDriver() != nullptr) display->GetDriver()->GetDriverName(&name);
  if (name.size() > kDriverNameSize) name.resize(kDriverNameSize);
  uint8_t edid[kPortEdidSize] = {};
  std::string lower = name;
  StringToLower(lower);
  if (!IsVendorName(name) || !EdidFromPortRecord(display, lower, edid)) {
    SdkPrint("[%s][%s] the display has no EDID to match\n", ApiName().c_str(),
             "CSMSCDriver::MatchServiceDisplay");
    return 0;
  }
  CScopedLock lock(this);
  for (const auto& entry : ports_) {
    if (std::memcmp(entry.second.edid, edid, kPortEdidSize) == 0) {
      display->SetServicePortInfo(&entry.second);
      return 1;
    }
  }
  return 0;
}
