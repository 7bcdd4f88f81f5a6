/*
 * Wraps the service control manager calls that register, query, start and stop the service named
 * by hvo_service::kServiceName. Every public function except ImagePath opens its own manager and
 * service handles through the Handle guard, which closes them on return, so no state outlives a
 * call. Waits poll the service's state every kPollMs for at most kStateWaitMs. Stop also waits for
 * the service's process to end, so a Start that follows it is not refused while the old process is
 * still there.
 */
#include "sim/service/service_control_win.h"

#include <vector>

#include "platform/hvo_service.h"

namespace sim_service {

namespace {

constexpr const char* kName = hvo_service::kServiceName;
constexpr DWORD kPollMs = 20;
// Start calls StartServiceA at most this many times, waiting between attempts for the manager to
// report the service stopped.
constexpr int kStartAttempts = 3;

// Owns one SC_HANDLE and closes it on destruction; copying is deleted so a handle is never closed
// twice. A null handle is held and skipped at close, so a Handle can be built straight from a call
// that may fail.
class Handle {
 public:
  explicit Handle(SC_HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) CloseServiceHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  SC_HANDLE get() const { return handle_; }

 private:
  SC_HANDLE handle_;
};

// Must run right after the failing call, before anything else can overwrite the thread's last
// error.
std::string Failure(const std::string& what) {
  return what + " failed (error " + std::to_string(GetLastError()) + ")";
}

// The extended status carries the process id as well as the state; `needed` is only required by
// the API and is ignored.
bool Query(SC_HANDLE service, SERVICE_STATUS_PROCESS* status) {
  DWORD needed = 0;
  return QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(status),
                              sizeof(*status), &needed) != FALSE;
}

// With kStateWaitMs 15000 and kPollMs 20 this checks at most 750 times; query time is not counted,
// so the real wait is longer. It gives up at once when a status query fails.
bool WaitForState(SC_HANDLE service, DWORD state) {
  for (DWORD waited = 0; waited < kStateWaitMs; waited += kPollMs) {
    SERVICE_STATUS_PROCESS status{};
    if (!Query(service, &status)) return false;
    if (status.dwCurrentState == state) return true;
    Sleep(kPollMs);
  }
  return false;
}

}  // namespace

// Each part is quoted so a path with spaces stays one argument; e.g. exe "C:\x\hvo_service.exe",
// lab "a.lab" and an empty trace give "C:\x\hvo_service.exe" "a.lab".
std::string ImagePath(const std::string& exe, const std::string& lab, const std::string& trace) {
  std::string path = "\"" + exe + "\" \"" + lab + "\"";
  if (!trace.empty()) path += " \"" + trace + "\"";
  return path;
}

bool Install(const std::string& imagePath, std::string* error) {
  Handle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (manager.get() == nullptr) {
    *error = Failure("opening the service manager");
    return false;
  }
  // Only the binary path of an existing service is replaced; SERVICE_NO_CHANGE and the null
  // arguments leave its type, start type, error control, account and the rest as they are.
  Handle existing(OpenServiceA(manager.get(), kName, SERVICE_CHANGE_CONFIG));
  if (existing.get() != nullptr) {
    if (ChangeServiceConfigA(existing.get(), SERVICE_NO_CHANGE, SERVICE_NO_CHANGE,
                             SERVICE_NO_CHANGE, imagePath.c_str(), nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr))
      return true;
    *error = Failure("changing HvoService");
    return false;
  }
  // Demand start means the service runs only when Start asks for it; the returned handle is only
  // checked, then closed by the guard.
  Handle created(CreateServiceA(manager.get(), kName, kName, SERVICE_ALL_ACCESS,
                                SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                                SERVICE_ERROR_NORMAL, imagePath.c_str(), nullptr, nullptr, nullptr,
                                nullptr, nullptr));
  if (created.get() == nullptr) {
    *error = Failure("creating HvoService");
    return false;
  }
  return true;
}

std::string RegisteredImagePath() {
  Handle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  Handle service(manager.get() ? OpenServiceA(manager.get(), kName, SERVICE_QUERY_CONFIG)
                               : nullptr);
  if (service.get() == nullptr) return "";
  DWORD needed = 0;
  // This sizing call, with no buffer, is expected to fail; only the size it reports in `needed` is
  // used.
  QueryServiceConfigA(service.get(), nullptr, 0, &needed);
  // The config's strings point into this buffer, so lpBinaryPathName is copied into the returned
  // string before the buffer is freed.
  std::vector<BYTE> buffer(needed + sizeof(QUERY_SERVICE_CONFIGA));
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
  if (!QueryServiceConfigA(service.get(), config, static_cast<DWORD>(buffer.size()), &needed))
    return "";
  return config->lpBinaryPathName != nullptr ? config->lpBinaryPathName : "";
}

// Any failure to open the manager or the service counts as not registered.
bool Registered() {
  Handle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  Handle service(manager.get() ? OpenServiceA(manager.get(), kName, SERVICE_QUERY_STATUS)
                               : nullptr);
  return service.get() != nullptr;
}

bool Start(std::string* error) {
  Handle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  Handle service(manager.get()
                     ? OpenServiceA(manager.get(), kName, SERVICE_START | SERVICE_QUERY_STATUS)
                     : nullptr);
  if (service.get() == nullptr) {
    *error = Failure("opening HvoService");
    return false;
  }
  // Wine's manager can refuse a start on a loaded machine (the service process did not report
  // in time: ERROR_INTERNAL_ERROR or a request time-out); the stand-in is then started again,
  // a few times, once the manager has it stopped.
  std::string failures;
  bool started = false;
  // ERROR_SERVICE_ALREADY_RUNNING counts as started. Each failed attempt adds its message, joined
  // with "; ", so three failures give one error with three parts. The loop ends early when the
  // service does not reach the stopped state in time.
  for (int attempt = 1; attempt <= kStartAttempts && !started; ++attempt) {
    started = StartServiceA(service.get(), 0, nullptr) != FALSE ||
              GetLastError() == ERROR_SERVICE_ALREADY_RUNNING;
    if (started) break;
    failures += (failures.empty() ? "" : "; ") + Failure("starting HvoService");
    if (!WaitForState(service.get(), SERVICE_STOPPED)) break;
  }
  if (!started) {
    *error = failures;
    return false;
  }
  // An already running service passes this wait at its first poll.
  if (!WaitForState(service.get(), SERVICE_RUNNING)) {
    *error = "HvoService did not reach the running state";
    return false;
  }
  return true;
}

bool Stop(std::string* error) {
  Handle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  // No manager or no service means there is nothing to stop, which counts as success.
  if (manager.get() == nullptr) return true;
  Handle service(OpenServiceA(manager.get(), kName, SERVICE_STOP | SERVICE_QUERY_STATUS));
  if (service.get() == nullptr) return true;
  SERVICE_STATUS_PROCESS status{};
  if (Query(service.get(), &status) && status.dwCurrentState == SERVICE_STOPPED) return true;
  // The service reports "stopped" before its process has gone; the manager refuses a new start
  // while that process is still there, so the stop waits for it as well.
  HANDLE process =
      status.dwProcessId != 0 ? OpenProcess(SYNCHRONIZE, FALSE, status.dwProcessId) : nullptr;
  SERVICE_STATUS stopped{};
  // The result of this control is not checked; success is judged only by the two waits that
  // follow.
  ControlService(service.get(), SERVICE_CONTROL_STOP, &stopped);
  const bool stoppedInTime = WaitForState(service.get(), SERVICE_STOPPED);
  // The process wait gets its own kStateWaitMs, so a stop can take about twice that. When the
  // process id was 0 or OpenProcess failed, only the state decides.
  const bool goneInTime =
      process == nullptr || WaitForSingleObject(process, kStateWaitMs) == WAIT_OBJECT_0;
  if (process != nullptr) CloseHandle(process);
  if (!stoppedInTime || !goneInTime) {
    *error = stoppedInTime ? "HvoService's process did not end" : "HvoService did not stop";
    return false;
  }
  return true;
}

DWORD ProcessId() {
  Handle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  Handle service(manager.get() ? OpenServiceA(manager.get(), kName, SERVICE_QUERY_STATUS)
                               : nullptr);
  SERVICE_STATUS_PROCESS status{};
  if (service.get() == nullptr || !Query(service.get(), &status)) return 0;
  // A service that is starting or stopping, like one that is not registered or cannot be queried,
  // gives 0.
  return status.dwCurrentState == SERVICE_RUNNING ? status.dwProcessId : 0;
}

}  // namespace sim_service
