// The DDC/CI message layer behind CDisplay's VCP operations: it builds the payloads, waits
// between the steps, retries, checks the replies and logs the traffic. The back-end puts the
// payload on the wire. Each function reaches the monitor through the display's own operations
// (SendCommand, GetData, GetVCPReply, getRange), so vendor displays that replace one of them
// are honoured.
#pragma once

#include <cstdint>

class CDisplay;

namespace ddcci {

constexpr int kGetVcpAttempts = 4;
constexpr uint32_t kGetVcpSettleMs = 100;
constexpr int kGetVcpReplyLength = 20;
constexpr int kGetRangeReads = 5;
constexpr int kGetVcpRangeBufferSize = 300;
constexpr int kReceiveAttempts = 6;
constexpr int kHwI2cTransferSize = 5004;

// (maximum << 16) + current from the first reply the judge accepts. 0 for a code above 0xFF,
// at once when the monitor answers that it has no such code, and after four attempts without
// an accepted reply (a rejected reply is a failed attempt).
int GetVcp(CDisplay& display, int code);
// Sends Set VCP Feature, or for VCP 0xEF/0xF0 on panels that need it stores the value in the
// power table instead; 1 when nothing had to be sent, 0 for a code above 0xFF or a value above
// 0xFFFF.
int SetVcp(CDisplay& display, int code, int value, uint8_t* buffer, int* length);
// `displayFlag` is the display's own DDC/CI flag.
int GetRange(CDisplay& display, int displayFlag, int code, int* type, int* maximum, int* current,
             uint8_t* request, int* requestLength, uint8_t* reply, int* replyLength);
int GetVcpRange(CDisplay& display, int code, int* type, int* maximum, int* current);
int SendVcpRequest(CDisplay& display, uint8_t* buffer, int* length);
int GetVcpReply(CDisplay& display, uint8_t* buffer, int* length);
int Receive(CDisplay& display, uint8_t* buffer, int* length);
int Send(CDisplay& display, uint8_t* buffer, int* length);

}  // namespace ddcci
