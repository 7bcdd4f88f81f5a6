/*
 * Tests the vendor display wrappers against a display that records and scripts each call.
 * RecordingDisplay overrides the buffer operations of CTestDisplay. Each override logs the
 * pointer, length and bytes the wrapper passes, then answers with scripted bytes, a reported
 * length and a result. The fixture scripts answers and calls an NVidiaDisplay wrapper. Each test
 * checks both what reaches the display and what comes back to the caller: bounded lengths, copies
 * through the wrapper's own buffers, and operations answered without the display. A typed suite
 * runs the colour operations against all three vendor wrappers.
 */
#include "app/displays/zp_display_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/displays/zp_display_vendors_win.h"
#include "tests/sdk/support/test_display.h"

namespace {

// What one display operation saw of the wrapper's buffer, and what it answers.
struct Seen {
  // CallsOf reads this through the map, so an operation never called reads 0 from a default entry.
  int calls = 0;
  // Stays -1 when the wrapper passed no length pointer.
  int lengthIn = -1;
  // Holds the first lengthIn bytes as they arrived, and stays empty when there was no buffer or no
  // positive length.
  std::string bytesIn;
  // Tells whether the wrapper passed the caller's memory or its own.
  const void* buffer = nullptr;
};
struct Answer {
  // Written to the start of the wrapper's buffer, which must hold at least this many bytes.
  std::string bytes;
  int reported = -1;  // -1: leave the length as it came
  // An unscripted operation returns 1 and leaves the length alone.
  int result = 1;
};

// A test display whose buffer operations record what the wrapper hands them and answer from
// a script.
class RecordingDisplay : public CTestDisplay {
 public:
  std::map<std::string, Seen> seen;
  std::map<std::string, Answer> answers;
  // Copied in order into GetVCPRange's three out ints.
  int vcpRange[3] = {0, 0, 0};
  // Returned as is by IsColorMathReady; it stays 0 until a test sets it.
  int ready = 0;

  // Records the input before answering, so bytesIn holds what the wrapper sent and not the
  // scripted bytes that overwrite it afterwards.
  int Reply(const char* operation, void* buffer, int* length) {
    Seen& s = seen[operation];
    ++s.calls;
    s.buffer = buffer;
    s.lengthIn = length != nullptr ? *length : -1;
    if (buffer != nullptr && s.lengthIn > 0) {
      s.bytesIn.assign(static_cast<const char*>(buffer), static_cast<size_t>(s.lengthIn));
    }
    const Answer& a = answers[operation];
    if (buffer != nullptr) std::memcpy(buffer, a.bytes.data(), a.bytes.size());
    if (length != nullptr && a.reported >= 0) *length = a.reported;
    return a.result;
  }
  // Used by operations without a buffer: counts the call and returns the scripted result.
  int Count(const char* operation) {
    ++seen[operation].calls;
    return answers[operation].result;
  }
  int CallsOf(const char* operation) { return seen[operation].calls; }

  int GetDriverInfo(uint8_t* b, int* n) override { return Reply("GetDriverInfo", b, n); }
  int GetDriverName(char* b, int* n) override { return Reply("GetDriverName", b, n); }
  // Logs only the offered length, passing no buffer so no scripted bytes are written, and lets
  // CTestDisplay supply the name.
  int GetDeviceName(char* b, int* n) override {
    Reply("GetDeviceName", nullptr, n);
    return CTestDisplay::GetDeviceName(b, n);
  }
  int GetCapString(char* b, int* n) override { return Reply("GetCapString", b, n); }
  int GetPnPID(char* b) override { return Reply("GetPnPID", b, nullptr); }
  int GetSerialNumber(char* b) override { return Reply("GetSerialNumber", b, nullptr); }
  int GetColorDataSourceName(char* b) override {
    return Reply("GetColorDataSourceName", b, nullptr);
  }
  int ReadHWI2C(uint8_t* b, int* n) override { return Reply("ReadHWI2C", b, n); }
  int GetData(uint8_t* b, int* n) override { return Reply("GetData", b, n); }
  int GetVCPReply(uint8_t* b, int* n) override { return Reply("GetVCPReply", b, n); }
  int Reserved5(uint8_t* b, int* n) override { return Reply("Reserved5", b, n); }
  int GetDisplayGamut(uint8_t* b, int* n) override { return Reply("GetDisplayGamut", b, n); }
  int SendCommand(uint8_t* b, int* n) override { return Reply("SendCommand", b, n); }
  // Copies the length to a local, so Reply records it but a scripted report never writes back
  // through the caller's value.
  int SetCapsToCache(const char* text, int length) override {
    int n = length;
    return Reply("SetCapsToCache", const_cast<char*>(text), &n);
  }
  // Stores the offered size and the last int as decimal text, then writes 4711 into the size. A
  // test can then see whether the caller's own int was passed.
  int SaveCapStringToRegistry(const char*, int* size, const char*, int further) override {
    seen["SaveCapStringToRegistry"].lengthIn = *size;
    seen["SaveCapStringToRegistry"].bytesIn = std::to_string(further);
    *size = 4711;
    return Count("SaveCapStringToRegistry");
  }
  int GetVCPRange(int, int* a, int* b, int* c) override {
    *a = vcpRange[0];
    *b = vcpRange[1];
    *c = vcpRange[2];
    return Count("GetVCPRange");
  }
  int GetVCPValueList(int*, int*, int*) override { return Count("GetVCPValueList"); }
  int GetDiscreteVCP(int, int*, int*, int*) override { return Count("GetDiscreteVCP"); }
  int GetContinuousVCP(int, int*) override { return Count("GetContinuousVCP"); }
  int GetDiscreteVCPCount() override { return Count("GetDiscreteVCPCount"); }
  int GetContinuousVCPCount() override { return Count("GetContinuousVCPCount"); }
  int IsColorMathReady() override { return ready; }
  int GetColorProfileIndex(const char*) override { return Count("GetColorProfileIndex"); }
};

class ZPDisplayTest : public ::testing::Test {
 protected:
  // The answer stays in force for every later call of that operation until it is scripted again.
  void Script(const char* operation, std::string bytes, int reported, int result = 1) {
    display_.answers[operation] = Answer{std::move(bytes), reported, result};
  }

  // Declared before wrapper_, so the display exists when the wrapper takes its address and is
  // destroyed after it.
  RecordingDisplay display_;
  NVidiaDisplay wrapper_{&display_};
};

// The in/out exchanges: the caller's bytes go in through a wrapper buffer of fixed size, the
// reported bytes come back.
struct ExchangeCase {
  const char* name;
  // The wrapper method under test, called through the ZPDisplay interface.
  int (ZPDisplay::*call)(uint8_t*, int*);
  // The display operation the call forwards to; ReadReply and ReadReplyLong both go to GetData.
  const char* displayOperation;
  // The largest length the wrapper accepts and the largest report it copies back.
  int bufferSize;
};

const ExchangeCase kExchanges[] = {
    {"ReadHWI2C", &ZPDisplay::ReadHWI2C, "ReadHWI2C", 16384},
    {"GetData", &ZPDisplay::GetData, "GetData", 16384},
    {"GetVCPReply", &ZPDisplay::GetVCPReply, "GetVCPReply", 1024},
    {"ReadReply", &ZPDisplay::ReadReply, "GetData", 1024},
    {"ReadReplyLong", &ZPDisplay::ReadReplyLong, "GetData", 2048},
    {"Reserved5", &ZPDisplay::Reserved5, "Reserved5", 256},
    {"GetDisplayGamut", &ZPDisplay::GetDisplayGamut, "GetDisplayGamut", 1024},
};

// The caller passes bytes 1, 2, 3 with length 3. The display sees them in a different buffer,
// writes wxyz, reports 2 and returns 7. The wrapper returns 7, sets the length to 2 and copies
// back only w and x, so bytes 2 and 3 keep 3 and 9.
TEST_F(ZPDisplayTest, ExchangesPassTheCallersBytesAndCopyBackWhatWasReported) {
  for (const ExchangeCase& c : kExchanges) {
    SCOPED_TRACE(c.name);
    display_.seen.clear();
    Script(c.displayOperation, "wxyz", 2, 7);
    uint8_t buffer[8] = {1, 2, 3, 9, 9, 9, 9, 9};
    int length = 3;
    EXPECT_EQ((wrapper_.*c.call)(buffer, &length), 7);
    const Seen& seen = display_.seen[c.displayOperation];
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.lengthIn, 3);
    EXPECT_EQ(seen.bytesIn, std::string("\x01\x02\x03", 3));
    EXPECT_NE(seen.buffer, static_cast<const void*>(buffer));
    EXPECT_EQ(length, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "wx\x03\x09");
  }
}

// A length of size+1 or -1 is refused before the display is called, and the caller's length stays
// as it was. A null length pointer also fails.
TEST_F(ZPDisplayTest, ExchangesRefuseLengthsOutsideTheirBuffer) {
  for (const ExchangeCase& c : kExchanges) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> buffer(static_cast<size_t>(c.bufferSize) + 1, 0x55);
    for (int bad : {c.bufferSize + 1, -1}) {
      display_.seen.clear();
      int length = bad;
      EXPECT_EQ((wrapper_.*c.call)(buffer.data(), &length), 0);
      EXPECT_EQ(display_.CallsOf(c.displayOperation), 0);
      EXPECT_EQ(length, bad);
    }
    // The whole buffer is a length the wrapper takes.
    display_.seen.clear();
    // An empty answer with report -1 leaves the length at exactly the buffer size, which passes
    // through.
    Script(c.displayOperation, "", -1, 1);
    int length = c.bufferSize;
    EXPECT_EQ((wrapper_.*c.call)(buffer.data(), &length), 1);
    EXPECT_EQ(display_.seen[c.displayOperation].lengthIn, c.bufferSize);
    EXPECT_EQ(length, c.bufferSize);
    EXPECT_EQ(wrapper_.GetData(buffer.data(), nullptr), 0);
  }
}

// A report of 4 against the caller's 2 copies only 2 bytes and leaves the length at 2. A report
// above the wrapper's buffer fails with 0 although the display returned 1, and the length and
// buffer stay unchanged.
TEST_F(ZPDisplayTest, ExchangesNeverCopyBackMoreThanTheCallerGaveOrTheBufferHolds) {
  for (const ExchangeCase& c : kExchanges) {
    SCOPED_TRACE(c.name);
    uint8_t buffer[6] = {0, 0, 0, 0, 0, 0x55};
    // More than the caller asked for: only the caller's length comes back.
    Script(c.displayOperation, "abcd", 4, 1);
    int length = 2;
    EXPECT_EQ((wrapper_.*c.call)(buffer, &length), 1);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), std::string("ab\0", 3));
    // More than the wrapper's buffer: a faulty answer, nothing comes back.
    std::memset(buffer, 0, 5);
    Script(c.displayOperation, "abcd", c.bufferSize + 1, 1);
    length = 5;
    EXPECT_EQ((wrapper_.*c.call)(buffer, &length), 0);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(buffer[0], 0);
    // Byte 5 was never cleared, so 0x55 there shows nothing was written past the first five bytes.
    EXPECT_EQ(buffer[5], 0x55);
  }
}

// The display is offered 512 bytes and reports 100. The caller's size of 8 caps the copy, so bytes
// 4 to 7 hold N, V, 3 and a NUL while byte 8 stays 0. The result is the first four bytes read as a
// little-endian word. A report of 513 fails with 0.
TEST_F(ZPDisplayTest, DriverInfoReturnsItsFirstWordAndHonoursTheCallersCapacity) {
  std::string info(100, '\0');
  info.replace(0, 4, "\x78\x56\x34\x12", 4);
  info.replace(4, 3, "NV3");
  Script("GetDriverInfo", info, 100, 1);
  uint8_t buffer[16] = {};
  int size = 8;
  EXPECT_EQ(wrapper_.GetDriverInfo(buffer, &size), 0x12345678);
  EXPECT_EQ(display_.seen["GetDriverInfo"].lengthIn, 512);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 4), 4), std::string("NV3\0", 4));
  EXPECT_EQ(buffer[8], 0);

  Script("GetDriverInfo", info, 513, 1);
  size = 16;
  EXPECT_EQ(wrapper_.GetDriverInfo(buffer, &size), 0);
}

// Text answers: what the display is offered, and how much of its text reaches the caller.
TEST_F(ZPDisplayTest, TextAnswersAreCutToTheCallersCapacity) {
  // GetDriverName is offered a length of 0 and writes the text length, 13, back. GetCapString is
  // offered 2048 and leaves the caller's 32 unchanged.
  const struct {
    const char* operation;
    int (ZPDisplay::*call)(char*, int*);
    int lengthOffered;
    bool lengthWrittenBack;
  } cases[] = {{"GetDriverName", &ZPDisplay::GetDriverName, 0, true},
               {"GetCapString", &ZPDisplay::GetCapString, 2048, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    Script(c.operation, "NV3_DDC(prot)", 13, 1);
    char text[32] = {};
    int length = sizeof(text);
    EXPECT_EQ((wrapper_.*c.call)(text, &length), 1);
    EXPECT_EQ(display_.seen[c.operation].lengthIn, c.lengthOffered);
    EXPECT_STREQ(text, "NV3_DDC(prot)");
    EXPECT_EQ(length, c.lengthWrittenBack ? 13 : 32);

    // A capacity of 3 cuts the text to NV3, and small[3] was zeroed beforehand. A null length
    // pointer fails.
    char small[4] = {};
    length = 3;
    EXPECT_EQ((wrapper_.*c.call)(small, &length), 1);
    EXPECT_STREQ(small, "NV3");
    EXPECT_EQ(length, 3);
    EXPECT_EQ((wrapper_.*c.call)(small, nullptr), 0);
  }
}

// The display is always offered 255. The returned length is the name's 12 characters, or the
// caller's 4 when that is smaller.
TEST_F(ZPDisplayTest, DeviceNameOffersTheWholeBufferAndReturnsTheDisplaysName) {
  char name[64] = {};
  int length = sizeof(name);
  EXPECT_EQ(wrapper_.GetDeviceName(name, &length), 0);  // before the enumeration named it
  display_.SetDeviceName("\\\\.\\DISPLAY1");
  length = sizeof(name);
  EXPECT_EQ(wrapper_.GetDeviceName(name, &length), 1);
  EXPECT_EQ(display_.seen["GetDeviceName"].lengthIn, 255);
  EXPECT_STREQ(name, "\\\\.\\DISPLAY1");
  EXPECT_EQ(length, 12);

  char small[5] = {};
  length = 4;
  EXPECT_EQ(wrapper_.GetDeviceName(small, &length), 1);
  EXPECT_STREQ(small, "\\\\.\\");
  EXPECT_EQ(length, 4);
}

// Each call copies exactly 100 bytes: the 7 scripted characters, then 93 NULs the display never
// wrote. Byte 100 of the 101-byte buffer stays x. The display's result of 3 is passed back, and a
// null buffer gives 0.
TEST_F(ZPDisplayTest, IdTextsCopyAllHundredBytes) {
  struct Case {
    const char* operation;
    int (ZPDisplay::*call)(char*);
  };
  const Case cases[] = {{"GetPnPID", &ZPDisplay::GetPnPID},
                        {"GetSerialNumber", &ZPDisplay::GetSerialNumber},
                        {"GetColorDataSourceName", &ZPDisplay::GetColorDataSourceName}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    Script(c.operation, "ABC1234", -1, 3);
    char buffer[101];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ((wrapper_.*c.call)(buffer), 3);
    EXPECT_STREQ(buffer, "ABC1234");
    EXPECT_EQ(std::string(buffer + 7, 93), std::string(93, '\0'));
    EXPECT_EQ(buffer[100], 'x');
    EXPECT_EQ((wrapper_.*c.call)(nullptr), 0);
  }
}

// The two ids are joined with an underscore and widened, the byte 0xE9 becoming U+00E9. The
// string's old contents are replaced, and two empty ids give just the underscore.
TEST_F(ZPDisplayTest, PnPIdAndSerialAreJoinedWide) {
  const struct {
    const char* pnpId;
    const char* serial;
    const wchar_t* expected;
  } cases[] = {{"PNP", "SERIAL", L"PNP_SERIAL"},
               {"ABC1234", "123", L"ABC1234_123"},
               {"", "", L"_"},
               {"\xE9X", "1", L"\u00E9X_1"}};
  for (const auto& c : cases) {
    Script("GetPnPID", c.pnpId, -1, 1);
    Script("GetSerialNumber", c.serial, -1, 1);
    std::wstring text = L"old";
    EXPECT_EQ(wrapper_.GetPnPIDAndSerial(text), 1);
    EXPECT_EQ(text, c.expected);
  }
}

// The display gets the 12 bytes in a buffer other than the caller's. 2048 bytes are taken, while
// 2049 and -1 are refused without a display call, as the count of 2 shows.
TEST_F(ZPDisplayTest, SetCapsToCacheHandsOverACopyOfTheCallersText) {
  const char text[] = "(vcp(10 12))";
  EXPECT_EQ(wrapper_.SetCapsToCache(text, 12), 1);
  const Seen& seen = display_.seen["SetCapsToCache"];
  EXPECT_EQ(seen.lengthIn, 12);
  EXPECT_EQ(seen.bytesIn, "(vcp(10 12))");
  EXPECT_NE(seen.buffer, static_cast<const void*>(text));

  const std::string full(2048, 'c');
  EXPECT_EQ(wrapper_.SetCapsToCache(full.c_str(), 2048), 1);
  const std::string tooLong(2049, 'c');
  EXPECT_EQ(wrapper_.SetCapsToCache(tooLong.c_str(), 2049), 0);
  EXPECT_EQ(wrapper_.SetCapsToCache(text, -1), 0);
  EXPECT_EQ(display_.CallsOf("SetCapsToCache"), 2);
}

// The display wrote 4711 into the size it got, yet the caller still reads 64, so both ints went
// over as copies.
TEST_F(ZPDisplayTest, SaveCapStringPassesCopiesOfItsInts) {
  int pathSize = 64;
  int further = 9;
  EXPECT_EQ(wrapper_.SaveCapStringToRegistry("Software\\x", &pathSize, "caps", &further), 1);
  EXPECT_EQ(display_.seen["SaveCapStringToRegistry"].lengthIn, 64);
  EXPECT_EQ(display_.seen["SaveCapStringToRegistry"].bytesIn, "9");
  EXPECT_EQ(pathSize, 64);
  EXPECT_EQ(further, 9);
}

// The result of 1 here is the unscripted default answer.
TEST_F(ZPDisplayTest, VcpRangeArrivesInTheCallersInts) {
  display_.vcpRange[0] = 1;
  display_.vcpRange[1] = 100;
  display_.vcpRange[2] = 42;
  int type = -1;
  int maximum = -1;
  int current = -1;
  EXPECT_EQ(wrapper_.GetVCPRange(0x10, &type, &maximum, &current), 1);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(maximum, 100);
  EXPECT_EQ(current, 42);
}

// Each operation is scripted to return 5, yet the wrapper answers 0 and never calls the display,
// as the zero counts show. NotSupported1 and NotSupported2 answer 0 for the arguments tried.
TEST_F(ZPDisplayTest, OperationsWithoutADisplayCounterpartAnswerZero) {
  for (const char* operation : {"GetVCPValueList", "GetDiscreteVCP", "GetContinuousVCP",
                                "GetDiscreteVCPCount", "GetContinuousVCPCount"}) {
    Script(operation, "", -1, 5);
  }
  int a = 1;
  int values[32] = {};
  int b = 32;
  EXPECT_EQ(wrapper_.GetVCPValueList(&a, values, &b), 0);
  EXPECT_EQ(wrapper_.GetDiscreteVCP(0, &a, values, &b), 0);
  EXPECT_EQ(wrapper_.GetContinuousVCP(0, &a), 0);
  EXPECT_EQ(wrapper_.GetDiscreteVCPCount(), 0);
  EXPECT_EQ(wrapper_.GetContinuousVCPCount(), 0);
  EXPECT_EQ(wrapper_.NotSupported1(-1, 1 << 30), 0);
  EXPECT_EQ(wrapper_.NotSupported2(), 0);
  for (const char* operation : {"GetVCPValueList", "GetDiscreteVCP", "GetContinuousVCP",
                                "GetDiscreteVCPCount", "GetContinuousVCPCount"}) {
    EXPECT_EQ(display_.CallsOf(operation), 0) << operation;
  }
}

// Unlike the exchanges, the caller's own buffer reaches SendCommand, and its result comes straight
// back.
TEST_F(ZPDisplayTest, WriteCommandIsSendCommand) {
  Script("SendCommand", "", -1, 6);
  uint8_t command[3] = {0x51, 0x82, 0x01};
  int length = 3;
  EXPECT_EQ(wrapper_.WriteCommand(command, &length), 6);
  EXPECT_EQ(display_.seen["SendCommand"].bytesIn, "\x51\x82\x01");
  EXPECT_EQ(display_.seen["SendCommand"].buffer, static_cast<const void*>(command));
}

// While IsColorMathReady returns 0 the wrapper answers -1 without asking the display. Once it
// returns 1, the scripted index 2 comes back.
TEST_F(ZPDisplayTest, ProfileIndexAsksTheDisplayOnlyWhenColourIsReady) {
  Script("GetColorProfileIndex", "", -1, 2);
  EXPECT_EQ(wrapper_.GetColorProfileIndex("sRGB"), -1);
  EXPECT_EQ(display_.CallsOf("GetColorProfileIndex"), 0);
  display_.ready = 1;
  EXPECT_EQ(wrapper_.GetColorProfileIndex("sRGB"), 2);
  EXPECT_EQ(display_.CallsOf("GetColorProfileIndex"), 1);
}

// Without an engine, the count call sets 0 and returns 0, and the names call leaves the vector as
// it was. With one, the count is 3 and names go after the existing entry.
TEST_F(ZPDisplayTest, ProfileNamesAreAppendedUpToTheirFirstNulOrTheBuffer) {
  std::vector<std::string> out = {"kept"};
  int count = -5;
  // No colour engine: count 0, nothing appended.
  EXPECT_EQ(wrapper_.GetColorProfileCount(&count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(wrapper_.GetColorProfileNames(out), 0);
  EXPECT_EQ(out, std::vector<std::string>{"kept"});

  display_.hasColorEngine = true;
  display_.engineProfileNames = {"sRGB", std::string(250, 'a'), "AdobeRGB"};
  EXPECT_EQ(wrapper_.GetColorProfileCount(&count), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(wrapper_.GetColorProfileNames(out), 1);
  // The display cuts a long name to the buffer with its terminator: 199 characters.
  EXPECT_EQ(out, (std::vector<std::string>{"kept", "sRGB", std::string(199, 'a'), "AdobeRGB"}));
}

// The three concrete wrappers share their colour bodies.
template <typename Wrapper>
class VendorDisplayTest : public ::testing::Test {};
using VendorWrappers = ::testing::Types<NVidiaDisplay, AMDDisplay, IntelDisplay>;
TYPED_TEST_SUITE(VendorDisplayTest, VendorWrappers);

// InitColorMath and ReinitColorMath each reach the display once and answer 0. A 199-character
// colour space is set, but a 200-character one is refused before the display, so two calls arrive.
// Current and previous hold the last two accepted names, and Display returns the pointer given at
// construction.
TYPED_TEST(VendorDisplayTest, ColourOperationsReachTheDisplay) {
  CTestDisplay display;
  auto wrapper = std::make_shared<TypeParam>(&display);
  EXPECT_EQ(wrapper->InitColorMath(0), 0);
  EXPECT_EQ(wrapper->ReinitColorMath(2), 0);
  EXPECT_EQ(display.Calls("InitColorMath"), 1);
  EXPECT_EQ(display.Calls("ReinitColorMath"), 1);
  EXPECT_EQ(wrapper->NotSupported2(), 0);

  EXPECT_EQ(wrapper->SetColorSpace("sRGB"), 1);
  const std::string longest(199, 'n');
  EXPECT_EQ(wrapper->SetColorSpace(longest), 1);
  EXPECT_EQ(wrapper->SetColorSpace(std::string(200, 'n')), 0);
  EXPECT_EQ(display.Calls("SetColorSpace"), 2);
  std::string current;
  std::string previous;
  EXPECT_EQ(wrapper->GetCurrentColorSpace(current), 1);
  EXPECT_EQ(wrapper->GetPreviousColorSpace(previous), 1);
  EXPECT_EQ(current, longest);
  EXPECT_EQ(previous, "sRGB");
  EXPECT_EQ(wrapper->Display(), &display);
}

}  // namespace
