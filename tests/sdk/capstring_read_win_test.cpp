// The capability-string reader against a simulated monitor (segments over DDC/CI) and against
// a back-end whose driver makes the string, with the waits recorded through the SDK's sleep.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sdk/capstring/cap_slot.h"
#include "sdk/capstring/capstring.h"
#include "sim/lab/sim_monitor.h"
#include "tests/sdk/ddcci_test_fixture.h"

namespace {

using ddcci_test::Waits;

// 64 characters: two 32-byte segments followed by the end reply, which makes the three segments of
// the first case.
constexpr const char* kCaps = "(prot(monitor)type(lcd)model(EV2456)cmds(01 02 03 07 0C)vcp(10))";

class CapReadTest : public ddcci_test::DdcciTest {
 protected:
  CapReadTest() { MarkSlot(true); }

  // Keeps a shared pointer to the monitor so tests can read its request counts. Returns it so
  // segment faults can be set before the read.
  SimMonitor& Attach(const std::string& caps, bool endless = false, bool ddcci = true) {
    LabMonitor lab;
    lab.capabilities = caps;
    lab.faults.endlessCapabilities = endless;
    lab.ddcci = ddcci;
    monitor_ = std::make_shared<SimMonitor>(lab);
    driver_.monitors[0x21] = monitor_;
    return *monitor_;
  }

  // The buffer is at least kTextBufferSize and prefilled with '#', so a read that copies nothing
  // leaves '#' at the front. The size passed in may be smaller than the buffer, which tests a
  // refusal without overrunning memory.
  bool Read(int size = CCapstring::kTextBufferSize) {
    buffer_.assign(static_cast<size_t>(std::max(size, CCapstring::kTextBufferSize)), '#');
    size_ = size;
    return caps_.getCaps(&display_, buffer_.data(), &size_);
  }

  std::string Stored() { return cap_slot::Text(Slot()); }
  int32_t StoredLength() { return cap_slot::StoredLength(Slot()); }
  bool StoredRead() { return cap_slot::IsRead(Slot()); }
  // Counts sent payloads whose third byte is 0xF3, the Capabilities Requests that requestsAtZero
  // also counts at the monitor.
  int CapabilityRequests() {
    int n = 0;
    for (const std::string& payload : driver_.sentPayloads) n += payload[2] == '\xF3' ? 1 : 0;
    return n;
  }

  CCapstring caps_;
  std::shared_ptr<SimMonitor> monitor_;
  std::vector<char> buffer_;
  int size_ = 0;
};

TEST_F(CapReadTest, SegmentedReads) {
  struct Case {
    const char* what;
    std::string caps;
    SimSegmentFaults faults;
    bool endless;
    bool result;
    std::string stored;  // checked when the read succeeds
    int requestsAtZero;  // Capabilities Requests for offset 0
  };
  const std::string caps = kCaps;
  // Each row names the fault it injects. result is checked against both getCaps's return and the
  // read flag; the stored text and the caller's bytes are checked only when it succeeds.
  const Case cases[] = {
      {"a string of three segments", caps, {}, false, true, caps, 1},
      {"the end reply at the first request", "", {}, false, true, "", 1},
      {"a bad segment read back the same is accepted",
       caps,
       {0, 2, false, false},
       false,
       true,
       caps,
       2},
      {"two different bad copies go to the next pass",
       caps,
       {0, 2, true, false},
       false,
       true,
       caps,
       3},
      {"a length beyond the delivered bytes fails every try",
       caps,
       {0, 0, false, true},
       false,
       false,
       "",
       4},
      {"bytes below 0x20 and from 0x80 become blanks",
       "a\tb\x85"
       "c\x7F",
       {},
       false,
       true,
       "a b c\x7F",
       1},
      // The slot holds 1023 characters: a string without end is read up to them.
      {"a string without end stops at 1023 bytes", "0123456789", {}, true, true, std::string(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the slot from the read flag to the discrete table, so each case reads from the
    // monitor instead of reusing the previous case's text.
    std::memset(Slot() + cache_layout::kCapRead, 0,
                cache_layout::kDiscreteVcp - cache_layout::kCapRead);
    driver_.sentPayloads.clear();
    Attach(c.caps, c.endless).SetSegmentFaults(c.faults);
    EXPECT_EQ(Read(), c.result);
    EXPECT_EQ(monitor_->CapabilityRequests(0), static_cast<uint32_t>(c.requestsAtZero));
    EXPECT_EQ(StoredRead(), c.result);
    if (!c.result) continue;
    // An endless monitor repeats its string. The text is cut at 1023, read as 31 full segments of
    // 32 bytes (992) and 31 bytes of the 32nd, so 32 requests.
    if (c.endless) {
      std::string expected;
      while (expected.size() < 1023) expected += c.caps;
      expected.resize(1023);
      EXPECT_EQ(Stored(), expected);
      EXPECT_EQ(StoredLength(), 1024);
      EXPECT_EQ(CapabilityRequests(), 32) << "32 segments of 32 bytes, the last one cut";
      continue;
    }
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(StoredLength(), static_cast<int32_t>(c.stored.size()) + 1);
    // size_ reports the string's length without the NUL, while the stored length counts it.
    EXPECT_EQ(size_, static_cast<int>(c.caps.size()));
    EXPECT_EQ(std::string(buffer_.data(), c.caps.size()), c.caps) << "the caller gets the bytes";
  }
}

TEST_F(CapReadTest, WaitsOfASegmentWithARecheck) {
  Attach("(abc)").SetSegmentFaults({0, 1, false, false});
  EXPECT_TRUE(Read());
  EXPECT_EQ(Stored(), "(abc)");
  // Probe: guarded send, 20 ms; segment 0: 16 ms, send, 90 ms, the bad read, send again and
  // 300 ms before the copy; the end reply at offset 5: 16 ms, send, 90 ms.
  EXPECT_EQ(Waits(), (std::vector<uint32_t>{40, 20, 16, 40, 90, 40, 300, 16, 40, 90}));
}

TEST_F(CapReadTest, FailedTriesWaitLongerAndGiveUpAfterTheFourth) {
  Attach(kCaps).SetSegmentFaults({0, 0, false, true});
  EXPECT_FALSE(Read());
  // Segment 0 is tried four times. The wait before each try grows by 16 ms (16, 32, 48, 64), and
  // each try then sends (40) and waits 90 for the reply.
  EXPECT_EQ(Waits(),
            (std::vector<uint32_t>{40, 20, 16, 40, 90, 32, 40, 90, 48, 40, 90, 64, 40, 90}));
  EXPECT_TRUE(Logged(sdkLog_, "Read Segment Failed\n"));
  EXPECT_TRUE(Logged(ddcLog_, "End Cap String Query\n"));
  EXPECT_TRUE(Logged(ddcLog_, "Read Segment 0x0\n"));
  EXPECT_FALSE(StoredRead());
}

TEST_F(CapReadTest, ASecondReadComesFromTheSlot) {
  Attach(kCaps);
  ASSERT_TRUE(Read());
  const size_t sent = driver_.sentPayloads.size();
  EXPECT_TRUE(Read());
  EXPECT_EQ(driver_.sentPayloads.size(), sent) << "no DDC/CI traffic";
  EXPECT_STREQ(buffer_.data(), kCaps);
  EXPECT_TRUE(Logged(sdkLog_, "GetCapS Current Display capQueryDone TRUE\n"));
  // The stored length is above the caller's size: refused, and the buffer stays as it was.
  const int32_t stored = StoredLength();
  // Both 10 and one less than the stored length are refused; the buffer and size_ are left as they
  // were.
  for (int size : {10, stored - 1}) {
    EXPECT_FALSE(Read(size)) << size;
    EXPECT_EQ(buffer_[0], '#') << size;
    EXPECT_EQ(size_, size) << "the size is not changed";
  }
  EXPECT_TRUE(Logged(sdkLog_, "CCapstring::getCaps(), the stored string of " +
                                  std::to_string(stored) + " bytes does not fit a buffer of " +
                                  std::to_string(stored - 1) + "\n"));
  // The stored length includes the NUL, so a buffer of exactly that size takes the whole text.
  EXPECT_TRUE(Read(stored)) << "exactly the stored length fits";
  EXPECT_STREQ(buffer_.data(), kCaps);
  EXPECT_EQ(driver_.sentPayloads.size(), sent) << "still no DDC/CI traffic";
}

TEST_F(CapReadTest, MonitorWithoutDdcCiIsNotAskedForSegments) {
  Attach(kCaps, false, false);
  EXPECT_FALSE(Read());
  EXPECT_EQ(CapabilityRequests(), 0);
  EXPECT_FALSE(StoredRead());
  EXPECT_EQ(caps_.GetCapStringLength(&display_), 0);
}

TEST_F(CapReadTest, ATextTooLongForTheCallerIsStoredButNotCopied) {
  Attach(kCaps);
  // A read from the monitor into a small buffer still returns true and stores the text; only the
  // copy is skipped. A read served from the slot refuses instead, as ASecondReadComesFromTheSlot
  // shows.
  EXPECT_TRUE(Read(20));
  EXPECT_EQ(buffer_[0], '#');
  EXPECT_EQ(size_, 20);
  EXPECT_EQ(Stored(), kCaps);
}

TEST_F(CapReadTest, LoggedTextsAreArgumentsNotFormats) {
  // The model field holds printf conversions; the log must contain them verbatim.
  Attach("(model(%s%n%x))");
  EXPECT_TRUE(Read());
  EXPECT_TRUE(Logged(ddcLog_, "(model(%s%n%x))"));
  EXPECT_TRUE(Logged(ddcLog_, "Begin Cap String Query\n"));
  EXPECT_TRUE(Logged(ddcLog_, "Send Segment Port 0x21 Offset 0x0\n"));
  EXPECT_TRUE(Logged(ddcLog_, "Segment Retries 1\n"));
}

TEST_F(CapReadTest, GetCapStringLengthReadsOnceAndRespectsTheAttemptLimit) {
  Attach(kCaps);
  // At three attempts the length query reports 0 and sends nothing. At two it reads, and the
  // stored length (strlen plus the NUL) is then served without traffic.
  cap_slot::SetParseAttempts(Slot(), 3);
  EXPECT_EQ(caps_.GetCapStringLength(&display_), 0);
  EXPECT_TRUE(driver_.sentPayloads.empty());
  cap_slot::SetParseAttempts(Slot(), 2);
  EXPECT_EQ(caps_.GetCapStringLength(&display_), static_cast<int32_t>(std::strlen(kCaps)) + 1);
  const size_t sent = driver_.sentPayloads.size();
  EXPECT_EQ(caps_.GetCapStringLength(&display_), static_cast<int32_t>(std::strlen(kCaps)) + 1);
  EXPECT_EQ(driver_.sentPayloads.size(), sent);
}

TEST_F(CapReadTest, HighLevelOnlyBackEndHandsOutItsOwnString) {
  driver_.highLevelOnly = true;
  driver_.highLevelCapString = "(prot(monitor)model(HL1))";
  // 26 is the string's 25 characters plus the NUL.
  EXPECT_EQ(caps_.GetCapStringLength(&display_), 26);
  EXPECT_EQ(Stored(), "(prot(monitor)model(HL1))");
  EXPECT_TRUE(driver_.sentPayloads.empty()) << "no raw Get VCP 0xDF, no segment request";
  EXPECT_EQ(driver_.Calls("GetData"), 0);
  EXPECT_TRUE(Read());
  EXPECT_STREQ(buffer_.data(), "(prot(monitor)model(HL1))");
}

TEST_F(CapReadTest, HighLevelTexts) {
  driver_.highLevelOnly = true;
  struct Case {
    const char* what;
    std::string text;
    int size;        // what GetCapStringSize reports
    int bufferSize;  // the caller's
    bool result;
    std::string stored;
    bool copied;
  };
  // size is what the driver reports for its string. 0 and sizes above 1024 fail; a NUL inside cuts
  // the text; 1500 characters are cut to 1023.
  const Case cases[] = {
      {"a text that fits", "(abc)", 6, 1024, true, "(abc)", true},
      {"a buffer smaller than the size", "(abc)", 6, 5, true, "(abc)", false},
      {"a text with a NUL inside", std::string("(ab\0cd)", 7), 8, 1024, true, "(ab", true},
      {"a text longer than the slot", std::string(1500, 'a'), 1024, 1024, true,
       std::string(1023, 'a'), true},
      {"a size of 0", "(abc)", 0, 1024, false, "", false},
      {"a size above 1024", "(abc)", 1025, 2048, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the read flag makes each case ask the driver again.
    cap_slot::SetRead(Slot(), false);
    driver_.highLevelCapString = c.text;
    driver_.highLevelCapSize = c.size;
    EXPECT_EQ(Read(c.bufferSize), c.result);
    EXPECT_EQ(StoredRead(), c.result);
    if (!c.result) continue;
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(StoredLength(), static_cast<int32_t>(c.stored.size()) + 1);
    // When the text is copied, the buffer is compared as a C string; otherwise only its first byte
    // must still be '#'.
    EXPECT_EQ(c.copied ? std::string(buffer_.data()) : std::string(1, buffer_[0]),
              c.copied ? c.stored : "#");
  }
}

TEST_F(CapReadTest, SetCapsToCacheCutsAtTheFirstNulAndAt1023) {
  struct Case {
    std::string text;
    int length;
    std::string stored;
  };
  const std::string longText(1200, 'x');
  // A length shorter than the text cuts at that length, so 5 keeps "(prot". An empty text still
  // stores a length of 1 for the NUL.
  const Case cases[] = {
      {"(prot(monitor))", 15, "(prot(monitor))"},
      {"(prot(monitor))", 5, "(prot"},
      {std::string("(ab\0cd)", 7), 7, "(ab"},
      {longText, 1200, std::string(1023, 'x')},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(caps_.setCapsToCache(&display_, c.text.data(), c.length), 1);
    EXPECT_TRUE(StoredRead());
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(StoredLength(), static_cast<int32_t>(c.stored.size()) + 1) << c.stored;
  }
  // Monitor 0 in the log is the display's cache index.
  EXPECT_TRUE(Logged(ddcLog_,
                     "CCapstring::setCapsToCache(), get cap string from registry for "
                     "monitor 0\n"));
}

TEST_F(CapReadTest, FlagsNeedAValidCache) {
  // With the cache's valid flag 0, every setter fails, and IsCapStringParsed reads false even with
  // the parsed mark set.
  WriteCacheInt32(CacheBlock(), cache_layout::kValidFlag, 0);
  EXPECT_FALSE(caps_.SetCapStringReadFlag(&display_));
  EXPECT_FALSE(caps_.ClearParsedFlag(&display_));
  EXPECT_FALSE(caps_.SetReparseFlag(&display_));
  cap_slot::SetParsed(Slot(), true);
  EXPECT_FALSE(caps_.IsCapStringParsed(&display_));

  // With the flag back at 1, the same mark now reads true.
  WriteCacheInt32(CacheBlock(), cache_layout::kValidFlag, 1);
  EXPECT_TRUE(caps_.IsCapStringParsed(&display_));
  EXPECT_TRUE(caps_.ClearParsedFlag(&display_));
  EXPECT_FALSE(caps_.IsCapStringParsed(&display_));
  EXPECT_TRUE(caps_.SetCapStringReadFlag(&display_));
  EXPECT_TRUE(StoredRead());
  EXPECT_TRUE(caps_.SetReparseFlag(&display_));
  EXPECT_EQ(cap_slot::RereadRequested(Slot()), 1);
}

}  // namespace
