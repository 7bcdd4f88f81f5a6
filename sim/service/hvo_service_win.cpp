// hvo_service.exe: the display service stand-in, run by the service control manager as
// "HvoService". Its command line (the service's image path) names the lab file and, optionally,
// the trace file: a service does not see the environment of the session that created it.
//   hvo_service.exe LABFILE [TRACEFILE]
// The handler accepts the user-defined controls 200 to 202 (one trace line each) and stop; the
// three pipes are served by two threads each, so that an instance is always listening.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/hvo_service.h"
#include "sim/lab/lab_file.h"
#include "sim/service/sim_service.h"

namespace {

constexpr DWORD kPipeBuffer = hvo_service::kBlockSize;
constexpr int kThreadsPerPipe = 2;

struct PipeRole {
  const char* name;
  const char* path;
  SimService::Answer (SimService::*answer)(const uint8_t*, size_t);
};

const PipeRole kRoles[] = {
    {"message", hvo_service::kMessagePipe, &SimService::Message},
    {"write", hvo_service::kWritePipe, &SimService::Write},
    {"read", hvo_service::kReadPipe, &SimService::Read},
};

std::string g_labPath;
std::string g_tracePath;
std::unique_ptr<SimService> g_service;
SERVICE_STATUS_HANDLE g_statusHandle = nullptr;
SERVICE_STATUS g_status{};
HANDLE g_stop = nullptr;

void Report(DWORD state, DWORD exitCode) {
  g_status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  g_status.dwCurrentState = state;
  g_status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  g_status.dwWin32ExitCode = exitCode;
  SetServiceStatus(g_statusHandle, &g_status);
}

DWORD WINAPI Handler(DWORD code, DWORD, void*, void*) {
  if (code == SERVICE_CONTROL_STOP) {
    Report(SERVICE_STOP_PENDING, NO_ERROR);
    SetEvent(g_stop);
    return NO_ERROR;
  }
  if (code == SERVICE_CONTROL_INTERROGATE) return NO_ERROR;
  if (code >= hvo_service::kControlWrite && code <= hvo_service::kControlMessage) {
    g_service->Control(code);
    return NO_ERROR;
  }
  return ERROR_CALL_NOT_IMPLEMENTED;
}

// A request taken and not answered: the pipe stays open until the client closes its end (a read
// that ends with the pipe broken), then the release is traced. Whatever else the client sends
// meanwhile is not answered either.
void Hold(HANDLE pipe, const PipeRole& role, std::vector<uint8_t>* buffer) {
  DWORD n = 0;
  while (ReadFile(pipe, buffer->data(), kPipeBuffer, &n, nullptr) ||
         GetLastError() == ERROR_MORE_DATA) {
  }
  g_service->Trace().Write("service", std::string(role.name) + " held pipe closed by the client");
}

void Serve(HANDLE pipe, const PipeRole& role) {
  std::vector<uint8_t> request(kPipeBuffer);
  DWORD n = 0;
  if (!ReadFile(pipe, request.data(), kPipeBuffer, &n, nullptr)) return;
  const SimService::Answer answer = (g_service.get()->*role.answer)(request.data(), n);
  if (answer.hang) Hold(pipe, role, &request);
  if (answer.silent || answer.hang) return;
  DWORD written = 0;
  WriteFile(pipe, answer.reply.data(), static_cast<DWORD>(answer.reply.size()), &written, nullptr);
  FlushFileBuffers(pipe);
}

HANDLE CreateInstance(const PipeRole& role) {
  HANDLE pipe = CreateNamedPipeA(role.path, PIPE_ACCESS_DUPLEX,
                                 PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                 PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) {
    g_service->Trace().Write("service", std::string("pipe ") + role.name + " not created, error " +
                                            std::to_string(GetLastError()));
  }
  return pipe;
}

// One serving thread: its first instance is made before the service reports running, so a
// client that sees it running finds the pipe.
struct PipeServer {
  const PipeRole* role;
  HANDLE first;
};

DWORD WINAPI PipeThread(void* parameter) {
  std::unique_ptr<PipeServer> server(static_cast<PipeServer*>(parameter));
  HANDLE pipe = server->first;
  while (pipe != INVALID_HANDLE_VALUE) {
    if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED)
      Serve(pipe, *server->role);
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
    pipe = CreateInstance(*server->role);
  }
  return 1;
}

void StartPipeServers() {
  for (const PipeRole& role : kRoles) {
    if (!g_service->Listens(role.name)) continue;
    for (int i = 0; i < kThreadsPerPipe; ++i) {
      HANDLE first = CreateInstance(role);
      if (first == INVALID_HANDLE_VALUE) continue;
      auto* server = new PipeServer{&role, first};
      HANDLE thread = CreateThread(nullptr, 0, &PipeThread, server, 0, nullptr);
      if (thread != nullptr) {
        CloseHandle(thread);
      } else {
        CloseHandle(first);
        delete server;
      }
    }
  }
}

void WINAPI ServiceMain(DWORD, char**) {
  g_statusHandle = RegisterServiceCtrlHandlerExA(hvo_service::kServiceName, &Handler, nullptr);
  if (g_statusHandle == nullptr) return;
  LabFile lab;
  std::string error;
  if (!LoadLabFile(g_labPath, &lab, &error)) {
    TraceWriter(g_tracePath).Write("service", "lab not loaded: " + error);
    Report(SERVICE_STOPPED, ERROR_BAD_CONFIGURATION);
    return;
  }
  g_service = std::make_unique<SimService>(lab, g_tracePath);
  g_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  StartPipeServers();
  g_service->Trace().Write("service", "running lab=" + lab.name);
  Report(SERVICE_RUNNING, NO_ERROR);
  WaitForSingleObject(g_stop, INFINITE);
  g_service->Trace().Write("service", "stopped");
  Report(SERVICE_STOPPED, NO_ERROR);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hvo_service.exe LABFILE [TRACEFILE] (run as a service)\n");
    return 2;
  }
  g_labPath = argv[1];
  if (argc > 2) g_tracePath = argv[2];
  SERVICE_TABLE_ENTRYA table[] = {{const_cast<char*>(hvo_service::kServiceName), &ServiceMain},
                                  {nullptr, nullptr}};
  if (!StartServiceCtrlDispatcherA(table)) {
    std::fprintf(stderr, "hvo_service: not started by the service manager (error %lu)\n",
                 static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  return 0;
}
