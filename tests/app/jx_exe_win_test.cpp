// Runs the built jx.exe and looks at what a caller sees: its window, its exit code and its
// registry values.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/measurement_guard_win.h"
#include "tests/support/lab_session.h"
#include "tests/support/process_start_win.h"

#ifndef JX_EXE_PATH
#error "JX_EXE_PATH names the jx.exe under test"
#endif

namespace {

// The build names jx.exe by its Unix path when cross-built; Wine shows "/" as drive Z:.
std::wstring JxExePath() {
  std::string path = JX_EXE_PATH;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  std::wstring wide(path.begin(), path.end());
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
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

// Starts jx.exe with `args`; closes its dialog with WM_CLOSE when `close` is set (sawWindow
// then tells whether a dialog appeared before the process ended).
JxRun RunJx(const std::wstring& args, bool close) {
  JxRun run;
  std::wstring line = L"\"" + JxExePath() + L"\" " + args;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!StartProcessRetrying([&] {
        return CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process) != 0;
      }))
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

DWORD ReadJxDword(const wchar_t* name, DWORD* type) {
  DWORD value = 0xFFFFFFFF, size = sizeof(value);
  *type = 0;
  RegGetValueW(HKEY_CURRENT_USER, L"Software\\Halvern Optics\\JX", name, RRF_RT_ANY, type, &value,
               &size);
  return value;
}

constexpr wchar_t kJxKey[] = L"Software\\Halvern Optics\\JX";

// The results an earlier run left: "ExitCode" 77 and an "ExitCodeString", but no "Meter".
void LeaveEarlierResults() {
  RegDeleteTreeW(HKEY_CURRENT_USER, kJxKey);
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kJxKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  const DWORD code = 77;
  RegSetValueExW(key, L"ExitCode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&code), sizeof code);
  const wchar_t text[] = L"earlier run";
  RegSetValueExW(key, L"ExitCodeString", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 sizeof text);
  RegCloseKey(key);
}

// "ExitCodeString" as stored, or "<absent>".
std::wstring ReadJxText() {
  wchar_t text[128] = {};
  DWORD size = sizeof text - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, kJxKey, L"ExitCodeString", RRF_RT_REG_SZ, nullptr, text,
                   &size) != ERROR_SUCCESS)
    return L"<absent>";
  return text;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Holds the measurement mutex as a running "collect" would, on the thread that made it.
class MeasurementMutex {
 public:
  MeasurementMutex() : handle_(CreateMutexW(nullptr, FALSE, kMeasurementMutexName)) {
    const DWORD wait = handle_ != nullptr ? WaitForSingleObject(handle_, 0) : WAIT_FAILED;
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  }
  ~MeasurementMutex() {
    if (held_) ReleaseMutex(handle_);
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  bool held() const { return held_; }

 private:
  HANDLE handle_;
  bool held_ = false;
};

}  // namespace

TEST(JxExe, ClosedDialogExitsWithOneForTestwindowAndWithoutKeyword) {
  // In the lab session's own prefix this is the tool's first run; elsewhere the key is left.
  if (InLabSession()) RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Halvern Optics\\JX");
  const wchar_t* cases[] = {L"testwindow", L"", L"ACR0428", L"-TESTWINDOW ACR0428 3"};
  for (const wchar_t* args : cases) {
    JxRun run = RunJx(args, true);
    ASSERT_TRUE(run.started) << "cannot start jx.exe";
    EXPECT_TRUE(run.sawWindow) << "no \"Jaxora\" window for: "
                               << std::string(args, args + wcslen(args));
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

// Each "enum" and "collect" run starts by replacing an earlier run's results: "ExitCode"
// holds the code the run starts with and "ExitCodeString" is gone until the run stores its
// own. "testwindow" writes no result and leaves them.
TEST(JxExe, EnumAndCollectRemoveAnEarlierRunsResults) {
  if (!InLabSession()) GTEST_SKIP() << "changes the tool's registry key: only in a lab session";
  struct Case {
    const wchar_t* args;
    bool close;
    DWORD exitCode;
    DWORD storedCode;
    const wchar_t* storedText;
  };
  const Case cases[] = {
      {L"enum", false, 3, 3, L"<absent>"},
      {L"collect NONE001", true, 1, 1, L"<absent>"},
      {L"testwindow NONE001", true, 1, 77, L"earlier run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.args));
    LeaveEarlierResults();
    JxRun run = RunJx(c.args, c.close);
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(c.exitCode, run.exitCode);
    DWORD type = 0;
    EXPECT_EQ(c.storedCode, ReadJxDword(L"ExitCode", &type));
    EXPECT_EQ(c.storedText, ReadJxText());
  }
}

// While another run of the session holds the measurement mutex, "collect", "testwindow" and a
// run without a mode end at once with 1: no dialog, no registry value. "enum" measures
// nothing and runs anyway.
TEST(JxExe, ASecondMeasurementInTheSessionEndsAtOnceWithoutShowingOrWritingAnything) {
  if (!InLabSession()) GTEST_SKIP() << "changes the tool's registry key: only in a lab session";
  MeasurementMutex running;
  ASSERT_TRUE(running.held());
  for (const wchar_t* args : {L"collect NONE001", L"testwindow NONE001", L"NONE001"}) {
    SCOPED_TRACE(Narrow(args));
    LeaveEarlierResults();
    JxRun run = RunJx(args, true);
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.sawWindow);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(1u, run.exitCode);
    DWORD type = 0;
    EXPECT_EQ(77u, ReadJxDword(L"ExitCode", &type));
    EXPECT_EQ(L"earlier run", ReadJxText());
    ReadJxDword(L"Meter", &type);
    EXPECT_EQ(0u, type) << "\"Meter\" was created";
  }
  JxRun run = RunJx(L"enum", false);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(3u, run.exitCode) << "enum is not kept from running";
}

// A run that ended without releasing the mutex (it was killed) does not block the next one.
TEST(JxExe, AnAbandonedMeasurementMutexCountsAsFree) {
  bool held = false;
  std::thread abandoning([&held] {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kMeasurementMutexName);
    held = mutex != nullptr && WaitForSingleObject(mutex, 0) == WAIT_OBJECT_0;
  });  // the thread ends holding it; its handle stays open, so the mutex lives on, abandoned
  abandoning.join();
  ASSERT_TRUE(held);
  JxRun run = RunJx(L"testwindow NONE001", true);
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.sawWindow);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(1u, run.exitCode);
}
