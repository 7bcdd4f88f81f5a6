/*
 * Runs a program as a Windows child process with standard output and error both sent to one file
 * in a TempDir, waits with a time-out and kills a child that overruns with exit code 99. The file
 * is read back only after every handle is closed.
 */
#include "tests/lab/child_process_win.h"

#include <windows.h>

#include "tests/support/process_start_win.h"
#include "tests/support/temp_dir.h"

namespace {

// Only absolute paths get the drive: "/b/x.exe" becomes "Z:\b\x.exe", while "b/x.exe" becomes
// "b\x.exe".
std::string WindowsPath(const std::string& unixPath) {
  std::string path = unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return (!path.empty() && path[0] == '\\') ? "Z:" + path : path;
}

}  // namespace

ChildResult RunChild(const std::string& exe, const std::string& arguments,
                     unsigned long timeoutMs) {
  ChildResult result;
  TempDir dir;
  const std::string outPath = dir.File("child.out");
  // The handle must be inheritable, and CreateProcessA is called with inheritance on, or the child
  // could not write into it.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return result;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = out;
  PROCESS_INFORMATION pi{};
  const std::string program = WindowsPath(exe);
  // Quoting keeps a path with spaces as one argument; the command line is a writable string
  // because CreateProcessA may modify that buffer.
  std::string commandLine = "\"" + program + "\" " + arguments;
  result.started = StartProcessRetrying([&] {
    return CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                          nullptr, &si, &pi) != 0;
  });
  CloseHandle(out);
  if (!result.started) return result;
  result.finished = WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0;
  if (!result.finished) TerminateProcess(pi.hProcess, 99);
  // After a kill this wait lets the exit code become 99 rather than still-active.
  WaitForSingleObject(pi.hProcess, 5000);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  result.exitCode = code;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  result.output = ReadWholeFile(outPath);
  return result;
}
