// The SDK's displays as the application's wrappers, and the two look-ups between PnP ids
// and display ids.
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/app_state_win.h"
#include "app/displays/wrapper_vendor.h"
#include "app/displays/zp_display_vendors_win.h"
#include "app/test_system/test_system_log_win.h"
#include "app/test_system/test_system_win.h"
#include "framework/text_convert.h"
#include "sdk/display_system.h"

namespace {

// Buffer sizes for the SDK's C-string outputs; the driver name list holds up to 16 names of 800
// bytes each.
constexpr int kPnpIdBufferBytes = 100;
constexpr int kLookupBufferBytes = 128;
constexpr int kDriverNameBuffers = 16;
constexpr size_t kDriverNameBytes = 800;

// Clearing the buffer first and bounding strnlen by the capacity keeps the copy within the buffer
// even when GetPnPID writes no terminator.
std::string PnpIdOf(ZPDisplay& display, char* buffer, size_t capacity) {
  std::memset(buffer, 0, capacity);
  display.GetPnPID(buffer);
  return std::string(buffer, strnlen(buffer, capacity));
}

// The display system's first back-end name; empty when it has none.
std::string FirstDriverName() {
  if (g_appDisplaySystem == nullptr) return std::string();
  std::vector<std::vector<char>> names(kDriverNameBuffers,
                                       std::vector<char>(kDriverNameBytes, '\0'));
  std::vector<char*> buffers;
  for (std::vector<char>& name : names) buffers.push_back(name.data());
  // count goes in as the number of buffers and comes back as the number of names filled.
  int count = kDriverNameBuffers;
  g_appDisplaySystem->GetDriverNames(buffers.data(), &count);
  if (count < 1) return std::string();
  return std::string(names[0].data(), strnlen(names[0].data(), kDriverNameBytes));
}

}  // namespace

bool CTestSystem::CreateDisplays() {
  TestSystemLog(5, L"Entering CTestSystem::CreateDisplays.\r\n");
  // Both lists are rebuilt from scratch and filled together, so an index in m_pnpIds names the
  // wrapper at the same index in g_displays.
  m_pnpIds.clear();
  g_displays.clear();
  if (g_appDisplaySystem == nullptr) {
    TestSystemLog(0, L"CTestSystem::CreateDisplays. There is no display system.\r\n");
    return false;
  }
  int count = 0;
  g_appDisplaySystem->EnumerateDisplays(0);
  g_appDisplaySystem->GetDisplayCount(&count);
  // With no displays the result is false and both lists stay empty.
  if (count < 1) return false;
  std::printf("Successfully created %d display objects.\n", count);
  HVOSDK::IDisplay* display = g_appDisplaySystem->GetFirstDisplay();
  // The result is true once the SDK yields a first display, even if every display then gets no
  // wrapper and is skipped.
  const bool any = display != nullptr;
  for (; display != nullptr; display = g_appDisplaySystem->GetNextDisplay()) {
    std::shared_ptr<ZPDisplay> wrapper = GetZPDisplay(display);
    // A null wrapper (no supported vendor) leaves the display out of both lists.
    if (!wrapper) continue;
    char buffer[kPnpIdBufferBytes];
    const std::string pnpId = PnpIdOf(*wrapper, buffer, sizeof buffer);
    std::printf("%s\n", pnpId.c_str());
    g_displays.push_back(wrapper);
    m_pnpIds.push_back(pnpId);
  }
  std::printf("\n");
  std::fflush(stdout);
  TestSystemLog(5, L"Leaving CTestSystem::CreateDisplays.\r\n");
  return any;
}

std::shared_ptr<ZPDisplay> CTestSystem::GetZPDisplay(HVOSDK::IDisplay* display) {
  TestSystemLog(5, L"Entering CTestSystem::GetZPDisplay.\r\n");
  std::shared_ptr<ZPDisplay> wrapper;
  // The vendor comes from the display system's first back-end name, not from this display, so
  // every display of one enumeration gets the same wrapper class.
  switch (WrapperVendorForDriverName(FirstDriverName())) {
    case WrapperVendor::kNVidia:
      wrapper = std::make_shared<NVidiaDisplay>(display);
      break;
    case WrapperVendor::kAMD:
      wrapper = std::make_shared<AMDDisplay>(display);
      break;
    case WrapperVendor::kIntel:
      wrapper = std::make_shared<IntelDisplay>(display);
      break;
    case WrapperVendor::kNone:
      break;
  }
  TestSystemLog(5, L"Leaving CTestSystem::GetZPDisplay.\r\n");
  return wrapper;
}

int CTestSystem::DisplayIdFromPnpId(const std::string& pnpId) {
  for (const std::shared_ptr<ZPDisplay>& display : g_displays) {
    char buffer[kLookupBufferBytes];
    // The first wrapper in g_displays order with an exactly equal PnP id wins, and its port number
    // is returned as the display id.
    if (display && PnpIdOf(*display, buffer, sizeof buffer) == pnpId) return display->GetPortNo();
  }
  return 0;
}

bool CTestSystem::PnpIdFromDisplayId(int displayId, std::wstring& out) {
  for (const std::shared_ptr<ZPDisplay>& display : g_displays) {
    if (!display) continue;
    char buffer[kLookupBufferBytes];
    const std::string pnpId = PnpIdOf(*display, buffer, sizeof buffer);
    // out changes only when a wrapper has this port number; otherwise it keeps its previous text.
    if (display->GetPortNo() != displayId) continue;
    out = WidenBytes(pnpId);
    return true;
  }
  return false;
}
