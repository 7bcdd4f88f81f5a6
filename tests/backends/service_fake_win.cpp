/*
 * Fakes the service control manager, the service's three pipes and SetupAPI's monitor class with
 * plain functions that FakeServiceTest installs through seams for its lifetime. Every fake reads
 * and records through g_state, which points at the running test's FakeServiceState. Pipe
 * transactions go through Answer for their scripted reply. Transactions that stay pending are
 * tracked in the single g_transaction, which FakeTransact, FakeCancelIo and FakeOverlappedResult
 * share, so their outcome depends on the order of those calls. Enumerating the monitor class
 * rewrites one registry key per scripted EDID under the current user, which the device-key fake
 * then opens.
 */
#include "tests/backends/service_fake_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "sim/lab/edid_builder.h"
#include "sim/lab/trace.h"

namespace {

// Set by the fixture's constructor and cleared by its destructor; State() dereferences it
// unchecked, so the fakes may only run while a fixture lives.
FakeServiceState* g_state = nullptr;
const char kDeviceKeys[] = "Software\\JxTests\\ServiceDevices";

FakeServiceState& State() { return *g_state; }

// Fixed non-null values; the fakes never look at the handles they are given back.
SC_HANDLE Service() { return reinterpret_cast<SC_HANDLE>(0x5E); }
SC_HANDLE Manager() { return reinterpret_cast<SC_HANDLE>(0x5C); }

SC_HANDLE WINAPI FakeOpenManager(LPCSTR, LPCSTR, DWORD) {
  // With managerOpens false the manager open fails with ERROR_ACCESS_DENIED.
  if (State().managerOpens) return Manager();
  SetLastError(ERROR_ACCESS_DENIED);
  return nullptr;
}

SC_HANDLE WINAPI FakeOpenService(SC_HANDLE, LPCSTR name, DWORD access) {
  const DWORD wanted = SERVICE_USER_DEFINED_CONTROL | SERVICE_QUERY_STATUS;
  // Opening needs the service registered, the exact name, and both access bits; a request with
  // only SERVICE_QUERY_STATUS fails.
  if (!State().registered || std::strcmp(name, "HvoService") != 0 || (access & wanted) != wanted) {
    State().events.push_back("service open failed");
    SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
    return nullptr;
  }
  State().events.push_back("service open");
  return Service();
}

BOOL WINAPI FakeControl(SC_HANDLE, DWORD code, LPSERVICE_STATUS) {
  // Recorded before the running check, so control codes sent to a stopped service still show in
  // the order checks.
  State().events.push_back("control " + std::to_string(code));
  if (State().running) return TRUE;
  SetLastError(ERROR_SERVICE_NOT_ACTIVE);
  return FALSE;
}

BOOL WINAPI FakeQueryStatus(SC_HANDLE, SC_STATUS_TYPE, LPBYTE buffer, DWORD size, LPDWORD needed) {
  // A buffer too small for SERVICE_STATUS_PROCESS fails without setting `needed`.
  if (size < sizeof(SERVICE_STATUS_PROCESS)) return FALSE;
  auto* status = reinterpret_cast<SERVICE_STATUS_PROCESS*>(buffer);
  *status = SERVICE_STATUS_PROCESS{};
  status->dwCurrentState = State().running ? SERVICE_RUNNING : SERVICE_STOPPED;
  // A stopped service reports process id 0.
  status->dwProcessId = State().running ? State().servicePid : 0;
  *needed = sizeof(*status);
  return TRUE;
}

BOOL WINAPI FakeCloseService(SC_HANDLE) { return TRUE; }

// Pipe handles are 1 + the index of their name.
const char* const kPipes[] = {service_wire::kMessagePipe, service_wire::kWritePipe,
                              service_wire::kReadPipe};

bool Listed(const std::vector<std::string>& names, const char* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

HANDLE WINAPI FakeCreatePipeFile(LPCSTR name, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD,
                                 DWORD flags, HANDLE) {
  // Flags are recorded before the absent check, so refused opens leave an entry too.
  State().openFlags.push_back(flags);
  for (const std::string& absent : State().pipesAbsent) {
    if (absent == name) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
  }
  // Handle = index + 1, so none is null; the write pipe (index 1) gets handle 2, and PipeName maps
  // it back.
  for (size_t i = 0; i < 3; ++i) {
    if (std::strcmp(name, kPipes[i]) == 0) return reinterpret_cast<HANDLE>(i + 1);
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

BOOL WINAPI FakeWaitPipe(LPCSTR name, DWORD timeout) {
  // Always fails after recording, so waiting never makes an unopened pipe appear.
  State().events.push_back(std::string("wait ") + name + " " + std::to_string(timeout));
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}

BOOL WINAPI FakeSetState(HANDLE, LPDWORD mode, LPDWORD, LPDWORD) {
  // Only a request for message read mode succeeds; a null mode fails.
  return mode != nullptr && *mode == PIPE_READMODE_MESSAGE;
}

BOOL WINAPI FakeServerPid(HANDLE, PULONG pid) {
  *pid = State().pipeServerPid;
  return TRUE;
}

uint32_t Word(const std::string& request, int index) {
  uint32_t value = 0;
  // Little-endian: bytes 02 00 00 00 at offset 4 * index give 2, so Word(request, 1) reads bytes 4
  // to 7.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(request[4 * index + i]);
  return value;
}

// The answer to one request; false: the transaction fails.
bool Answer(size_t pipe, const std::string& request, std::string* reply) {
  FakeServiceState& s = State();
  // Pipe 0 is the message pipe: it never fails, and only "EnumDisplays" gets the scripted count.
  if (pipe == 0) {
    s.events.push_back("message " + request);
    *reply = request == "EnumDisplays" ? s.enumReply : "OK";
    return true;
  }
  // Write and read requests shorter than the header fail the transaction.
  if (request.size() < service_wire::kHeaderSize) return false;
  const int port = static_cast<int>(Word(request, 1));
  const auto& replies = pipe == 1 ? s.writeReplies : s.readReplies;
  if (pipe == 1) {
    // The payload after the first 16 bytes is what the write event records.
    const auto* data = reinterpret_cast<const uint8_t*>(request.data()) + 16;
    s.events.push_back("write " + std::to_string(port) + " " +
                       TraceHex(data, request.size() - 16, 32));
  } else {
    s.events.push_back("read " + std::to_string(port) + " " + std::to_string(Word(request, 2)));
  }
  const auto it = replies.find(port);
  // No scripted reply for the port fails the transaction, which FakeTransact reports as
  // ERROR_PIPE_NOT_CONNECTED.
  if (it == replies.end()) return false;
  *reply = it->second;
  return true;
}

const char* PipeName(HANDLE pipe) { return kPipes[reinterpret_cast<size_t>(pipe) - 1]; }

// The one transaction in flight or last ended: its OVERLAPPED, whether it still runs, and what
// it ends with.
struct Transaction {
  LPOVERLAPPED overlapped = nullptr;
  bool pending = false;
  bool late = false;
  bool cancelled = false;
  std::string reply;
  void* out = nullptr;
  DWORD bytes = 0;
  DWORD error = ERROR_SUCCESS;
};
// Only one transaction is tracked; each FakeTransact resets it, so an older OVERLAPPED no longer
// matches.
Transaction g_transaction;

// Stores the outcome for a later FakeOverlappedResult, clears pending, and returns TRUE only on
// success.
BOOL Ended(DWORD bytes, DWORD error, LPDWORD read) {
  g_transaction.pending = false;
  g_transaction.bytes = bytes;
  g_transaction.error = error;
  if (read != nullptr) *read = bytes;
  SetLastError(error);
  return error == ERROR_SUCCESS;
}

BOOL WINAPI FakeTransact(HANDLE pipe, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                         LPDWORD read, LPOVERLAPPED overlapped) {
  // Recorded first, so failing transactions also log their buffer size.
  State().replyBufferSizes.push_back(outSize);
  g_transaction = Transaction{};
  g_transaction.overlapped = overlapped;
  std::string reply;
  const size_t index = reinterpret_cast<size_t>(pipe) - 1;
  if (!Answer(index, std::string(static_cast<const char*>(in), inSize), &reply))
    return Ended(0, ERROR_PIPE_NOT_CONNECTED, read);
  // Only overlapped calls on hanging or late pipes go pending; a call without OVERLAPPED completes
  // at once even there.
  if (overlapped != nullptr &&
      (Listed(State().pipesHanging, PipeName(pipe)) || Listed(State().pipesLate, PipeName(pipe)))) {
    g_transaction.pending = true;
    g_transaction.late = Listed(State().pipesLate, PipeName(pipe));
    // Cut to the buffer size here, and the pending path never reports ERROR_MORE_DATA.
    g_transaction.reply = reply.substr(0, outSize);
    g_transaction.out = out;
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
  }
  // A 20-byte reply into a 16-byte buffer copies 16 bytes and returns FALSE with ERROR_MORE_DATA.
  if (reply.size() > outSize) {
    std::memcpy(out, reply.data(), outSize);
    return Ended(outSize, ERROR_MORE_DATA, read);
  }
  std::memcpy(out, reply.data(), reply.size());
  return Ended(static_cast<DWORD>(reply.size()), ERROR_SUCCESS, read);
}

BOOL WINAPI FakeCancelIo(HANDLE pipe, LPOVERLAPPED overlapped) {
  State().events.push_back(std::string("cancel ") + PipeName(pipe));
  // A cancel for another OVERLAPPED, or with nothing pending, fails with ERROR_NOT_FOUND.
  if (overlapped != g_transaction.overlapped || !g_transaction.pending) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  // The transaction stays pending and not cancelled, so later results keep reporting
  // ERROR_IO_INCOMPLETE.
  if (Listed(State().pipesUncancellable, PipeName(pipe))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The caller's buffer now holds the reply, and the stored success is what the next result call
  // returns even though the cancel reports nothing found.
  if (g_transaction.late) {  // it ended just before the cancel came
    std::memcpy(g_transaction.out, g_transaction.reply.data(), g_transaction.reply.size());
    Ended(static_cast<DWORD>(g_transaction.reply.size()), ERROR_SUCCESS, nullptr);
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  // Still pending: the abort is only delivered by the next FakeOverlappedResult.
  g_transaction.cancelled = true;
  return TRUE;
}

BOOL WINAPI FakeOverlappedResult(HANDLE pipe, LPOVERLAPPED overlapped, LPDWORD done, BOOL wait) {
  State().events.push_back(std::string("result ") + PipeName(pipe) +
                           " wait=" + std::to_string(wait));
  // A result asked for another OVERLAPPED fails with ERROR_INVALID_PARAMETER.
  if (overlapped != g_transaction.overlapped) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (g_transaction.pending && g_transaction.cancelled)
    return Ended(0, ERROR_OPERATION_ABORTED, done);
  if (g_transaction.pending) {  // a real wait would not end
    // Returns at once even with wait set, and the flag lets tests catch a caller that would block
    // on live I/O.
    State().waitedOnLiveIo = State().waitedOnLiveIo || wait;
    SetLastError(ERROR_IO_INCOMPLETE);
    return FALSE;
  }
  *done = g_transaction.bytes;
  SetLastError(g_transaction.error);
  return g_transaction.error == ERROR_SUCCESS;
}

BOOL WINAPI FakeClosePipe(HANDLE pipe) {
  State().events.push_back(std::string("close ") + PipeName(pipe));
  return TRUE;
}

void WriteDeviceKeys();

HDEVINFO WINAPI FakeGetClassDevs(const GUID* guid, PCSTR, HWND, DWORD flags, HDEVINFO, PCSTR,
                                 PVOID) {
  // The keys are rewritten on every set opened, so deviceEdids changed between enumerations take
  // effect.
  WriteDeviceKeys();
  // Any other class or flags still gets the same handle; only the event line differs.
  const bool monitors = guid != nullptr && guid->Data1 == 0x4D36E96E && (flags & DIGCF_PRESENT);
  State().events.push_back(monitors ? "open set" : "open set of another class");
  return reinterpret_cast<HDEVINFO>(0x5E7);
}

BOOL WINAPI FakeEnumDevice(HDEVINFO, DWORD index, PSP_DEVINFO_DATA info) {
  // A wrong cbSize ends the enumeration just as running past the last device does.
  if (index >= State().deviceEdids.size() || info->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  // DevInst carries the index, which FakeOpenDeviceKey turns back into the key path.
  info->DevInst = index;
  return TRUE;
}

BOOL WINAPI FakeDeviceProperty(HDEVINFO, PSP_DEVINFO_DATA, DWORD, PDWORD, PBYTE buffer, DWORD size,
                               PDWORD) {
  // The same text for every property asked; a buffer too small for it fails.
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
  // A device whose key is missing gets INVALID_HANDLE_VALUE, which is what SetupDiOpenDevRegKey
  // returns on failure.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, DeviceKey(info->DevInst).c_str(), 0, access, &key) !=
      ERROR_SUCCESS)
    return static_cast<HKEY>(INVALID_HANDLE_VALUE);
  return key;
}

BOOL WINAPI FakeDestroySet(HDEVINFO) {
  State().events.push_back("destroy set");
  return TRUE;
}

// The SDK's waits and log lines are only recorded, so no test sleeps.
void RecordSleep(uint32_t ms) { State().sleeps.push_back(ms); }
void RecordLog(const char* text) { State().logLines.push_back(text); }

// The device keys the monitor class hands out, written from the EDIDs when a test enumerates.
void WriteDeviceKeys() {
  // Removing the whole tree first drops keys left over from an earlier, larger device list.
  RegDeleteTreeA(HKEY_CURRENT_USER, kDeviceKeys);
  for (size_t i = 0; i < State().deviceEdids.size(); ++i) {
    HKEY key = nullptr;
    // Because this is an ASSERT in a void function, a key that cannot be created ends the writing
    // there.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, DeviceKey(i).c_str(), 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &key, nullptr));
    const char other[] = "x";
    // Every key carries this one-byte decoy, so a reader must pick the value named exactly "EDID".
    RegSetValueExA(key, "BAD_EDID", 0, REG_BINARY, reinterpret_cast<const BYTE*>(other), 1);
    const std::vector<uint8_t>& edid = State().deviceEdids[i];
    // An empty entry writes no EDID value, giving a device without one.
    if (!edid.empty())
      RegSetValueExA(key, "EDID", 0, REG_BINARY, edid.data(), static_cast<DWORD>(edid.size()));
    RegCloseKey(key);
  }
}

}  // namespace

// The members are replaced in declaration order and restored in reverse after the destructor body.
FakeServiceTest::FakeServiceTest()
    : printd_("PRINTD", dir_.File("sdk.log").c_str()),
      control_(ServiceControlSeam(),
               ServiceControlCalls{&FakeOpenManager, &FakeOpenService, &FakeControl,
                                   &FakeQueryStatus, &FakeCloseService}),
      pipes_(ServicePipeSeam(),
             ServicePipeCalls{&FakeCreatePipeFile, &FakeWaitPipe, &FakeSetState, &FakeServerPid,
                              &FakeTransact, &FakeCancelIo, &FakeOverlappedResult, &FakeClosePipe}),
      devices_(MonitorDeviceSeam(),
               MonitorDeviceCalls{&FakeGetClassDevs, &FakeEnumDevice, &FakeDeviceProperty,
                                  &FakeOpenDeviceKey, &FakeDestroySet}),
      sleep_(SdkSleepSeam(), &RecordSleep),
      sink_(SdkLogSinkSeam(), "PRINTD", &RecordLog) {
  // The fakes can use State() only from here on.
  g_state = &state_;
}

FakeServiceTest::~FakeServiceTest() {
  // The keys written by enumerations would otherwise outlive the test in the current user's
  // registry.
  RegDeleteTreeA(HKEY_CURRENT_USER, kDeviceKeys);
  g_state = nullptr;
}

FakeServiceState& FakeServiceTest::fake() { return state_; }

// A starts-with filter, so "write 2" also matches "write 21 ...".
std::vector<std::string> FakeServiceTest::Events(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& e : State().events) {
    if (e.rfind(prefix, 0) == 0) found.push_back(e);
  }
  return found;
}

bool FakeServiceTest::Logged(const std::string& part) const {
  for (const std::string& line : State().logLines) {
    // A substring match anywhere in any recorded line.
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
  // The length byte is 0x80 | (3 + text size): 11 bytes of text give 0x8E and fill exactly 16
  // bytes; shorter text is padded with zeros, longer text is cut at byte 16.
  std::string reply = {'\x6E', static_cast<char>(0x80 | (3 + text.size())), '\xE4', '\0', '\0'};
  reply += text;
  reply.resize(16, '\0');
  return reply;
}
