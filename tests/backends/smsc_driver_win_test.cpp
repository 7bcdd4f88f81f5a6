// The service back-end's rules, against a display service played in the test process through
// its seams (tests/backends/service_fake_win.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "backends/service/service_calls.h"
#include "backends/service/smsc_driver.h"
#include "tests/backends/service_control_order.h"
#include "tests/backends/service_fake_win.h"
#include "tests/sdk/support/test_display.h"
#include "tests/sdk/support/test_driver.h"

namespace {

// Twelve characters. The fixture's table reply on port 2 carries only its first 11, "CN012345678".
const std::string kSerial = "CN0123456789";
// A Get VCP Feature request for VCP 0xDF. The write events show it sent with the checksum 0x63
// after it.
const std::string kGetVersion = {'\x51', '\x82', '\x01', '\xDF'};

class SmscDriverTest : public FakeServiceTest {
 protected:
  SmscDriverTest() {
    // By default, ports 1 and 2 both take writes. Port 1 answers with an empty reply and port 2
    // with a table naming kSerial's first 11 characters, so a panel with kSerial matches port 2
    // only.
    fake().writeReplies = {{1, "\x01"}, {2, "\x01"}};
    fake().readReplies = {{1, ""}, {2, TableReply("CN012345678")}};
  }

  // A back-end built against the fake as it stands: the constructor loads.
  std::unique_ptr<CSMSCDriver> Load() {
    // Constructing the driver runs the whole load. The load's events and buffer sizes are then
    // cleared, so a test sees only its own calls.
    auto driver = std::make_unique<CSMSCDriver>();
    fake().events.clear();
    fake().replyBufferSizes.clear();
    return driver;
  }
  // A display the back-end reaches on service port `port`.
  static void GivePort(CTestDisplay* display, int port) {
    ServicePortInfo record{};
    record.valid = 1;
    record.servicePort = port;
    display->SetServicePortInfo(&record);
  }
  size_t Count(const std::string& event) const { return Events(event).size(); }

  CTestDisplay display_;
};

TEST_F(SmscDriverTest, EnumerationKeepsSupportedPanelsWhosePortTableNamesThem) {
  const std::vector<uint8_t> panel = Edid("QXR", 0x26F3, kSerial);
  std::vector<uint8_t> shortEdid = Edid("QXR", 0x26F4, kSerial);
  // Cut to 100 bytes, below a 128-byte EDID block, so it is dropped although its PnP ID and serial
  // fit.
  shortEdid.resize(100);
  fake().deviceEdids = {
      Edid("EIZ", 0x2347, kSerial), panel, {}, shortEdid, Edid("QXR", 0x26F5, "CN9")};
  const auto driver = std::make_unique<CSMSCDriver>();
  EXPECT_EQ(2, driver->PortCount());
  ASSERT_EQ(1u, driver->PortRecords().size());
  const ServicePortInfo& record = driver->PortRecords().begin()->second;
  EXPECT_EQ(0x10001, driver->PortRecords().begin()->first);
  EXPECT_EQ(0x10001, record.portNo);
  EXPECT_EQ(2, record.deviceIndex);
  EXPECT_EQ(2, record.servicePort);
  EXPECT_EQ(1, record.valid);
  EXPECT_STREQ("QXR26F3", record.pnpId);
  EXPECT_EQ(kSerial, record.serial);
  EXPECT_EQ(0, std::memcmp(panel.data(), record.edid, 128));
  // One device-information set per device index, each destroyed again.
  EXPECT_EQ(8u, Count("open set"));
  EXPECT_EQ(8u, Count("destroy set"));
  // The enumeration runs under the service lock.
  const std::vector<std::string> messages = Events("message");
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ("message EnumDisplays", messages.front());
  EXPECT_EQ("message Lock", messages[1]);
  EXPECT_EQ("message GPIO12_0", messages.back());
  // Back to zero after the load: the lock taken for the enumeration was released.
  EXPECT_EQ(0, g_serviceLockCount.load());
}

TEST_F(SmscDriverTest, APortMatchesOnlyAWholeTableReplyNamingTheSerial) {
  const std::string table = TableReply("CN012345678");
  const struct {
    const char* what;
    bool writes;
    bool reads;
    std::string reply;
    std::string serial;
    int port;
  } cases[] = {
      {"table text a prefix of the serial", true, true, table, kSerial, 2},
      {"serial a prefix of the table text", true, true, table, "CN01", 2},
      {"another panel", true, true, table, "CN9", 0},
      {"the Table Read not delivered", false, true, table, kSerial, 0},
      {"the read failed", true, false, table, kSerial, 0},
      {"a reply of 5 bytes", true, true, table.substr(0, 5), kSerial, 0},
      {"an empty table text", true, true, TableReply(""), kSerial, 0},
      {"a panel without serial text", true, true, table, "", 0},
  };
  // One driver serves every case. Replies are reset for each case, so only port 2's write and read
  // decide the outcome.
  auto driver = Load();
  for (const auto& c : cases) {
    fake().writeReplies = {{1, "\x01"}};
    fake().readReplies = {{1, ""}};
    if (c.writes) fake().writeReplies[2] = "\x01";
    if (c.reads) fake().readReplies[2] = c.reply;
    fake().events.clear();
    EXPECT_EQ(c.port, driver->FindServicePort(2, c.serial.c_str())) << c.what;
    ASSERT_FALSE(Events("write 2").empty()) << c.what;
    // The Table Read is recorded as written to port 2 even in the case where the fake gives no
    // write reply for it.
    EXPECT_EQ("write 2 51 84 E2 A0 00 00 F9", Events("write 2").front()) << c.what;
  }
}

TEST_F(SmscDriverTest, PortCountIsTheLeadingNumberOfTheReplyUpToEight) {
  const struct {
    std::string reply;
    int ports;
  } cases[] = {{"2", 2},
               {"8", 8},
               {"0", 0},
               {"9", 0},
               {"12", 0},
               {"2\r\n", 2},
               {" 2", 2},
               {"2x", 2},
               {"ab", 0},
               {"x2", 0},
               {"", 0},
               {std::string(127, '1'), 0},
               {std::string(128, '2'), 0}};
  for (const auto& c : cases) {
    fake().enumReply = c.reply;
    fake().replyBufferSizes.clear();
    // A new driver for each case, because the port count is read during the load.
    const auto driver = std::make_unique<CSMSCDriver>();
    EXPECT_EQ(c.ports, driver->PortCount()) << "\"" << c.reply << "\"";
    ASSERT_FALSE(fake().replyBufferSizes.empty());
    // 127 bytes are asked for, so the reply always leaves room for a terminator in a 128-byte
    // buffer.
    EXPECT_EQ(127u, fake().replyBufferSizes.front()) << "room is left for the terminator";
  }
}

TEST_F(SmscDriverTest, EachCallIsPrecededByItsControlCode) {
  auto driver = Load();
  GivePort(&display_, 2);
  fake().readReplies[2] = "\x6E\x80\xBE";
  std::string payload = kGetVersion;
  std::string reply(4, '\0');
  ASSERT_EQ(1, driver->SendCommandNoCrc(&display_, &payload));
  ASSERT_EQ(1, driver->GetData(&display_, &reply));
  // Lock, the write, GPIO12_0, the read.
  EXPECT_EQ(4u, ExpectControlCodeBeforeEachCall(fake().events));
}

TEST_F(SmscDriverTest, CommandsCarryTheChecksumToTheDisplaysPort) {
  auto driver = Load();
  GivePort(&display_, 2);
  std::string payload = kGetVersion;
  EXPECT_EQ(1, driver->SendCommand(&display_, &payload));
  EXPECT_EQ(1, driver->SendCommandRaw(&display_, &payload));
  std::string withAddress = "\x6E" + kGetVersion;
  EXPECT_EQ(1, driver->SendCommandNoCrc(&display_, &withAddress));
  // All three sends write the same bytes. The unchecked send's leading 0x6E is not written, yet
  // the same checksum 0x63 ends the write.
  EXPECT_EQ(std::vector<std::string>(3, "write 2 51 82 01 DF 63"), Events("write"));
  // Only the unchecked send takes the service lock.
  EXPECT_EQ((std::vector<std::string>{"message Lock", "message GPIO12_0"}), Events("message"));
}

// A pipe that cannot be opened is waited for, up to 35 s a time, then opened once more; when it
// is still not there the send fails and nothing reaches the service.
TEST_F(SmscDriverTest, AnAbsentPipeIsWaitedForThenTheSendFails) {
  auto driver = Load();
  GivePort(&display_, 2);
  // Opening the write pipe fails, so every wait on it is recorded with a timeout of 35000 ms.
  fake().pipesAbsent = {service_wire::kWritePipe};
  std::string payload = kGetVersion;
  EXPECT_EQ(0, driver->SendCommand(&display_, &payload));
  EXPECT_TRUE(Events("write").empty());
  const std::vector<std::string> waits = Events("wait");
  ASSERT_FALSE(waits.empty());
  for (const std::string& wait : waits)
    EXPECT_EQ(std::string("wait ") + service_wire::kWritePipe + " 35000", wait);
  fake().pipesAbsent.clear();
  fake().events.clear();
  // The same driver succeeds once the pipe is back; the earlier failure left no state that blocks
  // it.
  EXPECT_EQ(1, driver->SendCommand(&display_, &payload));
  EXPECT_TRUE(Events("wait").empty()) << "an open pipe is not waited for";
}

// A service that takes a request and never answers: the transaction, made on an overlapped
// handle, is cancelled once the pipe wait has passed, and its end is waited for before the call
// returns; the request is not sent again.
TEST_F(SmscDriverTest, AnUnansweredTransactionIsCancelledAndNotSentAgain) {
  // The pipe wait is cut to 30 ms for this test so each hang ends quickly. ScopedReplacement
  // restores it when the test ends.
  ScopedReplacement<DWORD> wait(ServicePipeWaitSeam(), 30);
  const struct {
    const char* pipe;
    const char* request;
    std::function<int(CSMSCDriver*, CDisplay*)> call;
  } cases[] = {
      {service_wire::kWritePipe, "write 2",
       [](CSMSCDriver* driver, CDisplay* display) {
         std::string payload = kGetVersion;
         return driver->SendCommand(display, &payload);
       }},
      {service_wire::kReadPipe, "read 2",
       [](CSMSCDriver* driver, CDisplay* display) {
         std::string reply = "\x6F\x01\x02";
         const int result = driver->GetData(display, &reply);
         EXPECT_EQ("\x6F\x01\x02", reply) << "a cancelled read leaves the reply";
         return result;
       }},
      {service_wire::kMessagePipe, "message Close",
       [](CSMSCDriver* driver, CDisplay*) { return driver->WriteMessageToService("Close"); }},
  };
  for (const auto& c : cases) {
    auto driver = Load();
    GivePort(&display_, 2);
    // A read reply is ready, so the hanging pipe is the only cause of failure.
    fake().readReplies[2] = "\x6E\x80\xBE";
    fake().pipesHanging = {c.pipe};
    fake().openFlags.clear();
    fake().logLines.clear();
    EXPECT_EQ(0, c.call(driver.get(), &display_)) << c.pipe;
    const std::vector<std::string>& events = fake().events;
    // The first event of the request marks the send, and everything after it must be exactly the
    // cancel sequence.
    const auto sent = std::find_if(events.begin(), events.end(), [&](const std::string& e) {
      return e.rfind(c.request, 0) == 0;
    });
    ASSERT_NE(events.end(), sent) << c.pipe;
    EXPECT_EQ(1u, Events(c.request).size()) << c.pipe << ": sent once, not again";
    // wait=1 means the end of the cancelled I/O was awaited before the pipe was closed.
    EXPECT_EQ((std::vector<std::string>{std::string("cancel ") + c.pipe,
                                        std::string("result ") + c.pipe + " wait=1",
                                        std::string("close ") + c.pipe}),
              std::vector<std::string>(sent + 1, events.end()))
        << c.pipe << ": cancelled, its end waited for, then the pipe closed";
    // The fake records no wait on an I/O that was still live.
    EXPECT_FALSE(fake().waitedOnLiveIo) << c.pipe;
    ASSERT_FALSE(fake().openFlags.empty()) << c.pipe;
    // Every pipe is opened for overlapped I/O, which is what lets a pending transaction be waited
    // on with a timeout and then cancelled.
    for (DWORD flags : fake().openFlags) EXPECT_NE(0u, flags & FILE_FLAG_OVERLAPPED) << c.pipe;
    EXPECT_TRUE(Logged(std::string("] ") + c.pipe + ": no reply within 30 ms")) << c.pipe;
    EXPECT_TRUE(Logged("not tried again")) << c.pipe;
    fake().pipesHanging.clear();
  }
}

// A transaction whose cancel fails runs on: the call does not wait for its end (which may never
// come), leaves it the buffers it writes to, and returns; the back-end serves the next call.
TEST_F(SmscDriverTest, ATransactionTheCancelCannotStopIsLeftAndTheCallEnds) {
  ScopedReplacement<DWORD> wait(ServicePipeWaitSeam(), 30);
  auto driver = Load();
  GivePort(&display_, 2);
  fake().readReplies[2] = "\x6E\x80\xBE";
  fake().pipesHanging = {service_wire::kReadPipe};
  // The cancel of the read pipe fails, which the log reports as error 6.
  fake().pipesUncancellable = {service_wire::kReadPipe};
  std::string reply = "\x6F\x01\x02";
  EXPECT_EQ(0, driver->GetData(&display_, &reply));
  EXPECT_EQ("\x6F\x01\x02", reply) << "nothing of the running transaction reaches the caller";
  EXPECT_FALSE(fake().waitedOnLiveIo) << "the end of an I/O the cancel did not stop is not awaited";
  EXPECT_EQ(1u, Count("read 2")) << "not sent again";
  const std::string pipe = service_wire::kReadPipe;
  // wait=0: the transaction's end is not awaited before the pipe is closed.
  EXPECT_EQ(1u, Count("result " + pipe + " wait=0"));
  EXPECT_EQ(1u, Count("close " + pipe));
  EXPECT_TRUE(Logged("no reply within 30 ms; the cancel failed, error 6"));
  EXPECT_TRUE(Logged("not tried again"));

  fake().pipesHanging.clear();
  fake().pipesUncancellable.clear();
  std::string next(4, '\0');
  // The stuck transaction does not block the next read on the same pipe.
  EXPECT_EQ(1, driver->GetData(&display_, &next));
  EXPECT_EQ("\x6E\x80\xBE", next);
}

// An answer that comes as the wait runs out is taken: the cancel finds the I/O ended.
TEST_F(SmscDriverTest, AnAnswerThatEndsAsTheWaitRunsOutIsTaken) {
  ScopedReplacement<DWORD> wait(ServicePipeWaitSeam(), 30);
  auto driver = Load();
  GivePort(&display_, 2);
  fake().readReplies[2] = "\x6E\x81\x02";
  // The reply lands as the 30 ms wait ends. The cancel is still issued, but it finds the I/O
  // ended, so the reply is used.
  fake().pipesLate = {service_wire::kReadPipe};
  std::string reply(4, '\0');
  EXPECT_EQ(1, driver->GetData(&display_, &reply));
  EXPECT_EQ("\x6E\x81\x02", reply);
  EXPECT_EQ(1u, Count("read 2"));
  EXPECT_EQ(1u, Count(std::string("cancel ") + service_wire::kReadPipe));
  EXPECT_FALSE(fake().waitedOnLiveIo);
}

TEST_F(SmscDriverTest, PayloadsBeyondTheBlockAreRefused) {
  auto driver = Load();
  GivePort(&display_, 2);
  std::string fits(service_wire::kMaxPayload - 1, '\x01');  // the checksum makes 16368
  EXPECT_EQ(1, driver->SendCommand(&display_, &fits));
  EXPECT_EQ(1u, Count("write"));
  // kMaxPayload bytes plus the checksum make 16369, one over the limit. The send is refused before
  // any write, so the write count stays at 1.
  std::string tooLong(service_wire::kMaxPayload, '\x01');
  EXPECT_EQ(0, driver->SendCommand(&display_, &tooLong));
  EXPECT_EQ(1u, Count("write"));
  EXPECT_TRUE(Logged("payload of 16369 bytes refused"));
}

TEST_F(SmscDriverTest, AFailedReadLeavesTheReplyAndGivesZero) {
  auto driver = Load();
  GivePort(&display_, 2);
  // Port 2 has no read reply, so every read of it fails.
  fake().readReplies.erase(2);
  std::string reply = "\x6F\x01\x02";
  EXPECT_EQ(0, driver->GetData(&display_, &reply));
  EXPECT_EQ("\x6F\x01\x02", reply);
  EXPECT_EQ(0, driver->GetDataRaw(&display_, &reply));
  EXPECT_EQ("\x6F\x01\x02", reply);
  fake().readReplies[2] = "\x6E\x81\x02";
  EXPECT_EQ(1, driver->GetData(&display_, &reply));
  EXPECT_EQ("\x6E\x81\x02", reply);
  // The read asks for the caller's string length, 6 bytes here. raw is then cut to the 3 bytes
  // that arrived.
  std::string raw(6, '\x33');
  EXPECT_EQ(1, driver->GetDataRaw(&display_, &raw));
  EXPECT_EQ("\x6E\x81\x02", raw);
  // The failed reads were each tried 10 times.
  std::vector<std::string> reads(20, "read 2 3");
  // Twenty failed tries of 3 bytes (ten each for GetData and GetDataRaw), then the successful
  // 3-byte and 6-byte reads.
  reads.push_back("read 2 3");
  reads.push_back("read 2 6");
  EXPECT_EQ(reads, Events("read"));
  // A display the service does not serve reaches no pipe.
  CTestDisplay stranger;
  // stranger carries no service port record, so no read is attempted and the count stays at 22.
  EXPECT_EQ(0, driver->GetData(&stranger, &reply));
  EXPECT_EQ(22u, Count("read"));
}

TEST_F(SmscDriverTest, OnlyTheServicesOwnProcessIsTalkedTo) {
  const struct {
    const char* what;
    DWORD server;
    bool running;
    bool registered;
    bool managerOpens;
    const char* log;
  } cases[] = {
      {"another process serves the pipe", 999, true, true, true, "is not the service's 4242"},
      {"the service is not running", 4242, false, true, true, "the service is not running"},
      {"the service is not registered", 4242, true, false, true, "SignalService] Open SCM failed"},
      {"no service manager", 4242, true, true, false, "Open SCM failed"},
  };
  for (const auto& c : cases) {
    // The load runs with everything healthy, so the port records exist. One condition is then
    // broken before the calls.
    fake().pipeServerPid = 4242;
    fake().running = fake().registered = fake().managerOpens = true;
    auto driver = Load();
    GivePort(&display_, 2);
    fake().pipeServerPid = c.server;
    fake().running = c.running;
    fake().registered = c.registered;
    fake().managerOpens = c.managerOpens;
    fake().logLines.clear();
    std::string payload = kGetVersion;
    EXPECT_EQ(0, driver->SendCommand(&display_, &payload)) << c.what;
    std::string reply(4, '\x01');
    EXPECT_EQ(0, driver->GetData(&display_, &reply)) << c.what;
    EXPECT_EQ(0u, Count("write") + Count("read")) << c.what << ": nothing reaches the pipe";
    EXPECT_TRUE(Logged(c.log)) << c.what;
    EXPECT_TRUE(Logged("refused")) << c.what;
  }
}

TEST_F(SmscDriverTest, WithoutAServiceNothingIsFoundAndNothingWaits) {
  fake().registered = false;
  fake().deviceEdids = {Edid("QXR", 0x26F3, kSerial)};
  const auto driver = std::make_unique<CSMSCDriver>();
  EXPECT_EQ(0, driver->PortCount());
  EXPECT_TRUE(driver->PortRecords().empty());
  EXPECT_TRUE(Events("message").empty());
  // No pipe is opened or waited for, and each of the load's three calls ("EnumDisplays", the
  // lock and its release) asks the service manager once.
  EXPECT_TRUE(fake().openFlags.empty());
  EXPECT_TRUE(Events("wait").empty());
  EXPECT_TRUE(fake().replyBufferSizes.empty());
  // Every refused service call sleeps for none of the load's 250 ms beyond the load's own waits.
  EXPECT_EQ(3u, Count("service open failed"));
  uint32_t waited = 0;
  for (uint32_t ms : fake().sleeps) waited += ms;
  EXPECT_EQ(250u, waited) << "the load's own waits only, no retry of a refused call";
}

TEST_F(SmscDriverTest, NestedServiceLocksReleaseTheLineOnce) {
  auto driver = Load();
  // Each LockService sends "Lock" and raises g_serviceLockCount. Only the unlock that brings the
  // count to zero sends "GPIO12_0".
  driver->LockService();
  driver->LockService();
  EXPECT_EQ(2, g_serviceLockCount.load());
  driver->UnlockService();
  EXPECT_TRUE(Events("message GPIO12_0").empty());
  driver->UnlockService();
  EXPECT_EQ(0, g_serviceLockCount.load());
  EXPECT_EQ((std::vector<std::string>{"message Lock", "message Lock", "message GPIO12_0"}),
            Events("message"));
  // UnloadLib tells the service "Close".
  driver->UnloadLib();
  EXPECT_EQ("message Close", Events("message").back());
}

TEST_F(SmscDriverTest, TheProbeReadsAFreshReplyEachTry) {
  auto driver = Load();
  GivePort(&display_, 2);
  fake().readReplies[2] = "\x6E\x88\x02";  // a reply cut short: no version byte
  EXPECT_EQ(0, driver->ProbeDdcCi(&display_));
  // Each of the three tries writes the request again and reads 28 bytes afresh. No try finds the
  // version byte, so the display is not marked DDC/CI capable.
  EXPECT_EQ(std::vector<std::string>(3, "read 2 28"), Events("read"));
  EXPECT_EQ(std::vector<std::string>(3, "write 2 51 82 01 DF 63"), Events("write"));
  EXPECT_EQ(0, display_.Calls("SetDdcCiSupported"));
  // Byte 8, the current value's high byte of VCP 0xDF, is the MCCS major version.
  fake().readReplies[2] = std::string("\x6E\x88\x02\x00\xDF\x00\x00\x02\x02\x02\x00", 11);
  EXPECT_EQ(1, driver->ProbeDdcCi(&display_));
  EXPECT_EQ(1, display_.Calls("SetDdcCiSupported"));
  EXPECT_EQ(1, display_.IsDdcCiSupported());
  // The probe releases every service lock it took.
  EXPECT_EQ(0, g_serviceLockCount.load());
}

TEST_F(SmscDriverTest, CardAndDriverRecords) {
  auto driver = Load();
  CardInfo card{};
  card.SubID = 7;
  // Card 1 is filled with fixed IDs and its SubID is overwritten with 0. Card 2 fails but still
  // reports a CardCount of 1.
  EXPECT_EQ(1, driver->GetCardInfo(1, &card));
  EXPECT_EQ(0x1055, card.PciID);
  EXPECT_EQ(0xFACE, card.ChipID);
  EXPECT_EQ(0, card.SubID);
  EXPECT_EQ(1, card.CardCount);
  CardInfo second{};
  EXPECT_EQ(0, driver->GetCardInfo(2, &second));
  EXPECT_EQ(1, second.CardCount);
  DriverInfo info{};
  EXPECT_EQ(1, driver->GetDriverInfo(&info));
  EXPECT_STREQ("SMSC QUOKKA API", info.name);
  EXPECT_EQ(5, info.typeId);
  EXPECT_EQ(0x5C60B, info.capabilityFlags);
  EXPECT_EQ(5, driver->GetDriverType());
}

// A display of a GPU back-end: its vendor port record as the back-end gave it.
class PortRecordDisplay : public CTestDisplay {
 public:
  int GetPortInfo(PortInfoHolder* holder) override {
    // No record or no target gives 0; otherwise the whole vector is copied into holder->record.
    if (record.empty() || holder == nullptr || holder->record == nullptr) return 0;
    std::memcpy(holder->record, record.data(), record.size());
    return 1;
  }
  std::vector<uint8_t> record;
};

template <typename Record>
std::vector<uint8_t> RecordBytes(const Record& record) {
  // The raw bytes of a vendor record struct, for PortRecordDisplay to hand back.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  return std::vector<uint8_t>(bytes, bytes + sizeof(record));
}

TEST_F(SmscDriverTest, DisplaysMatchTheirPanelByTheEdidOfTheirVendorRecord) {
  const std::vector<uint8_t> panel = Edid("QXR", 0x26F3, kSerial);
  fake().deviceEdids = {Edid("QXR", 0x26F5, "CN9"), panel};
  // Port 1's table now names CN9, so both panels get records.
  fake().readReplies[1] = TableReply("CN9");
  const auto driver = std::make_unique<CSMSCDriver>();
  ASSERT_EQ(2u, driver->PortRecords().size());

  IntelPortInfo intel{};
  std::memcpy(intel.edid, panel.data(), 128);
  AMDPortInfo amd{};
  std::memcpy(amd.edid, panel.data(), 128);
  NVPortInfo nv{};
  std::memcpy(nv.edid.edid, panel.data(), 128);
  NVPortInfo damaged = nv;
  // A changed byte 1 still matches under "NV3 DDC API", while byte 0 changed to 0x12 does not.
  damaged.edid.edid[1] = 0x00;
  NVPortInfo invalid = nv;
  invalid.edid.edid[0] = 0x12;
  NVPortInfo other{};
  const std::vector<uint8_t> otherPanel = Edid("QXR", 0x26F2, "CN7");
  std::memcpy(other.edid.edid, otherPanel.data(), 128);
  IntelPortInfo blank{};
  const struct {
    const char* driverName;
    std::vector<uint8_t> record;
    int matched;
  } cases[] = {
      {"INTEL DDC API", RecordBytes(intel), 1},
      {"INTEL API", RecordBytes(intel), 1},
      {"ATI3 NODDC API", RecordBytes(amd), 1},
      {"NV3 API", RecordBytes(nv), 1},
      {"NV3 DDC API", RecordBytes(damaged), 1},
      {"NV3 API", RecordBytes(invalid), 0},
      {"NV3 API", RecordBytes(other), 0},
      {"INTEL API", RecordBytes(blank), 0},
      {"NV3 API", {}, 0},
      {"OTHER API", RecordBytes(nv), 0},
  };
  for (const auto& c : cases) {
    CTestDriver vendor(c.driverName, 10, 0);
    PortRecordDisplay display;
    display.SetDriver(&vendor);
    display.record = c.record;
    EXPECT_EQ(c.matched, driver->MatchServiceDisplay(&display)) << c.driverName;
    ServicePortInfo port{};
    display.GetServicePortInfo(&port);
    EXPECT_EQ(c.matched ? 2 : 0, port.servicePort) << c.driverName;
    // A matched display gets the panel record's service port 2 and port number 0x20001. An
    // unmatched one keeps its zeroed record.
    EXPECT_EQ(c.matched ? 0x20001 : 0, port.portNo) << c.driverName;
  }
  PortRecordDisplay orphan;
  // A display without a vendor driver or record gives 0, and so does a null display.
  EXPECT_EQ(0, driver->MatchServiceDisplay(&orphan));
  EXPECT_EQ(0, driver->MatchServiceDisplay(nullptr));
}

}  // namespace
