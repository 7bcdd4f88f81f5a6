// The display service stand-in's answers: the port count, the write and read pipes carried to
// the port's simulated monitor, and the switches that make it answer wrongly or not at all.
#include "sim/service/sim_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/lab/trace.h"
#include "tests/lab/lab_test_paths.h"
#include "tests/support/temp_dir.h"

namespace {

// Four 32-bit words in little-endian order (zero, the port, the read length and the payload size)
// make the 16-byte header; Header(2, 16, 0) gives 00000000 02000000 10000000 00000000.
std::string Header(uint32_t port, uint32_t length, uint32_t payload) {
  std::string h;
  for (uint32_t w : {0u, port, length, payload}) {
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
  }
  return h;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

class SimServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadLabFile(SourcePath("sim/labs/service-qxr.json"), &lab_, &error)) << error;
  }
  SimService::Answer Write(SimService& s, uint32_t port, const std::string& payload) {
    // Writes send a read length of zero and the payload size, with the payload right after the
    // header.
    const std::string request = Header(port, 0, static_cast<uint32_t>(payload.size())) + payload;
    return s.Write(Bytes(request), request.size());
  }
  SimService::Answer Read(SimService& s, uint32_t port, uint32_t length) {
    // Reads send no payload, only the length wanted.
    const std::string request = Header(port, length, 0);
    return s.Read(Bytes(request), request.size());
  }
  SimService::Answer Message(SimService& s, const std::string& text) {
    return s.Message(Bytes(text), text.size());
  }
  std::vector<std::string> Trace() const { return ReadTraceLines(trace_); }

  LabFile lab_;
  TempDir dir_;
  // trace_ is built from dir_, which is declared first and so is initialised before it.
  std::string trace_ = dir_.File("service.trace");
};

TEST_F(SimServiceTest, PortsCarryDdcCiToTheirPanel) {
  SimService service(lab_, trace_);
  EXPECT_EQ("2", Message(service, "EnumDisplays").reply);
  EXPECT_EQ("OK", Message(service, "Lock").reply);
  const std::string tableRead("\x51\x84\xE2\xA0\x00\x00\xF9", 7);
  // "\x01" acknowledges the write; port 2's panel holds the table.
  EXPECT_EQ("\x01", Write(service, 2, tableRead).reply);
  const std::string table = Read(service, 2, 16).reply;
  ASSERT_EQ(16u, table.size());
  // Table text starts after 5 reply bytes, so 11 of its bytes fit in the 16 read.
  EXPECT_EQ("CN012345678", table.substr(5, 11));
  // Port 1 has no panel: the write is not acknowledged, the read brings nothing.
  EXPECT_EQ(std::string(1, '\0'), Write(service, 1, tableRead).reply);
  EXPECT_EQ("", Read(service, 1, 16).reply);
  // A header that does not describe the request gets nothing.
  EXPECT_EQ("", service.Write(Bytes(Header(2, 0, 9)), 16).reply);
  service.Control(202);
  // The second call brings the count in the trace to 2.
  service.Control(202);
  const std::vector<std::string> lines = Trace();
  // Nine lines: two messages, the port 2 write and read, the port 1 write and read, the refused
  // write and two control lines.
  ASSERT_EQ(9u, lines.size());
  EXPECT_EQ("service message \"EnumDisplays\" reply=\"2\"", lines[0]);
  EXPECT_EQ("service write port=2 data=51 84 E2 A0 00 00 F9 ack=1", lines[2]);
  EXPECT_EQ(0u, lines[3].find("service read port=2 length=16 reply=6E 8F E4 00 00 43 4E"))
      << lines[3];
  EXPECT_EQ("service read port=1 length=16 reply=", lines[5]);
  EXPECT_EQ("service control 202 count=2", lines[8]);
}

TEST_F(SimServiceTest, SwitchesSpoilTheAnswers) {
  lab_.service.hasEnumReply = true;
  lab_.service.enumReply = "ab";
  // Port 1 answers nothing, port 2 cuts its reads short, and the write pipe is off.
  lab_.service.silentPorts = {1};
  lab_.service.shortReplyPorts = {2};
  lab_.service.pipesOff = {"write"};
  SimService service(lab_, trace_);
  EXPECT_EQ("ab", Message(service, "EnumDisplays").reply);
  EXPECT_TRUE(Write(service, 1, "\x51\x82\x01\xDF\x63").silent);
  EXPECT_TRUE(Read(service, 1, 16).silent);
  Write(service, 2, std::string("\x51\x84\xE2\xA0\x00\x00\xF9", 7));
  // The short reply keeps 5 of the 16 bytes asked for.
  EXPECT_EQ(5u, Read(service, 2, 16).reply.size());
  // Only the pipe named in pipesOff stops listening.
  EXPECT_FALSE(service.Listens("write"));
  EXPECT_TRUE(service.Listens("read"));
  EXPECT_TRUE(service.Listens("message"));
}

}  // namespace
