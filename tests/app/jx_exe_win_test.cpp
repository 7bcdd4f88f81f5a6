// Runs the built jx.exe and looks at what a caller sees: its window, its exit code and its
// registry values.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#ifndef JX_EXE_PATH
#error "JX_EXE_PATH names the jx.exe under test"
#endif

namespace {

// The build names jx.exe by its Unix path when cross-built; Wine shows "/" as drive Z:.
std::wstring JxExePath() {
  std::string path = JX_EXE_PATH;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  std::wstring wide(path.begin(), path.end());
  for (wchar_t& c : wide) if (c == L'/') c = L'\\';
  return wide;
}

struct FindData {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK MatchJaxora(HWND hwnd, LPARAM param) {
  auto* data = reinterpret_cast<FindData*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t caption[32] = {};
  GetWindowTextW(hwnd, caption, 32);
  if (pid != data->pid || std::wstring(caption) != L"Jaxora") return TRUE;
  data->found = hwnd;
  return FALSE;
}

// The "Jaxora" window of process `pid`, waited for up to 30 s while the process runs.
HWND WaitForJaxora(const PROCESS_INFORMATION& process) {
  for (int i = 0; i < 600; ++i) {
    FindData data = {process.dwProcessId, nullptr};
    EnumWindows(&MatchJaxora, reinterpret_cast<LPARAM>(&data));
    if (data.found != nullptr) return data.found;
    if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

struct JxRun {
  bool started = false;
  bool sawWindow = false;
  bool ended = false;
  DWORD exitCode = 0xFFFFFFFF;
};

// Starts jx.exe with `args`; closes its dialog with WM_CLOSE when `close` is set.
JxRun RunJx(const std::wstring& args, bool close) {
  JxRun run;
  std::wstring line = L"\"" + JxExePath() + L"\" " + args;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return run;
  run.started = true;
  if (close) {
    HWND jaxora = WaitForJaxora(process);
    run.sawWindow = jaxora != nullptr;
    if (jaxora != nullptr) PostMessageW(jaxora, WM_CLOSE, 0, 0);
  }
  run.ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  if (!run.ended) TerminateProcess(process.hProcess, 99);
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return run;
}

bool InLabSession() { return GetEnvironmentVariableW(L"JX_SESSION_DIR", nullptr, 0) > 0; }

DWORD ReadJxDword(const wchar_t* name, DWORD* type) {
  DWORD value = 0xFFFFFFFF, size = sizeof(value);
  *type = 0;
  RegGetValueW(HKEY_CURRENT_USER, L"Software\\Halvern Optics\\JX", name, RRF_RT_ANY, type,
               &value, &size);
  return value;
}

}  // namespace

TEST(JxExe, ClosedDialogExitsWithOneForTestwindowAndWithoutKeyword) {
  // In the lab session's own prefix this is the tool's first run; elsewhere the key is left.
  if (InLabSession()) RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Halvern Optics\\JX");
  const wchar_t* cases[] = {L"testwindow", L"", L"ACR0428", L"-TESTWINDOW ACR0428 3"};
  for (const wchar_t* args : cases) {
    JxRun run = RunJx(args, true);
    ASSERT_TRUE(run.started) << "cannot start jx.exe";
    EXPECT_TRUE(run.sawWindow) << "no \"Jaxora\" window for: " << std::string(args, args + wcslen(args));
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(1u, run.exitCode);
    DWORD type = 0;
    DWORD value = ReadJxDword(L"ExitCode", &type);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    if (InLabSession()) {
      EXPECT_EQ(0u, value) << "created as 0; nothing else writes it here";
    }
  }
}

TEST(JxExe, EnumWithoutAMeterSearchEndsAtOnceWithNoMeter) {
  JxRun run = RunJx(L"enum", false);
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(3u, run.exitCode);
  DWORD type = 0;
  ReadJxDword(L"Meter", &type);
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type) << "\"Meter\" is created by the enum path";
}
