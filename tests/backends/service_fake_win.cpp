#include "tests/backends/service_fake_win.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sim/lab/edid_builder.h"
#include "sim/lab/trace.h"

namespace {

FakeServiceState* g_state = nullptr;
const char kDeviceKeys[] = "Software\\JxTests\\ServiceDevices";

FakeServiceState& State() { return *g_state; }

SC_HANDLE Service() { return reinterpret_cast<SC_HANDLE>(0x5E); }
SC_HANDLE Manager() { return reinterpret_cast<SC_HANDLE>(0x5C); }

SC_HANDLE WINAPI FakeOpenManager(LPCSTR, LPCSTR, DWORD) {
  if (State().managerOpens) return Manager();
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}

SC_HANDLE WINAPI FakeOpenService(SC_HANDLE, LPCSTR name, DWORD access) {
  const DWORD wanted = SERVICE_USER_DEFINED_CONTROL | SERVICE_QUERY_STATUS;
  if (!State().registered || std::strcmp(name, "HvoService") != 0 || (access & wanted) != wanted) {
    SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
    return nullptr;
  }
  return Service();
}

BOOL WINAPI FakeControl(SC_HANDLE, DWORD code, LPSERVICE_STATUS) {
  State().events.push_back("control " + std::to_string(code));
  if (State().running) return TRUE;
  SetLastError(ERROR_SERVICE_NOT_ACTIVE);
  return FALSE;
}

BOOL WINAPI FakeQueryStatus(SC_HANDLE, SC_STATUS_TYPE, LPBYTE buffer, DWORD size, LPDWORD needed) {
  if (size < sizeof(SERVICE_STATUS_PROCESS)) return FALSE;
  auto* status = reinterpret_cast<SERVICE_STATUS_PROCESS*>(buffer);
  *status = SERVICE_STATUS_PROCESS{};
  status->dwCurrentState = State().running ? SERVICE_RUNNING : SERVICE_STOPPED;
  status->dwProcessId = State().running ? State().servicePid : 0;
  *needed = sizeof(*status);
  return TRUE;
}

BOOL WINAPI FakeCloseService(SC_HANDLE) { return TRUE; }

// Pipe handles are 1 + the index of their name.
const char* const kPipes[] = {service_wire::kMessagePipe, service_wire::kWritePipe,
                              service_wire::kReadPipe};

HANDLE WINAPI FakeCreatePipeFile(LPCSTR name, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                 HANDLE) {
  for (const std::string& absent : State().pipesAbsent) {
    if (absent == name) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
  }
  for (size_t i = 0; i < 3; ++i) {
    if (std::strcmp(name, kPipes[i]) == 0) return reinterpret_cast<HANDLE>(i + 1);
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

BOOL WINAPI FakeWaitPipe(LPCSTR name, DWORD timeout) {
  State().events.push_back(std::string("wait ") + name + " " + std::to_string(timeout));
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}

BOOL WINAPI FakeSetState(HANDLE, LPDWORD mode, LPDWORD, LPDWORD) {
  return mode != nullptr && *mode == PIPE_READMODE_MESSAGE;
}

BOOL WINAPI FakeServerPid(HANDLE, PULONG pid) {
  *pid = State().pipeServerPid;
  return TRUE;
}

uint32_t Word(const std::string& request, int index) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(request[4 * index + i]);
  return value;
}

// The answer to one request; false: the transaction fails.
bool Answer(size_t pipe, const std::string& request, std::string* reply) {
  FakeServiceState& s = State();
  if (pipe == 0) {
    s.events.push_back("message " + request);
    *reply = request == "EnumDisplays" ? s.enumReply : "OK";
    return true;
  }
  if (request.size() < service_wire::kHeaderSize) return false;
  const int port = static_cast<int>(Word(request, 1));
  const auto& replies = pipe == 1 ? s.writeReplies : s.readReplies;
  if (pipe == 1) {
    const auto* data = reinterpret_cast<const uint8_t*>(request.data()) + 16;
    s.events.push_back("write " + std::to_string(port) + " " +
                       TraceHex(data, request.size() - 16, 32));
  } else {
    s.events.push_back("read " + std::to_string(port) + " " + std::to_string(Word(request, 2)));
  }
  const auto it = replies.find(port);
  if (it == replies.end()) return false;
  *reply = it->second;
  return true;
}

BOOL WINAPI FakeTransact(HANDLE pipe, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                         LPDWORD read, LPOVERLAPPED) {
  State().replyBufferSizes.push_back(outSize);
  std::string reply;
  const size_t index = reinterpret_cast<size_t>(pipe) - 1;
  if (!Answer(index, std::string(static_cast<const char*>(in), inSize), &reply)) {
    SetLastError(ERROR_PIPE_NOT_CONNECTED);
    return FALSE;
  }
  if (reply.size() > outSize) {
    std::memcpy(out, reply.data(), outSize);
    *read = outSize;
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  std::memcpy(out, reply.data(), reply.size());
  *read = static_cast<DWORD>(reply.size());
  return TRUE;
}

BOOL WINAPI FakeClosePipe(HANDLE) { return TRUE; }

void WriteDeviceKeys();

HDEVINFO WINAPI FakeGetClassDevs(const GUID* guid, PCSTR, HWND, DWORD flags, HDEVINFO, PCSTR,
                                 PVOID) {
  WriteDeviceKeys();
  const bool monitors = guid != nullptr && guid->Data1 == 0x4D36E96E && (flags & DIGCF_PRESENT);
  State().events.push_back(monitors ? "open set" : "open set of another class");
  return reinterpret_cast<HDEVINFO>(0x5E7);
}

BOOL WINAPI FakeEnumDevice(HDEVINFO, DWORD index, PSP_DEVINFO_DATA info) {
  if (index >= State().deviceEdids.size() || info->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  info->DevInst = index;
  return TRUE;
}

BOOL WINAPI FakeDeviceProperty(HDEVINFO, PSP_DEVINFO_DATA, DWORD, PDWORD, PBYTE buffer, DWORD size,
                               PDWORD) {
  const char text[] = "Generic Monitor";
  if (size < sizeof(text)) return FALSE;
  std::memcpy(buffer, text, sizeof(text));
  return TRUE;
}

std::string DeviceKey(DWORD index) {
  return std::string(kDeviceKeys) + "\\" + std::to_string(index);
}

HKEY WINAPI FakeOpenDeviceKey(HDEVINFO, PSP_DEVINFO_DATA info, DWORD, DWORD, DWORD, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, DeviceKey(info->DevInst).c_str(), 0, access, &key) !=
      ERROR_SUCCESS)
    return static_cast<HKEY>(INVALID_HANDLE_VALUE);
  return key;
}

BOOL WINAPI FakeDestroySet(HDEVINFO) {
  State().events.push_back("destroy set");
  return TRUE;
}

void RecordSleep(uint32_t ms) { State().sleeps.push_back(ms); }
void RecordLog(const char* text) { State().logLines.push_back(text); }

// The device keys the monitor class hands out, written from the EDIDs when a test enumerates.
void WriteDeviceKeys() {
  RegDeleteTreeA(HKEY_CURRENT_USER, kDeviceKeys);
  for (size_t i = 0; i < State().deviceEdids.size(); ++i) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, DeviceKey(i).c_str(), 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &key, nullptr));
    const char other[] = "x";
    RegSetValueExA(key, "BAD_EDID", 0, REG_BINARY, reinterpret_cast<const BYTE*>(other), 1);
    const std::vector<uint8_t>& edid = State().deviceEdids[i];
    if (!edid.empty())
      RegSetValueExA(key, "EDID", 0, REG_BINARY, edid.data(), static_cast<DWORD>(edid.size()));
    RegCloseKey(key);
  }
}

}  // namespace

FakeServiceTest::FakeServiceTest()
    : printd_("PRINTD", dir_.File("sdk.log").c_str()),
      control_(ServiceControlSeam(),
               ServiceControlCalls{&FakeOpenManager, &FakeOpenService, &FakeControl,
                                   &FakeQueryStatus, &FakeCloseService}),
      pipes_(ServicePipeSeam(), ServicePipeCalls{&FakeCreatePipeFile, &FakeWaitPipe, &FakeSetState,
                                                 &FakeServerPid, &FakeTransact, &FakeClosePipe}),
      devices_(MonitorDeviceSeam(),
               MonitorDeviceCalls{&FakeGetClassDevs, &FakeEnumDevice, &FakeDeviceProperty,
                                  &FakeOpenDeviceKey, &FakeDestroySet}),
      sleep_(SdkSleepSeam(), &RecordSleep),
      sink_(SdkLogSinkSeam(), "PRINTD", &RecordLog) {
  g_state = &state_;
}

FakeServiceTest::~FakeServiceTest() {
  RegDeleteTreeA(HKEY_CURRENT_USER, kDeviceKeys);
  g_state = nullptr;
}

FakeServiceState& FakeServiceTest::fake() { return state_; }

std::vector<std::string> FakeServiceTest::Events(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& e : State().events) {
    if (e.rfind(prefix, 0) == 0) found.push_back(e);
  }
  return found;
}

bool FakeServiceTest::Logged(const std::string& part) const {
  for (const std::string& line : State().logLines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

std::vector<uint8_t> FakeServiceTest::Edid(const char* pnpId, uint16_t product,
                                           const std::string& serial) {
  EdidFields fields;
  fields.pnpId = pnpId;
  fields.productCode = product;
  fields.serialText = serial;
  return BuildEdid(fields);
}

std::string FakeServiceTest::TableReply(const std::string& text) {
  std::string reply = {'\x6E', static_cast<char>(0x80 | (3 + text.size())), '\xE4', '\0', '\0'};
  reply += text;
  reply.resize(16, '\0');
  return reply;
}
