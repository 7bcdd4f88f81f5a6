#include "sim/labctl/igfx_register_win.h"

#include <windows.h>

#include <vector>

namespace {

constexpr DWORD kRegisterTimeoutMs = 60000;

}  // namespace

bool RegisterComServer(const std::string& dllPath, std::string* error) {
  std::string command = "regsvr32.exe /s \"" + dllPath + "\"";
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    *error = "cannot run " + command + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  CloseHandle(process.hThread);
  const DWORD waited = WaitForSingleObject(process.hProcess, kRegisterTimeoutMs);
  DWORD code = 1;
  if (waited == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  if (waited != WAIT_OBJECT_0) {
    *error = command + " did not finish within " + std::to_string(kRegisterTimeoutMs / 1000) + " s";
    return false;
  }
  if (code != 0) {
    *error = command + " failed with exit code " + std::to_string(code);
    return false;
  }
  return true;
}
