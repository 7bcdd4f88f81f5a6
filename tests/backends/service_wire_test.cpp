// The display service's wire: the pipe headers, the checksum and the texts the back-end reads.
#include "backends/service/rules/service_wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace service_wire;

// The parsers take uint8_t pointers, so the request text is copied into bytes.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ServiceWire, HeadersAreFourLittleEndianWords) {
  const uint8_t payload[] = {0x51, 0x82, 0x01, 0xDF, 0x63};
  std::string request;
  ASSERT_TRUE(BuildWriteRequest(2, payload, sizeof(payload), &request));
  // 21 bytes is the 16-byte header of four 32-bit words plus the 5-byte payload.
  ASSERT_EQ(21u, request.size());
  uint32_t words[4];
  ASSERT_TRUE(ParseHeader(Bytes(request).data(), request.size(), words));
  EXPECT_EQ(0u, words[0]);
  EXPECT_EQ(2u, words[1]);
  EXPECT_EQ(0u, words[2]);
  EXPECT_EQ(5u, words[3]);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(payload), 5), request.substr(16));
  const std::string read = BuildReadRequest(0x01020304, 300);
  ASSERT_EQ(16u, read.size());
  // 0x01020304 and 300 (0x12C) appear as header words 1 and 2, least significant byte first.
  EXPECT_EQ(std::string("\x04\x03\x02\x01\x2C\x01\x00\x00", 8), read.substr(4, 8));
  // Fifteen bytes is one short of a header, so parsing refuses.
  EXPECT_FALSE(ParseHeader(Bytes(read).data(), 15, words));
}

TEST(ServiceWire, APayloadMustFitTheBlockWithItsHeader) {
  const std::vector<uint8_t> payload(kMaxPayload + 1, 0x01);
  std::string request = "untouched";
  // Exactly kMaxPayload bytes fill kBlockSize together with the header. One byte more is refused
  // and the output string is left as it was. A null payload with a nonzero length is refused too.
  EXPECT_TRUE(BuildWriteRequest(1, payload.data(), kMaxPayload, &request));
  EXPECT_EQ(kBlockSize, request.size());
  request = "untouched";
  EXPECT_FALSE(BuildWriteRequest(1, payload.data(), kMaxPayload + 1, &request));
  EXPECT_EQ("untouched", request);
  EXPECT_FALSE(BuildWriteRequest(1, nullptr, 3, &request));
}

TEST(ServiceWire, ChecksumStartsFromTheMonitorsAddress) {
  const uint8_t getVersion[] = {0x51, 0x82, 0x01, 0xDF};
  EXPECT_EQ(0x63, Checksum(getVersion, sizeof(getVersion)));
  EXPECT_EQ(kTableReadRequest[6], Checksum(kTableReadRequest, 6));
  // Empty input returns the starting value 0x6E itself.
  EXPECT_EQ(0x6E, Checksum(nullptr, 0));
}

// The reply is read as a decimal number: white space first, then digits, the rest ignored.
TEST(ServiceWire, PortCountIsTheLeadingNumberOfTheReply) {
  // Counts above 8 give 0 ("9", "10", "0009"), and so does a number followed by more digits.
  // Leading zeros are allowed. A sign gives 0. An embedded NUL ends the text, so "3\0 7" reads 3.
  // A digit at index 126 is still read, but one at index 127 is not.
  const struct {
    std::string reply;
    size_t n;
    int count;
  } cases[] = {{"2", 1, 2},
               {"8", 1, 8},
               {"0", 1, 0},
               {"9", 1, 0},
               {"10", 2, 0},
               {"2\r\n", 3, 2},
               {" 2", 2, 2},
               {"\t\n\v\f\r 3", 7, 3},
               {"2x", 2, 2},
               {"4 ports", 7, 4},
               {"0002", 4, 2},
               {"0009", 4, 0},
               {"12x", 3, 0},
               {"ab", 2, 0},
               {"x2", 2, 0},
               {"+2", 2, 0},
               {"-1", 2, 0},
               {"", 0, 0},
               {"   ", 3, 0},
               {"3\0"
                "7",
                3, 3},
               {" \0"
                "5",
                3, 0},
               {std::string(126, ' ') + "5", 127, 5},
               {std::string(127, ' ') + "5", 128, 0},
               {std::string(200, '0') + "5", 201, 0},
               {"99999999999999999999", 20, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(c.count, PortCountFromReply(c.reply.data(), c.n)) << "\"" << c.reply << "\"";
  // Unterminated: only the bytes handed over are read.
  const char digits[3] = {'1', '2', '3'};
  // With n of 1, only the '1' is read, and a null reply gives 0.
  EXPECT_EQ(1, PortCountFromReply(digits, 1));
  EXPECT_EQ(0, PortCountFromReply(nullptr, 4));
}

TEST(ServiceWire, TableTextIsBytesFiveToFifteenOfWhatArrived) {
  std::string reply = {'\x6F', '\x8E', '\xE4', '\0', '\0'};
  reply += "CN0123456789";
  const std::vector<uint8_t> bytes = Bytes(reply);
  // The text is the bytes from index 5 to before index 15. Sixteen bytes give 11 characters, eight
  // give "CN0", and five give none. A zero byte at index 5 gives empty text.
  EXPECT_EQ("CN012345678", TableText(bytes.data(), 16));
  EXPECT_EQ("CN0", TableText(bytes.data(), 8));
  EXPECT_EQ("", TableText(bytes.data(), 5));
  const uint8_t blank[16] = {0x6E, 0x83, 0xE4};
  EXPECT_EQ("", TableText(blank, 16));
}

TEST(ServiceWire, ATableNamesAPanelOnlyWithBothTexts) {
  // The texts match when either is a prefix of the other. An empty text on either side never
  // matches.
  EXPECT_TRUE(TableMatchesSerial("CN012345678", "CN0123456789"));
  EXPECT_TRUE(TableMatchesSerial("CN012345678", "CN01"));
  EXPECT_TRUE(TableMatchesSerial("CN01", "CN01"));
  EXPECT_FALSE(TableMatchesSerial("CN9", "CN0123456789"));
  EXPECT_FALSE(TableMatchesSerial("", "CN0123456789"));
  EXPECT_FALSE(TableMatchesSerial("CN012345678", ""));
  EXPECT_FALSE(TableMatchesSerial("", ""));
}

}  // namespace
