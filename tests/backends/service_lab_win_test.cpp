// The service back-end against the display service stand-in, run as the Windows service
// "HvoService" by Wine's service manager, and the NVIDIA lab whose displays it matches.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "backends/nvidia/nv_driver.h"
#include "backends/service/rules/service_wire.h"
#include "backends/service/service_calls.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/sdk_log.h"
#include "sim/service/service_control_win.h"
#include "tests/backends/service_control_order.h"
#include "tests/backends/service_test_lab_win.h"
#include "tests/sdk/support/scoped_driver_registry.h"
#include "tests/sdk/support/test_display.h"

namespace {

const std::string kGetVersion = {'\x51', '\x82', '\x01', '\xDF'};

long long Milliseconds(std::chrono::steady_clock::duration elapsed) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

TEST_F(ServiceLabTest, ThePanelOnPortTwoCarriesTheNvidiaDisplaysCommands) {
  CScopedDriverRegistry registry;
  RegisterServiceDriver(DriverRegistry());
  CNVDriver nv;
  CNVDisplay* display = LoadFirstDisplay(&nv);
  ASSERT_NE(display, nullptr);
  auto* service = dynamic_cast<CSMSCDriver*>(nv.GetServiceDriver());
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(2, service->PortCount());
  ASSERT_EQ(1u, service->PortRecords().size());
  const ServicePortInfo& record = service->PortRecords().begin()->second;
  EXPECT_EQ(0x10001, record.portNo);
  EXPECT_EQ(2, record.servicePort);
  EXPECT_EQ(1, record.deviceIndex);
  EXPECT_STREQ("QXR26F3", record.pnpId);
  EXPECT_STREQ("CN0123456789", record.serial);
  const std::vector<uint8_t> edid = LabEdid(lab_, 0);
  EXPECT_EQ(0, std::memcmp(edid.data(), record.edid, 128));
  // Port 1 has no panel: its Table Read was taken and its read brought nothing back.
  EXPECT_EQ(std::vector<std::string>{"read port=1 length=16 reply="}, ServiceTrace("read port=1"));

  ASSERT_EQ(1, service->MatchServiceDisplay(display));
  std::string payload = kGetVersion;
  ASSERT_EQ(1, service->SendCommand(display, &payload));
  EXPECT_EQ(std::vector<std::string>{"write port=2 data=51 82 01 DF 63 ack=1"},
            ServiceTrace("write port=2 data=51 82 01 DF"));
  std::string reply(11, '\0');
  ASSERT_EQ(1, service->GetData(display, &reply));
  ASSERT_EQ(11u, reply.size());
  EXPECT_EQ(std::string("\x6E\x88\x02\x00\xDF", 5), reply.substr(0, 5));
  EXPECT_EQ(2, reply[8]) << "the lab monitor's MCCS major version";
  EXPECT_GT(ExpectControlCodeBeforeEachCall(ServiceTrace()), 3u);
}

TEST_F(ServiceLabTest, TheProbeMarksTheDisplayAndItsCacheSlot) {
  CCaching cache;
  ScopedReplacement<CCaching*> global(g_cache, &cache);
  CNVDriver nv;
  CNVDisplay* display = LoadFirstDisplay(&nv);
  ASSERT_NE(display, nullptr);
  CSMSCDriver service;
  ASSERT_EQ(1, service.MatchServiceDisplay(display));
  uint8_t* slot = CacheSlot(display->GetCacheIndex());
  ASSERT_NE(slot, nullptr);
  slot[cache_layout::kDdcCiFlag] = 0;
  EXPECT_EQ(1, service.ProbeDdcCi(display));
  EXPECT_EQ(1, slot[cache_layout::kDdcCiFlag]);
  EXPECT_EQ(1, display->IsDdcCiSupported());
  // The probe ran under the service lock, released once.
  const std::vector<std::string> messages = ServiceTrace("message");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ("message \"GPIO12_0\" reply=\"OK\"", messages.back());
}

TEST_F(ServiceLabTest, NestedServiceLocksReleaseTheLineOnce) {
  CSMSCDriver service;
  const size_t before = ServiceTrace("message \"GPIO12_0\"").size();
  service.LockService();
  service.LockService();
  service.UnlockService();
  EXPECT_EQ(before, ServiceTrace("message \"GPIO12_0\"").size());
  service.UnlockService();
  EXPECT_EQ(before + 1, ServiceTrace("message \"GPIO12_0\"").size());
  EXPECT_EQ(2u + 1, ServiceTrace("message \"Lock\"").size()) << "the load's own lock and these two";
}

TEST_F(ServiceLabTest, PortsThatDoNotAnswerWholeTablesMatchNothing) {
  const struct {
    const char* what;
    Edits edits;
  } cases[] = {
      {"port 2 closes without replying", {{"\"ports\": 2", "\"ports\": 2, \"silent_ports\": [2]"}}},
      {"port 2 answers 5 bytes", {{"\"ports\": 2", "\"ports\": 2, \"short_reply_ports\": [2]"}}},
      {"the panel's table is blank",
       {{"\"text\": \"CN0123456789\"", "\"bytes\": \"00 00 00 00 00 00 00 00 00 00 00 00\""}}},
  };
  for (const auto& c : cases) {
    RunService(c.edits);
    CSMSCDriver service;
    EXPECT_EQ(2, service.PortCount()) << c.what;
    EXPECT_TRUE(service.PortRecords().empty()) << c.what;
    EXPECT_FALSE(ServiceTrace("read port=2").empty()) << c.what;
  }
  // A read the service drops gives 0 and leaves the reply as it was.
  RunService({{"\"ports\": 2", "\"ports\": 2, \"silent_ports\": [2]"}});
  CSMSCDriver service;
  CNVDriver nv;
  CNVDisplay* display = LoadFirstDisplay(&nv);
  ASSERT_NE(display, nullptr);
  GiveServicePort(display, 2);
  std::string reply = "\x6F\x01\x02";
  EXPECT_EQ(0, service.GetData(display, &reply));
  EXPECT_EQ("\x6F\x01\x02", reply);
}

// What `read` gives once it gives any lines, waited for at most 10 s.
std::vector<std::string> AwaitServiceTrace(const std::function<std::vector<std::string>()>& read) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::vector<std::string> lines = read();
  while (lines.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    lines = read();
  }
  return lines;
}

std::mutex g_linesMutex;
std::vector<std::string> g_lines;

void KeepLine(const char* text) {
  std::lock_guard<std::mutex> hold(g_linesMutex);
  g_lines.push_back(text);
}

bool LineLogged(const std::string& part) {
  std::lock_guard<std::mutex> hold(g_linesMutex);
  return std::any_of(g_lines.begin(), g_lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// A port that takes the request and never answers: the transaction is cancelled once the pipe
// wait (short here) has passed and the call fails, once, without a second try, while another
// thread's call, waiting for the back-end's lock meanwhile, goes through afterwards. Should a
// call hang, the service is stopped, which breaks its pipe and frees it, so that the test ends.
TEST_F(ServiceLabTest, APortThatNeverAnswersFailsWithinThePipeWaitAndFreesTheBackEnd) {
  constexpr DWORD kWaitMs = 500;
  constexpr auto kBackstop = std::chrono::seconds(5);
  g_lines.clear();
  TempDir dir;
  ScopedEnvironmentVariable printd("PRINTD", dir.File("sdk.log").c_str());
  ScopedReplacement<SdkLogSink> sink(SdkLogSinkSeam(), "PRINTD", &KeepLine);
  ScopedReplacement<DWORD> wait(ServicePipeWaitSeam(), kWaitMs);
  CSMSCDriver service;  // loaded while every port answers
  ASSERT_EQ(1u, service.PortRecords().size());
  RunService({{"\"ports\": 2", "\"ports\": 2, \"hanging_ports\": [2]"}});
  CTestDisplay hanging;
  GiveServicePort(&hanging, 2);
  CTestDisplay other;
  GiveServicePort(&other, 1);

  using Clock = std::chrono::steady_clock;
  auto first = std::async(std::launch::async, [&] {
    std::string payload = kGetVersion;
    const auto start = Clock::now();
    const int result = service.SendCommand(&hanging, &payload);
    return std::make_pair(result, Clock::now() - start);
  });
  const std::string held = "write port=2 data=51 82 01 DF 63 held without reply";
  EXPECT_FALSE(AwaitServiceTrace([&] { return ServiceTrace(held); }).empty());
  auto second = std::async(std::launch::async, [&] {
    std::string payload = kGetVersion;
    return service.SendCommand(&other, &payload);
  });
  const bool firstEnded = first.wait_for(kBackstop) == std::future_status::ready;
  const bool secondEnded = second.wait_for(kBackstop) == std::future_status::ready;
  if (!firstEnded || !secondEnded) StopService();
  ASSERT_TRUE(firstEnded) << "the unanswered call did not end within " << kBackstop.count()
                          << " s with a pipe wait of " << kWaitMs << " ms";
  ASSERT_TRUE(secondEnded) << "the second thread's call stayed blocked";
  const auto [result, elapsed] = first.get();
  EXPECT_EQ(0, result);
  EXPECT_LT(elapsed, kBackstop) << Milliseconds(elapsed) << " ms";
  EXPECT_EQ(1, second.get()) << "port 1 has no panel: its write is delivered, unacknowledged";
  EXPECT_EQ(std::vector<std::string>{"write port=1 data=51 82 01 DF 63 ack=0"},
            ServiceTrace("write port=1 data=51 82 01 DF"));
  EXPECT_EQ(std::vector<std::string>{held}, ServiceTrace("write port=2 data=51 82 01 DF"))
      << "the request was not sent again";
  EXPECT_FALSE(AwaitServiceTrace([&] { return ServiceTrace("write held pipe closed"); }).empty())
      << "the back-end let go of the pipe";
  EXPECT_TRUE(LineLogged(std::string("[SMSC QUOKKA API][CSMSCDriver::WriteToService] ") +
                         service_wire::kWritePipe + ": no reply within 500 ms"));
  // The back-end's lock is free: this thread takes it at once.
  std::string payload = kGetVersion;
  EXPECT_EQ(1, service.SendCommand(&other, &payload));
}

TEST_F(ServiceLabTest, PortCountsThatAreNoSmallNumberGiveNoPorts) {
  for (const std::string& answer : {std::string("9"), std::string("ab"), std::string(128, '1')}) {
    RunService({{"\"ports\": 2", "\"ports\": 2, \"enum_reply\": \"" + answer + "\""}});
    CSMSCDriver service;
    EXPECT_EQ(0, service.PortCount()) << answer;
    EXPECT_TRUE(service.PortRecords().empty()) << answer;
    EXPECT_TRUE(ServiceTrace("write").empty()) << answer << ": no port was asked";
    EXPECT_FALSE(ServiceTrace("message \"EnumDisplays\" reply=\"" + answer).empty()) << answer;
  }
}

// A reply read as a number: its white space skipped, what follows the digits ignored.
TEST_F(ServiceLabTest, PortCountsWithTextAroundTheNumberCountTheirPorts) {
  for (const std::string& answer : {std::string(" 2\\r\\n"), std::string("2x")}) {
    RunService({{"\"ports\": 2", "\"ports\": 2, \"enum_reply\": \"" + answer + "\""}});
    CSMSCDriver service;
    EXPECT_EQ(2, service.PortCount()) << answer;
    ASSERT_EQ(1u, service.PortRecords().size()) << answer;
    EXPECT_EQ(2, service.PortRecords().begin()->second.servicePort) << answer;
  }
}

// A process of the test's own takes a pipe's name while the service does not listen on it.
class PipeSquatter {
 public:
  explicit PipeSquatter(const char* pipe) : pipe_(pipe), thread_([this] { Serve(); }) {}
  ~PipeSquatter() {
    stop_ = true;
    HANDLE client = CreateFileA(pipe_, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                nullptr);  // frees a ConnectNamedPipe that waits
    if (client != INVALID_HANDLE_VALUE) CloseHandle(client);
    thread_.join();
  }
  int Requests() const { return requests_; }
  int Connections() const { return connections_; }

 private:
  void Serve() {
    while (!stop_) {
      HANDLE pipe = CreateNamedPipeA(pipe_, PIPE_ACCESS_DUPLEX,
                                     PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 4096,
                                     4096, 0, nullptr);
      if (pipe == INVALID_HANDLE_VALUE) return;
      if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
        if (!stop_) ++connections_;
        char buffer[4096];
        DWORD n = 0;
        if (ReadFile(pipe, buffer, sizeof(buffer), &n, nullptr) && n > 0) {
          ++requests_;
          DWORD written = 0;
          WriteFile(pipe, "2", 1, &written, nullptr);
          FlushFileBuffers(pipe);
        }
      }
      DisconnectNamedPipe(pipe);
      CloseHandle(pipe);
    }
  }

  const char* pipe_;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

TEST_F(ServiceLabTest, APipeServedByAnotherProcessIsRefused) {
  const struct {
    const char* name;
    const char* pipe;
  } pipes[] = {{"write", service_wire::kWritePipe},
               {"read", service_wire::kReadPipe},
               {"message", service_wire::kMessagePipe}};
  for (const auto& p : pipes) {
    RunService(
        {{"\"ports\": 2", std::string("\"ports\": 2, \"pipes_off\": [\"") + p.name + "\"]"}});
    PipeSquatter squatter(p.pipe);
    CSMSCDriver service;
    EXPECT_TRUE(service.PortRecords().empty()) << p.name;
    CNVDriver nv;
    CNVDisplay* display = LoadFirstDisplay(&nv);
    ASSERT_NE(display, nullptr);
    GiveServicePort(display, 2);
    std::string payload = kGetVersion;
    std::string reply = "\x6F\x01\x02";
    if (std::strcmp(p.name, "write") == 0) {
      EXPECT_EQ(0, service.SendCommand(display, &payload));
      EXPECT_EQ(2, service.PortCount());
      EXPECT_TRUE(ServiceTrace("write port=2 data=51 82 01 DF").empty());
    } else if (std::strcmp(p.name, "read") == 0) {
      EXPECT_EQ(2, service.PortCount());
      EXPECT_EQ(1, service.SendCommand(display, &payload)) << "the write pipe is the service's";
      EXPECT_EQ(0, service.GetData(display, &reply));
      EXPECT_EQ("\x6F\x01\x02", reply);
      EXPECT_TRUE(ServiceTrace("read port=").empty()) << "nothing was read from the service";
    } else {
      EXPECT_EQ(0, service.PortCount());
      EXPECT_TRUE(ServiceTrace("write port=2 data=51 82 01 DF").empty());
    }
    EXPECT_GT(squatter.Connections(), 0) << p.name << ": the back-end did open the pipe";
    EXPECT_EQ(0, squatter.Requests()) << p.name << ": and sent it nothing";
  }
}

// The real service calls, counted on their way through: pipes opened, pipes waited for,
// transactions, and the service manager's opens of the service.
struct ServiceCallCounts {
  std::atomic<int> pipeOpens{0};
  std::atomic<int> pipeWaits{0};
  std::atomic<int> transactions{0};
  std::atomic<int> serviceOpens{0};
};
ServiceCallCounts* g_counts = nullptr;

HANDLE WINAPI CountedCreateFile(LPCSTR name, DWORD access, DWORD share,
                                LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                HANDLE templateFile) {
  ++g_counts->pipeOpens;
  return ServicePipeSeam().Real().createFile(name, access, share, security, disposition, flags,
                                             templateFile);
}

BOOL WINAPI CountedWaitNamedPipe(LPCSTR name, DWORD timeoutMs) {
  ++g_counts->pipeWaits;
  return ServicePipeSeam().Real().waitNamedPipe(name, timeoutMs);
}

BOOL WINAPI CountedTransact(HANDLE pipe, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                            LPDWORD read, LPOVERLAPPED overlapped) {
  ++g_counts->transactions;
  return ServicePipeSeam().Real().transact(pipe, in, inSize, out, outSize, read, overlapped);
}

SC_HANDLE WINAPI CountedOpenService(SC_HANDLE manager, LPCSTR name, DWORD access) {
  ++g_counts->serviceOpens;
  return ServiceControlSeam().Real().openService(manager, name, access);
}

ServicePipeCalls CountedPipeCalls() {
  ServicePipeCalls calls = ServicePipeSeam().Real();
  calls.createFile = &CountedCreateFile;
  calls.waitNamedPipe = &CountedWaitNamedPipe;
  calls.transact = &CountedTransact;
  return calls;
}

ServiceControlCalls CountedControlCalls() {
  ServiceControlCalls calls = ServiceControlSeam().Real();
  calls.openService = &CountedOpenService;
  return calls;
}

class CountedServiceCalls {
 public:
  CountedServiceCalls() { g_counts = &counts_; }
  ~CountedServiceCalls() { g_counts = nullptr; }
  const ServiceCallCounts& operator*() const { return counts_; }

 private:
  ServiceCallCounts counts_;
  ScopedReplacement<ServicePipeCalls> pipes_{ServicePipeSeam(), CountedPipeCalls()};
  ScopedReplacement<ServiceControlCalls> control_{ServiceControlSeam(), CountedControlCalls()};
};

// Without a service that runs, the load's three calls ("EnumDisplays", the service lock and its
// release) each ask the service manager once and open no pipe: nothing is waited for, nothing
// tried again.
void ExpectNoPipeCalls(const ServiceCallCounts& counts) {
  EXPECT_EQ(0, counts.pipeOpens.load());
  EXPECT_EQ(0, counts.pipeWaits.load());
  EXPECT_EQ(0, counts.transactions.load());
  EXPECT_EQ(3, counts.serviceOpens.load()) << "one service-manager call for each of the three";
}

// The back-end's own waits are recorded, not slept, in the two cases below, so what is timed is
// the calls alone: a small part of a second on an idle machine, well over a second under a heavy
// load. The bound is a backstop, far above that, that a pipe wait (up to 35 s) or the ten tries
// of a transaction would break.
constexpr auto kNothingFoundBound = std::chrono::seconds(10);

TEST_F(ServiceLabTest, WithoutARunningServiceNothingIsFoundWithoutWaiting) {
  StopService();
  std::vector<uint32_t> waits;
  static std::vector<uint32_t>* recorded;
  recorded = &waits;
  ScopedReplacement<SdkSleepFunction> sleep(SdkSleepSeam(),
                                            [](uint32_t ms) { recorded->push_back(ms); });
  CountedServiceCalls counted;
  const auto start = std::chrono::steady_clock::now();
  CSMSCDriver service;
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, kNothingFoundBound) << Milliseconds(elapsed) << " ms";
  EXPECT_EQ((std::vector<uint32_t>{CSMSCDriver::kLoadWaitMs, CSMSCDriver::kConstructionWaitMs}),
            waits);
  EXPECT_EQ(0, service.PortCount());
  EXPECT_TRUE(service.PortRecords().empty());
  ExpectNoPipeCalls(*counted);
}

// With the real calls and no service registered (any session that is not a service lab): the
// back-end logs and finds nothing without waiting on a pipe. Its own two waits of the load are
// recorded, not slept, and are the only ones: no refused call is tried again.
std::vector<uint32_t> g_absentWaits;

TEST(ServiceAbsent, TheBackEndLogsAndFindsNothingWithoutWaiting) {
  if (sim_service::Registered()) GTEST_SKIP() << "HvoService is registered in this session";
  static std::vector<std::string> lines;
  lines.clear();
  g_absentWaits.clear();
  TempDir dir;
  ScopedEnvironmentVariable printd("PRINTD", dir.File("sdk.log").c_str());
  ScopedReplacement<SdkLogSink> sink(SdkLogSinkSeam(), "PRINTD",
                                     [](const char* text) { lines.push_back(text); });
  ScopedReplacement<SdkSleepFunction> sleep(SdkSleepSeam(),
                                            [](uint32_t ms) { g_absentWaits.push_back(ms); });
  CountedServiceCalls counted;
  const auto start = std::chrono::steady_clock::now();
  CSMSCDriver service;
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, kNothingFoundBound) << Milliseconds(elapsed) << " ms";
  EXPECT_EQ(0, service.PortCount());
  EXPECT_TRUE(service.PortRecords().empty());
  EXPECT_EQ((std::vector<uint32_t>{CSMSCDriver::kLoadWaitMs, CSMSCDriver::kConstructionWaitMs}),
            g_absentWaits);
  ExpectNoPipeCalls(*counted);
  const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("[SMSC QUOKKA API][CSMSCDriver::SignalService] Open SCM failed") == 0;
  });
  EXPECT_TRUE(logged);
}

// A two-screen session: Windows shows both monitors, so both panels are matched end to end.
class ServiceTwoPanelsLabTest : public ServiceLabTest {
 protected:
  ServiceTwoPanelsLabTest() : ServiceLabTest("service-two-panels.json") {}
};

TEST_F(ServiceTwoPanelsLabTest, EachPanelTakesItsOwnPort) {
  CNVDriver nv;
  ASSERT_EQ(1, nv.LoadLib());
  CNVDisplay* first = Display(0x10001);
  CNVDisplay* second = Display(0x20001);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  CSMSCDriver service;
  EXPECT_EQ(3, service.PortCount());
  ASSERT_EQ(2u, service.PortRecords().size());
  EXPECT_EQ(3, service.PortRecords().at(0x10001).servicePort);
  EXPECT_STREQ("QXR26F3", service.PortRecords().at(0x10001).pnpId);
  EXPECT_EQ(1, service.PortRecords().at(0x20001).servicePort);
  EXPECT_STREQ("QXR26F5", service.PortRecords().at(0x20001).pnpId);
  ASSERT_EQ(1, service.MatchServiceDisplay(first));
  ASSERT_EQ(1, service.MatchServiceDisplay(second));
  std::string payload = kGetVersion;
  ASSERT_EQ(1, service.SendCommand(second, &payload));
  ASSERT_EQ(1, service.SendCommand(first, &payload));
  EXPECT_EQ(std::vector<std::string>{"write port=1 data=51 82 01 DF 63 ack=1"},
            ServiceTrace("write port=1 data=51 82 01 DF"));
  EXPECT_EQ(std::vector<std::string>{"write port=3 data=51 82 01 DF 63 ack=1"},
            ServiceTrace("write port=3 data=51 82 01 DF"));
  EXPECT_EQ(std::vector<std::string>{"read port=2 length=16 reply="}, ServiceTrace("read port=2"));
}

}  // namespace
