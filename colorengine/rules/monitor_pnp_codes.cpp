/*
 * Holds the PnP codes of up to six displays in fixed 20-byte rows. Device ids are cut down to a
 * code, and adapter names give the row number. StoreMonitorPnpCode writes rows 0 to 4, while
 * IsKnownPanel reads rows 1 to 5 against a list of panel codes.
 */
#include "colorengine/rules/monitor_pnp_codes.h"

#include <cstring>

char g_monitorPnpCodes[kPnpCodeRows][kPnpCodeRowSize];

namespace {

constexpr size_t kKnownPanelLength = 7;
constexpr size_t kLongestStoredCode = 7;
const char* const kKnownPanels[] = {"LGD0308", "LGD02FC", "LGD0310", "LGD0000"};

std::string Row(int number) {
  const char* row = g_monitorPnpCodes[number];
  size_t length = 0;
  while (length < kPnpCodeRowSize && row[length] != '\0') ++length;
  return std::string(row, length);
}

}  // namespace

void ClearMonitorPnpCodes() { std::memset(g_monitorPnpCodes, 0, sizeof(g_monitorPnpCodes)); }

bool MonitorCodeFromDeviceId(const std::string& deviceId, std::string* code) {
  size_t tag = deviceId.find("MONITOR\\");
  if (tag == std::string::npos) tag = deviceId.find("Monitor\\");
  if (tag == std::string::npos) return false;
  // Both tags are eight characters, so one length serves either spelling; e.g.
  // "MONITOR\ABC1234&X\0001" gives the text "ABC1234&X", then the code ABC1234.
  const size_t start = tag + std::strlen("MONITOR\\");
  const size_t end = deviceId.find('\\', start);
  if (end == std::string::npos) return false;
  std::string text = deviceId.substr(start, end - start);
  const size_t amp = text.find('&');
  if (amp != std::string::npos) text.resize(amp);
  *code = text;
  return true;
}

int DisplayNumberOfAdapter(const std::string& adapterName) {
  if (adapterName.empty()) return -1;
  const char last = adapterName.back();
  // Only '0' to '4' pass, since kWrittenPnpCodeRows is 5; a name ending in '5' or a letter gives
  // -1.
  if (last < '0' || last >= '0' + kWrittenPnpCodeRows) return -1;
  return last - '0';
}

bool StoreMonitorPnpCode(int number, const std::string& code, int monitorCount) {
  if (number < 0 || number >= kWrittenPnpCodeRows) return false;
  // With a single monitor, a row already holding a known panel's code keeps it, so a later store
  // cannot replace it.
  if (monitorCount == 1 && !Row(number).empty() && IsKnownPanel(number)) return false;
  // Codes longer than seven characters become UNKNOWN, which is seven characters, so a stored code
  // always leaves room for zeros in the 20-byte row.
  const std::string stored = code.size() <= kLongestStoredCode ? code : "UNKNOWN";
  char* row = g_monitorPnpCodes[number];
  // Zeroing the whole row first removes the tail of a longer earlier code.
  std::memset(row, 0, kPnpCodeRowSize);
  std::memcpy(row, stored.data(), stored.size());
  return true;
}

bool IsKnownPanel(int number) {
  if (number < 1 || number >= kPnpCodeRows) return false;
  const std::string code = Row(number);
  if (code.empty()) return false;
  for (const char* known : kKnownPanels) {
    if (code.compare(0, kKnownPanelLength, known) == 0) return true;
  }
  return false;
}
