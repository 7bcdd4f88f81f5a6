/*
 * Gets a monitor's capability string and stores it in the display's cache slot. getCaps returns
 * the stored text when the read mark is set. Otherwise it reads afresh, through the driver for a
 * high-level back-end or, after IsDdcCiResponding, in DDC/CI segments. ReadAcceptedSegment pairs
 * RequestCapSegment with ReadCapSegment for each offset and rereads a segment whose checksum
 * failed. FinishRead stores the result. IsDdcCiResponding and the segment calls take this object's
 * lock again inside getCaps.
 */
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/cache/cache_fields.h"
#include "sdk/cache/cache_layout.h"
#include "sdk/cache/caching.h"
#include "sdk/capstring/cap_slot.h"
#include "sdk/capstring/capstring.h"
#include "sdk/ddcci/rules/capabilities_reply.h"
#include "sdk/ddcci/rules/ddcci_payload.h"
#include "sdk/display.h"
#include "sdk/display_info_codes.h"
#include "sdk/driver.h"
#include "sdk/sdk_log.h"
#include "sdk/sdk_sleep.h"

namespace {

constexpr int kVersionCode = 0xDF;
constexpr int kManufacturerBufferSize = 20;
constexpr int kRespondingReplySize = 16;
constexpr uint32_t kRespondingSettleMs = 20;
constexpr uint8_t kReplySource = 0x6E;
constexpr int kReadBufferSize = 128;
constexpr size_t kProbeLength = 60;
constexpr size_t kRecheckProbeLength = 96;
constexpr uint8_t kProbeAddress = 0x6F;
constexpr int kPasses = 10;
constexpr uint32_t kTryStepMs = 16;
constexpr uint32_t kRequestSettleMs = 90;
constexpr uint32_t kRecheckMs = 300;
constexpr size_t kMaxText = cap_slot::kMaxTextLength;

// The bytes a read starts from: the read address and zeros.
std::string Probe(size_t length) {
  std::string probe(length, '\0');
  probe[0] = static_cast<char>(kProbeAddress);
  return probe;
}

// The slot's string as the cached path hands it out: the stored length, only when it fits.
bool CopyStored(const uint8_t* slot, char* buffer, int size) {
  // StoredLength counts the NUL, so "abc" needs 4 bytes: a buffer of size 3 gets nothing and the
  // answer is false. *size is not updated on this path.
  const int32_t length = cap_slot::StoredLength(slot);
  if (length > size) {
    SDK_LOG(0, "CCapstring::getCaps(), the stored string of %d bytes does not fit a buffer of %d\n",
            static_cast<int>(length), size);
    return false;
  }
  std::memcpy(buffer, slot + cache_layout::kCapText, static_cast<size_t>(length));
  return true;
}

}  // namespace

bool CCapstring::IsDdcCiResponding(CDisplay* display) {
  CScopedLock lock(this);
  if (display == nullptr) return false;
  char manufacturer[kManufacturerBufferSize] = {};
  int manufacturerSize = kManufacturerBufferSize;
  display->GetDisplayInfo(static_cast<int>(display_info::kManufacturer), manufacturer,
                          &manufacturerSize);
  uint8_t request[ddcci::kGetVcpRequestLength] = {};
  ddcci::BuildGetVcpRequest(request, kVersionCode);
  int length = ddcci::kGetVcpRequestLength;
  if (!display->SendVCPRequest(request, &length)) return false;
  // The reply is read 20 ms after the request. The monitor counts as responding only when the
  // reply's first byte equals kReplySource.
  SdkSleep(kRespondingSettleMs);
  uint8_t reply[kRespondingReplySize] = {};
  int replyLength = kRespondingReplySize;
  if (!display->GetVCPReply(reply, &replyLength)) return false;
  return reply[0] == kReplySource;
}

bool CCapstring::RequestCapSegment(CDisplay* display, int32_t flag, uint16_t offset) {
  CScopedLock lock(this);
  const uint8_t* slot = Slot(display);
  // No request goes out without the slot's DDC/CI flag and a non-zero port key.
  // ReadAcceptedSegment does not check this result.
  if (slot == nullptr || slot[cache_layout::kDdcCiFlag] == 0 || flag == 0) return false;
  uint8_t request[ddcci::kCapabilitiesRequestLength] = {};
  ddcci::BuildCapabilitiesRequest(request, offset);
  int length = ddcci::kCapabilitiesRequestLength;
  return display->SendVCPRequest(request, &length) != 0;
}

bool CCapstring::ReadCapSegment(CDisplay* display, uint16_t offset, std::string* segment) {
  CScopedLock lock(this);
  DDC_LOG(0, "Read Segment 0x%x\n", static_cast<unsigned>(offset));
  if (display == nullptr || segment == nullptr) return false;
  uint8_t read[kReadBufferSize] = {};
  // The probe's length, cut to 128 bytes, sets how much GetVCPReply is asked for: 60 on a first
  // read, 96 on a recheck.
  const size_t wanted = std::min(segment->size(), sizeof read);
  std::memcpy(read, segment->data(), wanted);
  int length = static_cast<int>(wanted);
  if (!display->GetVCPReply(read, &length)) return false;
  // Only what the read delivered is judged, and never more than the read buffer.
  const size_t delivered = static_cast<size_t>(std::clamp(length, 0, kReadBufferSize));
  const ddcci::CapabilitiesSegment reply = ddcci::CheckCapabilitiesReply(read, delivered, offset);
  if (reply.status == ddcci::SegmentStatus::kFailed) return false;
  if (reply.status == ddcci::SegmentStatus::kEnd) {
    // An end reply leaves checksumMismatch_ as the previous data segment set it.
    segment->clear();
    return true;
  }
  checksumMismatch_ = reply.checksumOk ? 0 : 1;
  segment->assign(reinterpret_cast<const char*>(read) + ddcci::kCapabilitiesDataStart,
                  reply.dataLength);
  return true;
}

bool CCapstring::getCaps(CDisplay* display, char* buffer, int* size) {
  CScopedLock lock(this);
  // The start is taken before any I/O, so the logged time covers the whole read. The unsigned
  // subtraction stays right across the tick counter's wrap.
  const uint32_t start = GetTickCount();
  SDK_LOG(5, "Entering GetCaps_internal\n");
  uint8_t* slot = Slot(display);
  if (slot == nullptr || buffer == nullptr || size == nullptr) return false;
  const int32_t port = ReadCacheInt32(slot, cache_layout::kPortNo);
  SDK_LOG(5, "Current Display: %d Using Port 0x%x \n", display->GetCacheIndex(),
          static_cast<unsigned>(port));
  if (cap_slot::IsRead(slot)) {
    if (!CopyStored(slot, buffer, *size)) return false;
    SDK_LOG(5, "GetCapS Current Display capQueryDone TRUE\n");
    return true;
  }
  // A back-end that reaches the monitor only through its driver answers no raw Get VCP.
  const bool highLevel = HighLevelOnly(display);
  if (!highLevel && !IsDdcCiResponding(display)) return false;
  DDC_LOG(0, "Begin Cap String Query\n");
  DDC_LOG(0, "Get Capabilities String \n");
  std::string text;
  // Only a fresh read is stored. The caller's buffer gets the raw text, while the slot gets it
  // with control bytes blanked.
  const bool read = highLevel ? ReadHighLevel(display, buffer, *size, &text)
                              : ReadSegments(display, port, buffer, size, &text);
  return read && FinishRead(slot, text, start);
}

bool CCapstring::ReadHighLevel(CDisplay* display, char* buffer, int size, std::string* text) {
  CDriver* driver = display->GetDriver();
  int n = 0;
  std::string got;
  // The driver's size must lie in 1..1024 before the text is fetched. The text is then cut at its
  // first NUL and at 1023 characters.
  if (!driver->GetCapStringSize(display, &n) || n <= 0 || n > kTextBufferSize ||
      !driver->GetCapString(display, &got))
    return false;
  *text = cap_slot::CutText(got.data(), got.size());
  // Copied only when it fits the caller's buffer, with its NUL.
  if (n <= size && text->size() < static_cast<size_t>(size))
    std::memcpy(buffer, text->c_str(), text->size() + 1);
  DDC_LOG(0, "CCapstring::getCaps(), successfully get cap string from monitor %d\n",
          display->GetCacheIndex());
  DDC_LOG(0, "%s", text->c_str());
  return true;
}

bool CCapstring::ReadSegments(CDisplay* display, int32_t port, char* buffer, int* size,
                              std::string* text) {
  std::string total;
  // Tries are numbered from 1 and must stay below 5, so one offset gets four reads before the
  // query fails. A good segment resets the count.
  int32_t tries = 1;
  // The slot holds 1023 characters: the read stops once they have arrived.
  while (tries < segmentTryLimit_ && total.size() < kMaxText) {
    // The offset is the length read so far: segments of 32 bytes ask for offsets 0, 32, 64 and so
    // on.
    const uint16_t offset = static_cast<uint16_t>(total.size());
    // The wait grows with the retry: 16, 32, 48 and 64 ms.
    SdkSleep(kTryStepMs * static_cast<uint32_t>(tries));
    DDC_LOG(0, "Send Segment Port 0x%x Offset 0x%x\n", static_cast<unsigned>(port),
            static_cast<unsigned>(offset));
    DDC_LOG(0, "Segment Retries %d\n", tries);
    std::string segment;
    if (ReadAcceptedSegment(display, port, offset, &segment) == SegmentResult::kFailed) {
      SDK_LOG(0, "Read Segment Failed\n");
      if (++tries < segmentTryLimit_) continue;
      DDC_LOG(0, "End Cap String Query\n");
      return false;
    }
    if (segment.empty()) break;
    // The last segment is cut so that the total stops at 1023, and the loop condition then ends
    // the read.
    total += segment.substr(0, kMaxText - total.size());
    tries = 1;
  }
  // When the text does not fit, the buffer and *size stay as they were, yet the read succeeds and
  // the text is stored. The NUL is added only when room remains.
  if (total.size() <= static_cast<size_t>(*size)) {
    std::memcpy(buffer, total.data(), total.size());
    if (total.size() < static_cast<size_t>(*size)) buffer[total.size()] = '\0';
    *size = static_cast<int>(total.size());
    DDC_LOG(0, "CCapstring::getCaps(), successfully get cap string from monitor %d\n",
            display->GetCacheIndex());
    DDC_LOG(0, "%s", total.c_str());  // the text up to its first NUL, as stored
  }
  *text = cap_slot::CutText(total.data(), total.size());
  // The text handed on for the slot was cut at its first NUL just above; the buffer copy was not.
  return true;
}

// Up to ten passes of request and read; a segment whose checksum is wrong is accepted when a
// second read gives the same bytes. After the last pass its segment stands as read.
CCapstring::SegmentResult CCapstring::ReadAcceptedSegment(CDisplay* display, int32_t port,
                                                          uint16_t offset, std::string* segment) {
  for (int pass = 0; pass < kPasses; ++pass) {
    RequestCapSegment(display, port, offset);
    DDC_LOG(0, "SendSegmentCommand=>Offset:%d \n", static_cast<int>(offset));
    SdkSleep(kRequestSettleMs);
    *segment = Probe(kProbeLength);
    // Each pass reads from a fresh probe, since a successful read replaces it with the segment's
    // data.
    if (!ReadCapSegment(display, offset, segment)) return SegmentResult::kFailed;
    // The end reply carries no data to check.
    if (segment->empty() || checksumMismatch_ == 0) return SegmentResult::kAccepted;
    RequestCapSegment(display, port, offset);
    SdkSleep(kRecheckMs);
    std::string copy = Probe(kRecheckProbeLength);
    // The second read's result is not checked; only whether its bytes equal the first segment
    // decides. Each mismatching pass costs 390 ms of waits.
    ReadCapSegment(display, offset, &copy);
    if (copy == *segment) return SegmentResult::kAccepted;
  }
  return SegmentResult::kAccepted;
}

bool CCapstring::FinishRead(uint8_t* slot, const std::string& text, uint32_t start) {
  // StoreText also sets the read mark, so later getCaps calls take the cached path.
  cap_slot::StoreText(slot, cap_slot::BlankControlBytes(text));
  DDC_LOG(0, "Total Elapsed Time to GetCapabilities String: %d ms\n",
          static_cast<int>(GetTickCount() - start));
  DDC_LOG(0, "End Cap String Query\n");
  return true;
}
